#include "solver/solver.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <thread>

#include "algebra/cancellation.h"
#include "algebra/modint.h"
#include "algebra/orders.h"
#include "solver/engine.h"
#include "solver/plain_form.h"

namespace groebner::solver {

Fraction readFraction(const std::string& text, const std::string& where) {
    const auto digitsAt = [&](std::size_t from, std::size_t to) {
        if (from == to)
            return false;
        for (std::size_t k = from; k < to; ++k)
            if (text[k] < '0' || text[k] > '9')
                return false;
        return true;
    };
    const std::size_t start = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    const std::size_t slash = text.find('/');
    const std::size_t end = slash == std::string::npos ? text.size() : slash;
    if (!digitsAt(start, end) || (slash != std::string::npos && !digitsAt(slash + 1, text.size())))
        throw InvalidInput(where + ": the coefficient \"" + text +
                           "\" is not a decimal integer or fraction");
    Fraction fraction;
    fraction.numerator = GMPint::fromDecimal(std::string_view(text).substr(start, end - start));
    if (text[0] == '-')
        fraction.numerator = -fraction.numerator;
    fraction.denominator = 1;
    if (slash != std::string::npos) {
        fraction.denominator = GMPint::fromDecimal(std::string_view(text).substr(slash + 1));
        if (fraction.denominator == 0L)
            throw InvalidInput(where + ": the denominator is 0");
    }
    return fraction;
}

Monom monomialOf(const std::vector<std::uint32_t>& exponents, const std::string& where) {
    Monom monomial;
    std::uint64_t degree = 0;
    for (std::size_t v = 0; v < exponents.size(); ++v) {
        if (exponents[v] == 0)
            continue;
        degree += exponents[v];
        if (degree > static_cast<std::uint64_t>(Monom::maxPower))
            throw InvalidInput(where + ": the total degree of the monomial is larger than " +
                               std::to_string(Monom::maxPower));
        monomial[static_cast<std::uint32_t>(v)] = exponents[v];
    }
    return monomial;
}

std::string termPlace(std::size_t polynomial, std::size_t term) {
    return "polynomial " + std::to_string(polynomial + 1) + ", term " + std::to_string(term + 1);
}

namespace {

// Asks the caller's callback every 10 ms, on a thread of its own, whether to
// stop, and raises the cancellation when it says so. A thread that cannot be
// had (its stack is address space) is a want of memory.
class CancelWatch {
public:
    CancelWatch(const std::function<bool()>& cancel, Cancellation& cancellation) {
        if (!cancel)
            return;
        try {
            start(cancel, cancellation);
        } catch (const std::system_error&) {
            throw std::bad_alloc();
        }
    }
    ~CancelWatch() {
        {
            std::lock_guard<std::mutex> guard(lock_);
            done_ = true;
        }
        changed_.notify_all();
        if (watcher_.joinable())
            watcher_.join();
    }
    CancelWatch(const CancelWatch&) = delete;
    CancelWatch& operator=(const CancelWatch&) = delete;

private:
    void start(const std::function<bool()>& cancel, Cancellation& cancellation) {
        watcher_ = std::thread([this, &cancel, &cancellation] {
            std::unique_lock<std::mutex> guard(lock_);
            while (!done_) {
                if (cancel()) {
                    cancellation.request();
                    return;
                }
                changed_.wait_for(guard, std::chrono::milliseconds(10));
            }
        });
    }

    std::mutex lock_;
    std::condition_variable changed_;
    bool done_ = false;
    std::thread watcher_;
};

void checkOptions(const System& system, const Options& options) {
    if (system.order.size() != 1)
        throw InvalidInput(system.order.empty()
                               ? "no monomial order: give one block, lex, grlex or grevlex"
                               : "block orders are not supported yet: give one block, lex, "
                                 "grlex or grevlex, over all the variables");
    if (system.order[0].variables != system.variables)
        throw InvalidInput("the order's block covers " +
                           std::to_string(system.order[0].variables) + " variables, the system has " +
                           std::to_string(system.variables));
    if (system.variables > Monom::maxPower)
        throw InvalidInput("too many variables: " + std::to_string(system.variables));
    if (options.modulus && !PrimeField::isSupported(*options.modulus))
        throw InvalidInput("the modulus " + std::to_string(*options.modulus) +
                           " is not a prime from 2 to 2147483647");
    constexpr unsigned mostThreads = 4096;
    if (options.threads > mostThreads)
        throw InvalidInput("threads: " + std::to_string(options.threads) +
                           " is more than " + std::to_string(mostThreads));
}

template <class Order>
std::vector<Polynomial> basisUnder(const System& system, const Options& options) {
    std::vector<Polynom<GMPint, Order>> polynomials;
    polynomials.reserve(system.polynomials.size());
    for (std::size_t k = 0; k < system.polynomials.size(); ++k)
        polynomials.push_back(integerPolynomial<Order>(system.polynomials[k], k, system.variables,
                                                       options.modulus.value_or(0)));
    Progress silent;  // one of its own: a shared one would be written from two computations
    Statistics unused;
    const auto basis = computeBasis<Order>(
        polynomials, static_cast<unsigned>(system.variables), options,
        options.progress != nullptr ? *options.progress : silent,
        options.statistics != nullptr ? *options.statistics : unused);
    std::vector<Polynomial> plain;
    plain.reserve(basis.size());
    for (const auto& element : basis)
        plain.push_back(plainPolynomial(element, system.variables));
    return plain;
}

}  // namespace

Result reducedBasis(const System& system, const Options& options) {
    checkOptions(system, options);
    Cancellation cancellation;
    const CancellationScope scope(&cancellation);
    const CancelWatch watch(options.cancel, cancellation);
    Result result;
    try {
        switch (system.order[0].kind) {
        case OrderKind::lex:
            result.basis = basisUnder<lexC>(system, options);
            break;
        case OrderKind::grlex:
            result.basis = basisUnder<grlexC>(system, options);
            break;
        case OrderKind::grevlex:
            result.basis = basisUnder<grevlexC>(system, options);
            break;
        }
    } catch (const Cancelled&) {
        result.outcome = Outcome::cancelled;
        result.basis.clear();
    }
    return result;
}

}  // namespace groebner::solver
