/*
 * Answers the library's questions about a polynomial system: its reduced basis, its invariants,
 * normal forms, the check of a claimed basis, and its solutions. Each of these first runs
 * checkOptions, which throws on invalid input, and then does its work in a lambda run by
 * cancellable, which watches the caller's callback and returns false after a cancellation. Inside,
 * the plain polynomials become integer ones under the system's order, an engine computes with
 * them, and the answer is stored for the caller. Progress and statistics go through Reports, to
 * the caller's objects or to local ones.
 */
#include "solver/solver.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <variant>

#include "algebra/cancellation.h"
#include "algebra/modint.h"
#include "algebra/worker_thread.h"
#include "modular/prime_sequence.h"
#include "solver/engine.h"
#include "solver/plain_form.h"
#include "solver/questions.h"
#include "solve/solve.h"

namespace groebner::solver {

// Accepts an optional sign, digits, and optionally a slash with more digits, but nothing else, not
// even spaces. The sign belongs to the numerator alone: "-3/4" gives -3 and 4, while "3/-4"
// throws. The fraction is not reduced here: "2/4" stays 2 over 4.
Fraction readFraction(const std::string& text, TermPlace where) {
    const auto digitsAt = [&](std::size_t from, std::size_t to) {
        // An empty range is no number: this turns away "", "-", "/4" and "3/".
        if (from == to)
            return false;
        for (std::size_t k = from; k < to; ++k)
            if (text[k] < '0' || text[k] > '9')
                return false;
        return true;
    };
    const std::size_t start = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    const std::size_t slash = text.find('/');
    // For "+12/5" start is 1 and both slash and end are 3, so the numerator is read from "12" and
    // the denominator from "5". A second slash falls in the denominator's range, where it is no
    // digit: "1/2/3" throws.
    const std::size_t end = slash == std::string::npos ? text.size() : slash;
    if (!digitsAt(start, end) || (slash != std::string::npos && !digitsAt(slash + 1, text.size())))
        throw InvalidInput(where.text() + ": the coefficient \"" + text +
                           "\" is not a decimal integer or fraction");
    Fraction fraction;
    fraction.numerator = GMPint::fromDecimal(std::string_view(text).substr(start, end - start));
    if (text[0] == '-')
        fraction.numerator = -fraction.numerator;
    fraction.denominator = 1;
    if (slash != std::string::npos) {
        fraction.denominator = GMPint::fromDecimal(std::string_view(text).substr(slash + 1));
        if (fraction.denominator == 0L)
            throw InvalidInput(where.text() + ": the denominator is 0");
    }
    return fraction;
}

// Builds the monomial and checks the powers in one pass: each variable below variables, in
// strictly ascending order, and the total degree at most Monom::maxPower. A repeated variable
// throws as well; an empty list gives the constant monomial.
Monom monomialOf(const std::vector<Power>& powers, std::size_t variables, TermPlace where) {
    Monom monomial;
    std::uint64_t degree = 0;
    for (std::size_t k = 0; k < powers.size(); ++k) {
        const Power power = powers[k];
        if (power.variable >= variables)
            throw InvalidInput(where.text() + ": variable " + std::to_string(power.variable) +
                               " of " + std::to_string(variables) + " (they count from 0)");
        // Compared with the entry before it even if that one has exponent 0: variable 2 with
        // exponent 0, then variable 1, throws, although the first adds nothing to the monomial.
        if (k > 0 && power.variable <= powers[k - 1].variable)
            throw InvalidInput(where.text() + ": variable " + std::to_string(power.variable) +
                               " after variable " + std::to_string(powers[k - 1].variable) +
                               " (the powers go in ascending order of variable)");
        if (power.exponent == 0)
            continue;
        degree += power.exponent;
        // Tested after each addition and before the variable is appended, so the monomial never
        // holds a degree above the limit.
        if (degree > static_cast<std::uint64_t>(Monom::maxPower))
            throw InvalidInput(where.text() + ": the total degree of the monomial is larger than " +
                               std::to_string(Monom::maxPower));
        monomial.appendVariable(power.variable, power.exponent);
    }
    return monomial;
}

std::string TermPlace::text() const {
    return "polynomial " + std::to_string(polynomial + 1) + ", term " + std::to_string(term + 1);
}

::groebner::MonomialOrder engineOrder(const MonomialOrder& blocks) {
    using Engine = ::groebner::MonomialOrder;
    // Whatever is neither lex nor grlex is taken as grevlex, so a further kind would need a case
    // of its own here and in libraryOrder.
    const auto kindOf = [](OrderKind kind) {
        return kind == OrderKind::lex     ? Engine::Kind::lex
               : kind == OrderKind::grlex ? Engine::Kind::grlex
                                          : Engine::Kind::grevlex;
    };
    // One block is its plain order, over however many variables (none too).
    if (blocks.size() == 1)
        return Engine(kindOf(blocks.front().kind));
    std::vector<Engine::Block> engineBlocks;
    for (const OrderBlock& block : blocks)
        engineBlocks.push_back({kindOf(block.kind), static_cast<unsigned>(block.variables)});
    return Engine::ofBlocks(std::move(engineBlocks));
}

// The way back from engineOrder. The number of variables has to be given, since engineOrder makes
// a single block into a plain order without passing on its count.
MonomialOrder libraryOrder(const ::groebner::MonomialOrder& order, std::size_t variables) {
    using Engine = ::groebner::MonomialOrder;
    MonomialOrder blocks;
    for (const Engine::Block& block : order.blocks(static_cast<unsigned>(variables))) {
        const OrderKind kind = block.kind == Engine::Kind::lex     ? OrderKind::lex
                               : block.kind == Engine::Kind::grlex ? OrderKind::grlex
                                                                   : OrderKind::grevlex;
        blocks.push_back({kind, block.count});
    }
    return blocks;
}

namespace {

void checkWeights(const System& system) {
    if (system.weights.empty())
        return;
    if (system.weights.size() != system.variables)
        throw InvalidInput("the order has " + std::to_string(system.weights.size()) +
                           " weights, the system has " + std::to_string(system.variables) +
                           " variables");
    // 64 bits wide: weights 4294967295 and 1 sum to 4294967296 here, which a 32-bit sum would wrap
    // to 0 and let pass.
    std::uint64_t sum = 0;
    for (const std::uint32_t weight : system.weights)
        sum += weight;
    if (sum > ::groebner::MonomialOrder::maxWeightSum)
        throw InvalidInput("the weights sum to more than 4294967295");
}

}  // namespace

// Throws InvalidInput, headed by the operation's name, if the system has any weights; for
// operations that take a block order only.
void refuseWeights(const System& system, const char* operation) {
    if (!system.weights.empty())
        throw InvalidInput(std::string(operation) +
                           ": an order with weights is not supported here yet: give a block order");
}

// The functions below call this before cancellable, so that bad input throws before a watching
// thread starts. The order's blocks must together cover the variables exactly: lex over 2 and
// grevlex over 3 fit 5 variables, but not 4 or 6.
void checkOptions(const System& system, const Options& options) {
    if (system.order.empty())
        throw InvalidInput("no monomial order: give at least one block, lex, grlex or grevlex");
    std::size_t covered = 0;
    for (const OrderBlock& block : system.order) {
        // A system without variables may have a block of 0 variables, as it too needs at least one
        // block to pass the test above.
        if (block.variables == 0 && system.variables > 0)
            throw InvalidInput("a block of the order covers no variable");
        covered += block.variables;
    }
    if (covered != system.variables)
        throw InvalidInput("the order's blocks cover " + std::to_string(covered) +
                           " variables, the system has " + std::to_string(system.variables));
    if (system.variables > Monom::maxPower)
        throw InvalidInput("too many variables: " + std::to_string(system.variables));
    checkWeights(system);
    if (options.modulus && !PrimeField::isSupported(*options.modulus))
        throw InvalidInput("the modulus " + std::to_string(*options.modulus) +
                           " is not a prime from 2 to 2147483647");
    constexpr unsigned mostThreads = 4096;
    if (options.threads > mostThreads)
        throw InvalidInput("threads: " + std::to_string(options.threads) +
                           " is more than " + std::to_string(mostThreads));
}

namespace {

// Asks the caller's callback every 10 ms, on a thread of its own, whether to
// stop, and raises the cancellation when it says so. Without a thread for it
// (none to be had) the computation goes on without the callback, one thread
// short.
class CancelWatch {
public:
    // With an empty callback no thread is started. The thread uses cancel and cancellation by
    // reference, so both must outlive this object. A failed start is recorded as 1 thread asked
    // for and 0 started, if a shortage is being recorded at all.
    CancelWatch(const std::function<bool()>& cancel, Cancellation& cancellation) {
        const auto watching = [this, &cancel, &cancellation] { watch(cancel, cancellation); };
        if (cancel && !watcher_.start(watching))
            if (ThreadShortage* shortage = currentThreadShortage())
                shortage->record(1, 0);
    }
    // done_ is set under the lock, so the watcher either sees it before it waits or is woken by
    // the notification, and does not sleep out its 10 ms. After the join no callback is running or
    // will run.
    ~CancelWatch() {
        {
            std::lock_guard<std::mutex> guard(lock_);
            done_ = true;
        }
        changed_.notify_all();
        watcher_.join();
    }
    CancelWatch(const CancelWatch&) = delete;
    CancelWatch& operator=(const CancelWatch&) = delete;

private:
    // The first question comes without a wait, and the first true ends the watch. The wait gives
    // up lock_, but the callback runs with it held, so the destructor waits for a callback in
    // progress to return. A spurious wakeup merely brings the next question earlier.
    void watch(const std::function<bool()>& cancel, Cancellation& cancellation) {
        std::unique_lock<std::mutex> guard(lock_);
        while (!done_) {
            if (cancel()) {
                cancellation.request();
                return;
            }
            changed_.wait_for(guard, std::chrono::milliseconds(10));
        }
    }

