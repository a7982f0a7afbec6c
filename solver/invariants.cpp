// invariants: the dimension, degree, Hilbert series and Hilbert polynomial
// of Q[x]/I, from the leading monomials of the grevlex basis of I whatever
// order the system names: proven from the proven basis; from primes alone
// when probabilistic; over Z/P exact.

#include <chrono>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "algebra/hilbert_series.h"
#include "modular/f4_prime_basis.h"
#include "modular/modular_engine.h"
#include "modular/parallel.h"
#include "solver/engine.h"
#include "solver/exact_form.h"
#include "solver/modular_system.h"
#include "solver/library_call.h"
#include "solver/plain_form.h"
#include "solver/solver.h"

namespace groebner {

namespace {

// The same polynomials under another order.
std::vector<Polynom<GMPint>> underOrder(const std::vector<Polynom<GMPint>>& polys,
                                               const MonomLess& target) {
    std::vector<Polynom<GMPint>> result(polys.size(), Polynom<GMPint>(target));
    for (std::size_t k = 0; k < polys.size(); ++k)
        for (const auto& [monomial, coefficient] : polys[k].getTerms())
            result[k].addNom(monomial, coefficient);
    return result;
}

// The leading monomials of a basis as exponent vectors, `variables` entries each.
std::vector<std::uint32_t> leadingExponents(const std::vector<Polynom<GMPint>>& basis,
                                            unsigned variables) {
    std::vector<std::uint32_t> exponents;
    for (const auto& element : basis) {
        exponents.resize(exponents.size() + variables, 0);
        for (const auto& [index, exponent] : element.leadingMonomial().getExponents())
            exponents[exponents.size() - variables + index] = exponent;
    }
    return exponents;
}

// The reference engine modulo each prime of a runner, for a grevlex system
// in `variables` variables.
modular::PrimeBasis referencePrimeBasis(unsigned variables) {
    return modular::PrimeBasis([variables](const f4::ModularSystem& image) {
        std::vector<Polynom<GMPint>> polynomials;
        polynomials.reserve(image.polynomials.size());
        for (const f4::ModularPolynomial& polynomial : image.polynomials)
            polynomials.push_back(residuesAsIntegers(polynomial, MonomialOrder::grevlex, variables));
        Progress quiet;
        Statistics ignored;
        return toModularSystem(referenceBasisModulo(polynomials, image.prime, quiet, ignored),
                               MonomialOrder::grevlex, variables, image.prime)
            .polynomials;
    });
}

// The leading monomials of the grevlex basis of the ideal from primes alone,
// by the vote and the check prime of the modular engine (modular::
// probableLeadingMonomials), one exponent vector of `variables` entries after
// the other; nothing when no candidate passed.
std::optional<std::vector<std::uint32_t>> probableLeadingExponents(
    const std::vector<Polynom<GMPint>>& polynomials, unsigned variables,
    const solver::Options& options, Progress& progress, Statistics& statistics) {
    std::vector<std::uint32_t> used;
    inputShape(polynomials, used);
    const ExactForm form = toExactForm(polynomials, MonomialOrder::grevlex, std::move(used));
    const auto width = static_cast<unsigned>(form.variableOf.size());
    if (width == 0)
        return std::nullopt;
    modular::ModularRun run = solver::modularRun(options, progress, statistics);
    run.probabilistic = true;
    statistics.text("seed of the primes", std::to_string(run.seed));
    statistics.set("threads", modular::threadCount(options.threads));
    std::optional<std::vector<std::uint32_t>> found;
    if (options.engine == solver::Engine::reference) {
        found = modular::probableLeadingMonomials(form.system, referencePrimeBasis(width), run);
    } else {
        modular::F4Primes primes(progress, modular::threadCount(options.threads));
        found = modular::probableLeadingMonomials(form.system, primes.primeBasis(), run);
        primes.report(statistics);
    }
    if (!found)
        return std::nullopt;
    // Back from the used variables to all of them.
    std::vector<std::uint32_t> leading;
    leading.reserve(found->size() / width * variables);
    for (std::size_t start = 0; start < found->size(); start += width) {
        leading.resize(leading.size() + variables, 0);
        for (unsigned v = 0; v < width; ++v)
            leading[leading.size() - variables + form.variableOf[v]] = (*found)[start + v];
    }
    return leading;
}

// The invariants come from the leading monomials of the grevlex basis,
// whatever order the system names: proven from the proven basis; from primes
// alone when probabilistic; over Z/P exact.
struct InvariantsAnswer {
    HilbertInvariants invariants;
    bool proven = true;
};

InvariantsAnswer invariantsOf(const std::vector<Polynom<GMPint>>& polynomials,
                              unsigned variables, const solver::Options& options,
                              Progress& progress, Statistics& statistics) {
    bool fromPrimes = options.probabilistic && !options.modulus;
    std::vector<std::uint32_t> leading;
    unsigned width = variables;
    if (variables == 0) {
        // The ring is the field: I is 0 or the unit ideal, whose invariants
        // do not depend on the variables; with none, exponent vectors are
        // empty and could not tell the two apart.
        for (const auto& polynomial : polynomials)
            if (!polynomial.isNull() &&
                (!options.modulus || polynomial.leadingCoef().residue(*options.modulus) != 0))
                width = 1;
        leading.assign(width, 0);
        fromPrimes = false;
    } else {
        const auto grevlex = underOrder(polynomials, MonomialOrder::grevlex);
        // An input that is a Gröbner basis already (one polynomial, or
        // pairwise coprime leading monomials) is proven at no cost; one that
        // the modular engine leaves to the exact route (too many variables
        // for F4's dense exponents, say) takes that route here too.
        std::vector<std::uint32_t> used;
        const modular::InputShape shape = inputShape(grevlex, used);
        if (shape.polynomials <= 1 || shape.coprimeLeadingMonomials ||
            (options.engine == solver::Engine::modular &&
             modular::exactRouteReason(shape, /*homogenized=*/false)))
            fromPrimes = false;
        if (fromPrimes) {
            try {
                if (auto probable = probableLeadingExponents(grevlex, variables, options,
                                                             progress, statistics))
                    leading = std::move(*probable);
                else
                    fromPrimes = false;
            } catch (const std::overflow_error& error) {
                // F4 packs exponents into machine words; the engine choice
                // below takes the exact route then, and proves.
                statistics.text("exact route", error.what());
                fromPrimes = false;
            }
        }
        if (!fromPrimes) {
            solver::Options proven = options;
            proven.probabilistic = false;
            leading = leadingExponents(computeBasis(grevlex, MonomialOrder::grevlex, variables,
                                                    proven, progress, statistics),
                                       variables);
        }
    }
    progress.finish();
    const auto started = std::chrono::steady_clock::now();
    InvariantsAnswer answer{hilbertInvariants(leading, width), !fromPrimes};
    statistics.seconds("hilbert series time", secondsSince(started));
    return answer;
}

}  // namespace

namespace solver {

namespace {

template <class Number>
std::vector<std::string> decimals(const std::vector<Number>& numbers) {
    std::vector<std::string> text;
    for (const auto& number : numbers)
        text.push_back(number.get_str());
    return text;
}

}  // namespace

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
        if (answer.invariants.dimension <= 0)
            result.solutions = result.degree;
        result.seriesNumerator = decimals(answer.invariants.numerator);
        result.hilbertPolynomial = decimals(answer.invariants.polynomial);
        result.hilbertPolynomialExpanded = answer.invariants.expanded;
        result.hilbertBinomialCoefficients = decimals(answer.invariants.binomialCoefficients);
        result.proven = answer.proven;
    }, result.shortfall);
    return result;
}

}  // namespace solver

}  // namespace groebner
