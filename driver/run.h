#pragma once
// The run of the program under one monomial order: read the polynomials,
// compute the reduced Gröbner basis of the ideal they generate, write it.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "algebra/gmpint.h"
#include "algebra/orders.h"
#include "algebra/polynom.h"
#include "algebra/progress.h"
#include "algebra/statistics.h"
#include "driver/elimination.h"
#include "driver/interrupt.h"
#include "driver/option_error.h"
#include "driver/library_system.h"
#include "driver/options.h"
#include "driver/output.h"
#include "driver/questions.h"
#include "driver/solve_run.h"
#include "driver/solver_options.h"
#include "solver/integer_basis.h"
#include "solver/plain_form.h"
#include "solver/solver.h"
#include "text/excerpt.h"
#include "text/header.h"
#include "text/input_error.h"
#include "text/line_reader.h"
#include "text/output_format.h"
#include "text/utf8.h"
#include "text/var_dump.h"
#include "text/warning.h"

namespace groebner {

// What a run needs besides its input: the options, where the reader's warnings
// go, where the engine reports its progress and the run its figures.
struct RunContext {
    const Options& options;
    const WarningSink& warn;
    Progress& progress;
    Statistics& statistics;
    std::chrono::steady_clock::time_point readingStarted;
    std::size_t polynomialsWritten = 0;  // set once the basis is written
    int exitStatus = 0;  // of a question (--verify); 0 otherwise
};

// The library's reduced basis of a plain system, SIGINT watched.
inline std::vector<solver::Polynomial> libraryReducedBasis(const solver::System& system,
                                                           RunContext& context) {
    solver::Result result;
    {
        const InterruptWatch watch;
        result = solver::reducedBasis(
            system, solverOptions(context.options, context.progress, context.statistics));
    }
    if (result.outcome == solver::Outcome::cancelled)
        throw Interrupted{};
    return std::move(result.basis);
}

// The reduced basis from the library, in the text form's polynomials: under a
// plain order straight in them, under a block order (whose comparator is the
// driver's own) through the plain form.
template <class Order>
std::vector<Polynom<GMPint, Order>> libraryBasis(const std::vector<Polynom<GMPint, Order>>& polynomials,
                                                 std::size_t variables, RunContext& context) {
    if constexpr (!std::is_same_v<Order, blockC>) {
        std::optional<std::vector<Polynom<GMPint, Order>>> basis;
        {
            const InterruptWatch watch;
            basis = solver::reducedIntegerBasis<Order>(
                librarySystem(polynomials, variables),
                solverOptions(context.options, context.progress, context.statistics));
        }
        if (!basis)
            throw Interrupted{};
        return std::move(*basis);
    }
    const auto plain = libraryReducedBasis(librarySystem(polynomials, variables), context);
    std::vector<Polynom<GMPint, Order>> basis;
    basis.reserve(plain.size());
    for (std::size_t k = 0; k < plain.size(); ++k)
        basis.push_back(solver::integerPolynomial<Order>(plain[k], k, variables, 0));
    return basis;
}

// The bits of the largest coefficient in the basis, by absolute value.
template <class Order>
std::int64_t largestCoefficientBits(const std::vector<Polynom<GMPint, Order>>& basis) {
    std::size_t bits = 0;
    for (const auto& polynomial : basis)
        for (const auto& term : polynomial.getTerms())
            bits = std::max(bits, term.second.bits());
    return static_cast<std::int64_t>(bits);
}

// The declared variables that --eliminate names, by index.
inline std::vector<bool> eliminatedVariables(const VarDump& vars, const Options& options) {
    std::vector<bool> eliminated(vars.getSize(), false);
    for (const std::string& name : options.eliminate) {
        unsigned index = 0;
        while (index < vars.getSize() && vars.getVar(index) != name)
            ++index;
        if (index == vars.getSize())
            throw OptionError("--eliminate: '" + name + "' is not a declared variable");
        eliminated[index] = true;
    }
    if (!options.eliminate.empty() &&
        std::find(eliminated.begin(), eliminated.end(), false) == eliminated.end())
        throw OptionError("--eliminate names every variable: at least one must be kept");
    return eliminated;
}

// The polynomial of --saturate, in the declared variables.
template <class Order>
Polynom<GMPint, Order> saturatingFactor(VarDump& vars, const std::string& text, Syntax syntax) {
    try {
        auto polynomial = readPolynomialLine<GMPint, Order>(text, vars, syntax);
        if (!vars.newNames().empty()) {
            const VarDump::NewName& name = vars.newNames().front();
            throw TextError(name.column, "`" + quotedPiece(vars.getVar(name.index)) +
                                             "` is not a declared variable");
        }
        return polynomial;
    } catch (const TextError& error) {
        throw OptionTextError("--saturate", InputError(1, error.column(), text, error.what()));
    }
}

// Takes a value whose freeing can wait for the end of the process: a large
// basis freed node by node costs a few per cent of a run, and the process
// ends once the basis is written. The value taken before is freed now, so
// that a process that runs several times holds only the last.
template <class T>
void keepUntilExit(T value) {
    static T* kept = nullptr;
    delete kept;
    kept = nullptr;
    try {
        kept = new T(std::move(value));
    } catch (const std::bad_alloc&) {
        // Without memory for the holder the value is freed here after all.
    }
}

// The reduced basis of the ideal that --eliminate and --saturate make of the
// polynomials' ideal (in `variables` variables; the eliminated ones by index,
// names the polynomial lines added kept): saturated by `factor` when there
// is one, then eliminated. In the run's numbering, free of the eliminated
// variables.
template <class Order>
std::vector<Polynom<GMPint, Order>> eliminatedIdealBasis(
    std::vector<Polynom<GMPint, Order>> polynomials, std::vector<bool> eliminated,
    const std::optional<Polynom<GMPint, Order>>& factor, unsigned variables,
    RunContext& context) {
    eliminated.resize(variables, false);
    if (factor) {
        polynomials.push_back(saturatingPolynomial(*factor, variables));
        eliminated.push_back(true);
    }
    return eliminationBasis(polynomials, eliminated, context.statistics,
                            [&](const solver::System& system) {
                                return libraryReducedBasis(system, context);
                            });
}

// The names of the variables that --eliminate keeps, in sequence.
inline VarDump keptNames(const VarDump& vars, const std::vector<bool>& eliminated) {
    VarDump kept;
    for (unsigned v = 0; v < vars.getSize(); ++v)
        if (!eliminated[v])
            kept.addVar(vars.getVar(v));
    return kept;
}

// The question or the solutions, about the ideal of the polynomials, or with
// --eliminate and --saturate about the ideal they make of it, in the
// variables kept.
template <class Order>
void answerAbout(std::vector<Polynom<GMPint, Order>> polynomials, std::vector<bool> eliminated,
                 const std::optional<Polynom<GMPint, Order>>& factor, VarDump& vars,
                 RunContext& context) {
    const Options& options = context.options;
    const auto variables = static_cast<unsigned>(vars.getSize());
    eliminated.resize(variables, false);  // names the polynomial lines added are kept
    if (!options.eliminate.empty() || factor)
        polynomials =
            eliminatedIdealBasis(std::move(polynomials), eliminated, factor, variables, context);
    if (!options.solve) {
        context.exitStatus = answerQuestion(polynomials, vars, eliminated, options,
                                            context.progress, context.statistics);
        return;
    }
    solveAndWrite(keptSystem(polynomials, eliminated), keptNames(vars, eliminated), options,
                  context.progress, context.statistics);
}

// The input stands at the polynomial count. The output is written only once
// the basis is complete, so a failure leaves a previous output file as it was.
template <class Order>
void run(LineReader& input, VarDump& vars, RunContext& context) {
    Statistics& statistics = context.statistics;
    const Options& options = context.options;
    std::vector<bool> eliminated = eliminatedVariables(vars, options);
    std::optional<Polynom<GMPint, Order>> factor;
    if (options.saturate)
        factor = saturatingFactor<Order>(vars, *options.saturate, syntaxOf(options));
    auto polynomials = readPolynomials<Order>(input, vars, context.warn, syntaxOf(options));
    input.close();
    requireWritableNames(context.options.format, vars);  // before the work it would waste
    const OrderNames orderNamed = orderNames(monomialOrderOf<Order>(), vars.getSize());
    requireWritableOrder(context.options.format, orderNamed);
    statistics.seconds("reading time", secondsSince(context.readingStarted));
    if (asksAQuestion(options) || options.solve) {
        answerAbout(std::move(polynomials), std::move(eliminated), factor, vars, context);
        return;
    }

    const auto variables = static_cast<unsigned>(vars.getSize());
    std::vector<Polynom<GMPint, Order>> basis;
    if (options.eliminate.empty() && !factor)
        basis = libraryBasis<Order>(polynomials, variables, context);
    else
        basis = eliminatedIdealBasis(std::move(polynomials), std::move(eliminated), factor,
                                     variables, context);
    context.progress.finish();
    std::int64_t terms = 0;
    for (const auto& polynomial : basis)
        terms += static_cast<std::int64_t>(polynomial.getTerms().size());
    statistics.set("basis size", static_cast<std::int64_t>(basis.size()));
    statistics.set("terms in the basis", terms);

    // Once the output is replaced nothing may fail, for want of memory either:
    // the entries exist before, so that setting the time after allocates nothing.
    statistics.seconds("writing time", 0);
    statistics.set("largest coefficient in bits", largestCoefficientBits(basis));
    const auto writingStarted = std::chrono::steady_clock::now();
    const OutputRing ring{orderNamed, context.options.modulus.value_or(0),
                          context.options.verbose ? &statistics : nullptr};
    writeOutput(context.options.outputPath, [&](std::FILE* output) {
        writeBasis(output, context.options.format, vars, basis, ring);
    });
    statistics.seconds("writing time", secondsSince(writingStarted));
    context.polynomialsWritten = basis.size();
    keepUntilExit(std::move(basis));
}

}  // namespace groebner