    std::mutex lock_;
    std::condition_variable changed_;
    bool done_ = false;
    WorkerThread watcher_;
};

// The engines' order of the system's polynomials.
MonomLess orderOf(const System& system) {
    const ::groebner::MonomialOrder blocks = engineOrder(system.order);
    if (system.weights.empty())
        return MonomLess(blocks);
    return MonomLess(::groebner::MonomialOrder::weighted(system.weights, blocks));
}

// Runs compute(options) with the caller's cancellation watched; false when it
// was cancelled. Threads that could not be started are counted in the
// statistics. A computation on several threads that runs out of memory in
// an allocation of its own is repeated on the calling thread alone, which
// needs the least memory: its result is the same for every thread count,
// and its statistics start again from the caller's.
template <class Compute>
bool cancellable(const Options& options, Compute&& compute) {
    // The order of these locals matters. The shortage scope is set before the watch, which may
    // have to record its own missing thread, and the watch, declared after the others, is
    // destroyed before them, so its thread has ended while cancellation still exists.
    Cancellation cancellation;
    const CancellationScope scope(&cancellation);
    ThreadShortage shortage;
    const ThreadShortageScope shortageScope(&shortage);
    const CancelWatch watch(options.cancel, cancellation);
    const auto countShortage = [&] {
        // With 8 threads asked for and 5 started, the figure is 3; with none asked for, no figure
        // is written.
        const ThreadShortage::Shortfall worst = shortage.worst();
        if (worst.asked != 0 && options.statistics != nullptr)
            options.statistics->set("threads not started", worst.asked - worst.started);
    };
    try {
        const unsigned threads = modular::threadCount(options.threads);
        // On one thread there is nothing smaller to fall back to, so a failed allocation goes
        // straight to the caller.
        if (threads <= 1) {
            compute(options);
        } else {
            // Copied before compute writes any figure, so that the rerun can start from the
            // caller's own and the failed attempt's are not added to them.
            std::optional<Statistics> before;
            if (options.statistics != nullptr)
                before = *options.statistics;
            try {
                // compute may run twice, so it must not build on what a first run left behind: the
                // lambdas below assign their results or fill fresh containers, and do not append
                // to old contents of result.
                compute(options);
            } catch (const std::bad_alloc& error) {
                // Only the standard allocators' own failure, which leaves
                // every object whole, is retried: one that unwound through
                // GMP's or FLINT's C code (a type derived from it, thrown by
                // their memory functions) may have left their data half made.
                if (typeid(error) != typeid(std::bad_alloc))
                    throw;
                // The copy still points to the caller's progress and statistics, and the same
                // cancellation stays watched. A second bad_alloc is not caught here and reaches
                // the caller.
                Options alone = options;
                alone.threads = 1;
                if (before) {
                    *options.statistics = std::move(*before);
                    options.statistics->text("rerun on one thread", "out of memory on " +
                                                                      std::to_string(threads) +
                                                                      " threads");
                }
                compute(alone);
            }
        }
    } catch (const Cancelled&) {
        countShortage();
        return false;
    }
    // Written after compute has ended, so that restoring the statistics for a rerun does not erase
    // the figure.
    countShortage();
    // A request that comes too late to interrupt compute has no effect: the answer is complete and
    // counts as finished.
    return true;
}

// The engines' progress and statistics: the caller's, or ones of the call's
// own (a shared one would be written from two computations).
struct Reports {
    // progress and statistics may refer to silent and unused of the same object. A copy would
    // still refer to the members of the object copied, so keep it a local and pass on the two
    // references, as the functions below do.
    explicit Reports(const Options& options)
        : progress(options.progress != nullptr ? *options.progress : silent),
          statistics(options.statistics != nullptr ? *options.statistics : unused) {}
    Progress silent;
    Statistics unused;
    Progress& progress;
    Statistics& statistics;
};

// One order serves both the conversion of the polynomials and the computation, and the two must
// agree. Modulus 0 stands for none: the computation is then over Q.
std::vector<Polynom<GMPint>> integerBasis(const System& system, const Options& options) {
    const MonomLess order = orderOf(system);
    const auto polynomials = integerPolynomials(system.polynomials, order, system.variables,
                                                options.modulus.value_or(0));
    Reports reports(options);
    return computeBasis(polynomials, order, static_cast<unsigned>(system.variables), options,
                        reports.progress, reports.statistics);
}

// The same steps as integerBasis, with the result left in the engine's flat form.
FlatBasis integerFlatBasis(const System& system, const Options& options) {
    const MonomLess order = orderOf(system);
    const auto polynomials = integerPolynomials(system.polynomials, order, system.variables,
                                                options.modulus.value_or(0));
    Reports reports(options);
    return computeFlatBasis(polynomials, order, static_cast<unsigned>(system.variables), options,
                            reports.progress, reports.statistics);
}

template <class Number>
std::vector<std::string> decimals(const std::vector<Number>& numbers) {
    std::vector<std::string> text;
    for (const auto& number : numbers)
        text.push_back(number.get_str());
    return text;
}

// Puts the verdict into words for verify. The positions count from 0, the text from 1: first 0 and
// second 2 give "claimed polynomials 1 and 3". Both basis verdicts give an empty text, as there is
// nothing to explain.
std::string reasonOf(const Verification& verification) {
    const auto place = [](std::size_t position) { return std::to_string(position + 1); };
    switch (verification.verdict) {
    case Verdict::reducedBasis:
    case Verdict::basis:
        return "";
    case Verdict::notInIdeal:
        return "claimed polynomial " + place(verification.first) + " is not in the ideal";
    case Verdict::inputNotReduced:
        return "polynomial " + place(verification.first) +
               " of the system does not reduce to 0 by the claimed ones";
    case Verdict::sPolynomialNotReduced:
        return "the S-polynomial of claimed polynomials " + place(verification.first) + " and " +
               place(verification.second) + " does not reduce to 0 by the claimed ones";
    case Verdict::leadingMonomialsShort:
        // Leaves the switch for the return below it, so that every path returns a text. Without a
        // default label, compilers can warn of a verdict that has no case here.
        break;
    }
    return "the claimed leading monomials do not generate the leading ideal";
}

}  // namespace

// The position k goes with each polynomial so that an error can name it. The denominators are not
// asked for: over Q, a nonzero constant factor does not change the ideal generated.
std::vector<Polynom<GMPint>> integerPolynomials(const std::vector<Polynomial>& plain,
                                                const MonomLess& order, std::size_t variables,
                                                std::uint32_t modulus) {
    std::vector<Polynom<GMPint>> polynomials;
    polynomials.reserve(plain.size());
    for (std::size_t k = 0; k < plain.size(); ++k)
        polynomials.push_back(integerPolynomial(plain[k], order, k, variables, modulus));
    return polynomials;
}

Result reducedBasis(const System& system, const Options& options) {
    checkOptions(system, options);
    Result result;
    const bool finished = cancellable(options, [&](const Options& options) {
        result.basis = plainPolynomials(integerBasis(system, options));
    });
    if (!finished) {
        // The outcome tells a cancelled run from one whose basis has no polynomials; the clear
        // makes sure that no basis goes out with it.
        result.outcome = Outcome::cancelled;
        result.basis.clear();
    }
    return result;
}

// Returns the basis without turning it into plain polynomials. nullopt means cancelled and nothing
// else: an empty basis still comes back as a value, and errors are thrown.
std::optional<FlatBasis> reducedFlatBasis(const System& system, const Options& options) {
    checkOptions(system, options);
    FlatBasis basis;
    const bool finished = cancellable(
        options, [&](const Options& options) { basis = integerFlatBasis(system, options); });
    if (!finished)
        return std::nullopt;
    return basis;
}

// The fields are filled only once invariantsOf has returned, so a run cancelled within it leaves
// them as constructed, with cancelled set.
Invariants invariants(const System& system, const Options& options) {
    checkOptions(system, options);
    Invariants result;
    result.cancelled = !cancellable(options, [&](const Options& options) {
        Reports reports(options);
        const InvariantsAnswer answer = invariantsOf(
            integerPolynomials(system.polynomials, orderOf(system), system.variables,
                               options.modulus.value_or(0)),
            static_cast<unsigned>(system.variables), options, reports.progress,
            reports.statistics);
        result.dimension = answer.invariants.dimension;
        result.degree = answer.invariants.degree.get_str();
        // With dimension 0 or less the solutions are finitely many, and the degree counts them
        // with multiplicity over the algebraic closure: x^2 in one variable has dimension 0 and
        // degree 2, for the root 0 counted twice. In higher dimensions the field is left as
        // constructed.
        if (answer.invariants.dimension <= 0)
            result.solutions = result.degree;
        result.seriesNumerator = decimals(answer.invariants.numerator);
        result.hilbertPolynomial = decimals(answer.invariants.polynomial);
        result.hilbertPolynomialExpanded = answer.invariants.expanded;
        result.hilbertBinomialCoefficients = decimals(answer.invariants.binomialCoefficients);
        result.proven = answer.proven;
    });
    return result;
}

NormalForms normalForms(const System& system, const std::vector<Polynomial>& polynomials,
                        const Options& options) {
    checkOptions(system, options);
    NormalForms result;
    result.cancelled = !cancellable(options, [&](const Options& options) {
        const MonomLess order = orderOf(system);
        const std::uint32_t modulus = options.modulus.value_or(0);
        std::vector<std::pair<Polynom<GMPint>, GMPint>> dividends;
        dividends.reserve(polynomials.size());
        for (std::size_t k = 0; k < polynomials.size(); ++k) {
            // Kept with each dividend because a constant factor matters here, unlike in a
            // generator of the ideal: the normal form of 6f is 6 times that of f.
            GMPint denominator;
            auto polynomial = integerPolynomial(polynomials[k], order, k, system.variables,
                                                modulus, &denominator);
            dividends.emplace_back(std::move(polynomial), denominator);
        }
        Reports reports(options);
        result.forms = plainPolynomials(
            normalFormsOf(integerPolynomials(system.polynomials, order, system.variables, modulus),
                          order, dividends, static_cast<unsigned>(system.variables), options,
                          reports.progress, reports.statistics));
    });
    if (result.cancelled)
        result.forms.clear();
    return result;
}

// A false claim is an answer, not an error: it comes back as a verdict with positions and a
// reason, whereas malformed input throws.
Verification verify(const System& system, const std::vector<Polynomial>& claimed,
                    const Options& options) {
    checkOptions(system, options);
    Verification result;
    result.cancelled = !cancellable(options, [&](const Options& options) {
        const MonomLess order = orderOf(system);
        const std::uint32_t modulus = options.modulus.value_or(0);
        Reports reports(options);
        // A claimed polynomial with fractions is a multiple of its integer
        // form: the same up to a constant factor.
        std::vector<Polynom<GMPint>> claimedIntegers;
        claimedIntegers.reserve(claimed.size());
        for (std::size_t k = 0; k < claimed.size(); ++k)
            claimedIntegers.push_back(
                integerPolynomial(claimed[k], order, k, system.variables, modulus));
        const auto answer = verificationOf(
            integerPolynomials(system.polynomials, order, system.variables, modulus), order,
            claimedIntegers, static_cast<unsigned>(system.variables), options, reports.progress,
            reports.statistics);
        result.verdict = answer.verdict;
        result.first = answer.first;
        result.second = answer.second;
        result.basis = plainPolynomials(answer.basis);
    });
    // The reason is made from the verdict and positions that the lambda stores, so only a finished
    // run gets one.
    if (result.cancelled)
        result.basis.clear();
    else
        result.reason = reasonOf(result);
    return result;
}

// Hands the system to solve/ as integer polynomials, along with two callbacks through which it
// asks for the bases it needs. A modulus, or digits outside 1 to 100000, is refused before the
// work starts.
Solutions solve(const System& system, const SolveOptions& solveOptions, const Options& options) {
    checkOptions(system, options);
    if (options.modulus)
        throw InvalidInput("solutions are over Q: no modulus");
    constexpr unsigned mostDigits = 100000;
    if (solveOptions.digits < 1 || solveOptions.digits > mostDigits)
        throw InvalidInput("digits: " + std::to_string(solveOptions.digits) + " is not from 1 to " +
                           std::to_string(mostDigits));
    Solutions result;
    result.cancelled = !cancellable(options, [&](const Options& options) {
        Reports reports(options);
        const auto variables = static_cast<unsigned>(system.variables);
        std::vector<std::uint32_t> all(variables);
        std::iota(all.begin(), all.end(), 0U);
        const MonomLess order = orderOf(system);
        const auto input =
            toExactForm(integerPolynomials(system.polynomials, order, variables, 0),
                        order.monomialOrder(), all)
                .system.polynomials;
        // The reduced basis under the order from the chosen engine, proven
        // unless the run is probabilistic. Each basis computed has its figures
        // under a heading of its own ("grevlex basis", "lex basis 2"), so that
        // those of several neither add up nor read as one computation's.
        std::size_t computed[2] = {0, 0};
        // Makes the callback for one order. It is called after basisUnder has returned, so it
        // copies under and name, while count refers to an element of computed. A rerun of the
        // whole lambda begins with both counters at 0 again, in step with the restored statistics.
        const auto basisUnder = [&](const ::groebner::MonomialOrder& under, const char* name,
                                    std::size_t& count) {
            return [&, under, name](const std::vector<modular::IntegerPolynomial>& basisInput,
                                    unsigned variableCount) {
                std::vector<std::uint32_t> indices(variableCount);
                std::iota(indices.begin(), indices.end(), 0U);
                const MonomLess less(under);
                Statistics figures;
                const auto basis = computeBasis(fromExactForm(basisInput, less, indices), less,
                                                variableCount, options, reports.progress,
                                                figures);
                // Reached only when computeBasis has finished, so the numbers in the headings run
                // without gaps.
                ++count;
                reports.statistics.addUnderHeading(
                    std::string(name) + " basis" + (count > 1 ? " " + std::to_string(count) : ""),
                    figures);
                return toExactForm(basis, under, std::move(indices)).system.polynomials;
            };
        };
        solve::Bases bases;
        bases.lex = basisUnder(::groebner::MonomialOrder::lex, "lex", computed[0]);
        bases.grevlex = basisUnder(::groebner::MonomialOrder::grevlex, "grevlex", computed[1]);
        solve::SolveRequest request;
        request.digits = solveOptions.digits;
        request.complex = solveOptions.complex;
        request.names = solveOptions.names;
        request.representationOnly = solveOptions.representationOnly;
        request.run.threads = options.threads;
        request.run.probabilistic = options.probabilistic;
        // A seed that is given, 0 included, is passed on as it is; without one, each run of this
        // lambda draws its own.
        request.run.seed = options.seed ? *options.seed : modular::entropySeed();
        request.run.progress = &reports.progress;
        request.run.statistics = &reports.statistics;
        solve::Solutions solutions;
        try {
            solutions = solve::solve(input, variables, bases, request);
        } catch (const solve::InfinitelyManySolutions& error) {
            throw InfinitelyManySolutions(error.what());
        } catch (const solve::NoRepresentation& error) {
            throw NoRepresentation(error.what());
        }
        reports.progress.finish();
        if (solutions.rational) {
            const auto decimals = [](const std::vector<mpz_class>& integers) {
                std::vector<std::string> text;
                for (const mpz_class& c : integers)
                    text.push_back(c.get_str());
                return text;
            };
            // emplace drops any value left by an earlier run, so the loop appends to an empty list
            // of numerators.
            RationalUnivariateRepresentation& rational = result.rational.emplace();
            rational.form = solutions.rational->form;
            rational.eliminant = decimals(solutions.rational->eliminant);
            for (const auto& numerator : solutions.rational->numerators)
                rational.numerators.push_back(decimals(numerator));
            rational.denominators = decimals(solutions.rational->denominators);
        }
        reports.statistics.text("solutions from", solutions.representation);
        // The count and the representation's name are read before both are moved into result
        // below; these lines cannot change places.
        reports.statistics.set("solutions written",
                               static_cast<std::int64_t>(solutions.certified.points.size()));
        reports.statistics.set("root precision in bits", solutions.certified.precisionBits);
        result.points = std::move(solutions.certified.points);
        result.representation = std::move(solutions.representation);
        result.precisionBits = solutions.certified.precisionBits;
    });
    // A system without solutions has no points either, so callers must look at the flag to tell
    // the two apart.
    if (result.cancelled)
        result.points.clear();
    return result;
}

}  // namespace groebner::solver
