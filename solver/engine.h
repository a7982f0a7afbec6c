#pragma once
// The choice of engine for one run: every engine takes the polynomials as read
// and gives the reduced Gröbner basis, primitive and sorted ascending, or over
// Z/p monic with coefficients in 0 .. p-1. The basis comes as the engines'
// polynomials (computeBasis) or, for the writer, flat (computeFlatBasis): the
// routes of large bases (F4 over Z/p, the modular engine over Q) then build
// the flat form straight from their plain arrays, without a node per term.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "algebra/flat_basis.h"
#include "algebra/gmpint.h"
#include "algebra/modint.h"
#include "algebra/modular_reduction.h"
#include "algebra/parallel_for.h"
#include "algebra/polynom.h"
#include "algebra/progress.h"
#include "algebra/statistics.h"
#include "solver/exact_form.h"
#include "solver/modular_system.h"
#include "solver/solver.h"
#include "f4/f4.h"
#include "groebner/groebner.h"
#include "groebner/reference_basis.h"
#include "groebner/sugar_completion.h"
#include "modular/f4_prime_basis.h"
#include "modular/fglm_route.h"
#include "modular/modular_engine.h"
#include "modular/modulus_route.h"
#include "modular/parallel.h"
#include "modular/prime_sequence.h"

namespace groebner {

// An exact completion over Z/prime, on the images of the polynomials; the
// basis comes back monic with its residues as integers.
template <class Completion>
std::vector<Polynom<GMPint>> exactBasisModulo(
    const std::vector<Polynom<GMPint>>& polynomials, std::uint32_t prime,
    const Completion& completion) {
    const PrimeField field(prime);
    std::vector<Polynom<ModInt>> images;
    images.reserve(polynomials.size());
    for (const auto& polynomial : polynomials)
        images.push_back(reduceModulo(polynomial));
    std::vector<Polynom<GMPint>> result;
    for (const auto& element : completion(images))
        result.push_back(residuesAsIntegers(element));
    return result;
}

// The reference engine over Z/prime.
inline std::vector<Polynom<GMPint>> referenceBasisModulo(
    const std::vector<Polynom<GMPint>>& polynomials, std::uint32_t prime,
    Progress& progress, Statistics& statistics) {
    return exactBasisModulo(polynomials, prime,
                            [&](const std::vector<Polynom<ModInt>>& images) {
                                return referenceBasis(images, progress, statistics);
                            });
}

// The sugar completion (groebner/sugar_completion.h); under an order that is
// not graded on the homogenized system, as the reference engine does, unless
// every input is a binomial: then every S-polynomial and remainder is one
// too, no cancellation grows the coefficients, and the homogenized system
// only adds elements (x^1400 -1, x*y -1 under lex: 0.03 s against 0.6 s).
template <class Coef>
std::vector<Polynom<Coef>> sugarRouteBasis(const std::vector<Polynom<Coef>>& polynomials,
                                           Progress& progress, Statistics& statistics) {
    const bool binomials = std::all_of(polynomials.begin(), polynomials.end(),
                                       [](const auto& p) { return p.getTerms().size() <= 2; });
    if (binomials || !completesHomogenized(polynomials))
        return sugarBasis(polynomials, progress, &statistics);
    return homogenizedBasis(polynomials, progress, statistics,
                            [&](const std::vector<Polynom<Coef>>& homogeneous) {
                                return sugarBasis(homogeneous, progress, &statistics);
                            });
}

// The sugar completion (groebner/sugar_completion.h) over Z/prime.
inline std::vector<Polynom<GMPint>> sugarBasisModulo(
    const std::vector<Polynom<GMPint>>& polynomials, std::uint32_t prime,
    Progress& progress, Statistics& statistics) {
    return exactBasisModulo(polynomials, prime,
                            [&](const std::vector<Polynom<ModInt>>& images) {
                                return sugarRouteBasis(images, progress, statistics);
                            });
}

// The `exact route` line of an input too wide for F4, which the sugar
// completion computes.
inline constexpr const char* tooWideForF4Route =
    "degrees too high for F4's matrices against the few terms: by the sugar completion";

// The basis of `variables` variables in the form Basis asks for, from the
// engines' polynomials.
template <class Basis>
Basis basisFrom(std::vector<Polynom<GMPint>> polynomials, std::size_t variables) {
    if constexpr (std::is_same_v<Basis, FlatBasis>)
        return flatBasisOf(polynomials, variables);
    else
        return polynomials;
}

// The F4 engine over Z/prime, on the images of the polynomials, by the route
// that suits the order (see modular/modulus_route.h); one prime alone, so its
// linear algebra has all the threads.
template <class Basis>
Basis f4BasisModulo(const std::vector<Polynom<GMPint>>& polynomials, const MonomLess& order,
                    unsigned variables, std::uint32_t prime, unsigned threads,
                    Progress& progress, Statistics& statistics) {
    f4::RunHooks hooks;
    hooks.progress = &progress;
    hooks.statistics = &statistics;
    hooks.threads = modular::threadCount(threads);
    statistics.set("threads", hooks.threads);
    const auto basis =
        modular::basisModulo(
        toModularSystem(polynomials, order.monomialOrder(), variables, prime), hooks);
    if constexpr (std::is_same_v<Basis, FlatBasis>) {
        return flatResidues(basis, variables);
    } else {
        // The integer polynomials of a large basis are built on the threads,
        // an element each: building their terms, allocation by allocation, is
        // a tenth of a run's work or more.
        std::size_t terms = 0;
        for (const f4::ModularPolynomial& element : basis)
            terms += element.termCount();
        constexpr std::size_t termsForThreads = 1 << 14;
        std::vector<Polynom<GMPint>> result(basis.size());
        parallelFor(basis.size(), terms < termsForThreads ? 1 : hooks.threads,
                    [&](std::size_t k, unsigned) {
                        result[k] = residuesAsIntegers(basis[k], order, variables);
                        return true;
                    });
        return result;
    }
}

// Under an order that is not graded the modular engine goes through the
// grevlex basis and a change of order, whose proof on few terms of degree in
// the hundreds or thousands costs far more than the sugar completion of the
// homogenized system: `x^1400 -1`, `x*y -1` under lex took 63 s (53.9 s
// proving the changed basis) against 0.7 s, `x^1000 -2`, `y^2 -x` 41 s
// against 0.3 s. So such inputs take it from a quarter of the width at which
// any order does, with the same measure against the input's terms.
inline constexpr const char* tooSparseForChangeOfOrderRoute =
    "degrees too high against the few terms for a change of order: by the sugar completion";

inline bool sparseForChangeOfOrder(const modular::InputShape& shape, const MonomialOrder& order) {
    constexpr std::uint64_t freeWidth = std::uint64_t{1} << 18;
    constexpr std::uint64_t widthPerTerm = std::uint64_t{1} << 16;
    if (order.isGraded() || shape.homogeneous)
        return false;
    const std::uint64_t width = modular::matrixWidthEstimate(shape, true);
    return width > freeWidth && width / widthPerTerm > shape.terms;
}

// The modular engine; the sugar completion for an input too wide for F4's
// matrices; or nothing when the reference engine is the better route.
template <class Basis>
std::optional<Basis> modularRoute(const std::vector<Polynom<GMPint>>& polynomials,
                                  const MonomLess& order, unsigned variables,
                                  const solver::Options& options, Progress& progress,
                                  Statistics& statistics) {
    // The basis in the form asked for, from the modular engine's.
    const auto fromEngine = [&](std::vector<modular::IntegerPolynomial> basis,
                                const ExactForm& form) -> Basis {
        if constexpr (std::is_same_v<Basis, FlatBasis>)
            return flatFromExactForm(std::move(basis), form, variables);
        else
            return fromExactForm(std::move(basis), order, form.variableOf);
    };
    std::vector<std::uint32_t> used;
    const modular::InputShape shape = inputShape(polynomials, used);
    // The width is judged as the proof would build F4's matrices: on the
    // homogenized system. Under --probabilistic a graded order would run F4 on
    // the input as it is, but an input too wide for the proof is one of few
    // terms and high degree, which the exact sugar completion does faster
    // (two binomials of degree 60000: 0.2 s against 1.1 s by F4).
    if (const auto reason = modular::exactRouteReason(shape, !shape.homogeneous)) {
        if (std::string_view(*reason) == modular::tooWideForF4Reason) {
            statistics.text("exact route", tooWideForF4Route);
            return basisFrom<Basis>(sugarRouteBasis(polynomials, progress, statistics), variables);
        }
        statistics.text("exact route", *reason);
        return std::nullopt;
    }
    if (sparseForChangeOfOrder(shape, order.monomialOrder())) {
        statistics.text("exact route", tooSparseForChangeOfOrderRoute);
        return basisFrom<Basis>(sugarRouteBasis(polynomials, progress, statistics), variables);
    }
    ExactForm form = toExactForm(polynomials, order.monomialOrder(), std::move(used));
    statistics.set("threads", modular::threadCount(options.threads));
    const std::size_t before = form.system.polynomials.size();
    modular::removeScaledCopies(form.system);
    if (form.system.polynomials.size() < before)
        statistics.count("inputs dropped as scaled copies",
                         static_cast<std::int64_t>(before - form.system.polynomials.size()));
    // One polynomial left, primitive: it is its own reduced basis.
    if (form.system.polynomials.size() == 1) {
        statistics.text("route", "one polynomial up to constant factors: its own basis");
        return fromEngine(std::move(form.system.polynomials), form);
    }
    modular::ModularRun run;
    run.threads = options.threads;
    run.probabilistic = options.probabilistic;
    run.seed = options.seed ? *options.seed : modular::entropySeed();
    statistics.text("seed of the primes", std::to_string(run.seed));
    run.progress = &progress;
    run.statistics = &statistics;
    run.farm = options.farm;
    std::optional<std::vector<modular::IntegerPolynomial>> basis;
    try {
        // Lex and grlex on a zero-dimensional ideal: grevlex, then FGLM. Each
        // route has its own F4 trace, recorded for the system it computes.
        {
            modular::F4Primes grevlexPrimes(progress, modular::threadCount(options.threads));
            basis = modular::changeOfOrderBasis(form.system, grevlexPrimes.primeBasis(), run);
            grevlexPrimes.report(statistics);
        }
        if (!basis) {
            if (form.system.order == f4::MonomialOrder::grevlex)
                statistics.text("route", "direct");
            modular::F4Primes primes(progress, modular::threadCount(options.threads));
            basis = modular::modularBasis(form.system, primes.primeBasis(), run);
            primes.report(statistics);
        }
    } catch (const std::overflow_error& error) {
        // F4 packs exponents into machine words; the exact engine has no
        // such limit, and reports any real overflow itself.
        statistics.text("exact route", error.what());
        return std::nullopt;
    }
    if (options.farm)
        options.farm->report(statistics);
    if (!basis)
        return std::nullopt;
    return fromEngine(std::move(*basis), form);
}

// Over Z/p F4 runs on the input as it is under a graded order, and may run
// on the homogenized ideal under the others (see modular/modulus_route.h):
// few terms of very high degree (x^10000000 -1, x^2*y -y) would make its
// matrices dwarf the input, and go to the sugar completion instead.
inline bool tooWideForF4Modulo(const std::vector<Polynom<GMPint>>& polynomials,
                               const MonomialOrder& order, Statistics& statistics) {
    std::vector<std::uint32_t> used;
    const modular::InputShape shape = inputShape(polynomials, used);
    const bool homogenized = !order.isGraded() && !shape.homogeneous;
    if (!modular::tooWideForF4(shape, homogenized))
        return false;
    statistics.text("exact route", tooWideForF4Route);
    return true;
}

// The polynomials are under `order`, and so is the basis, in the form Basis
// (see basisFrom).
template <class Basis>
Basis computeBasisAs(const std::vector<Polynom<GMPint>>& polynomials, const MonomLess& order,
                     unsigned variables, const solver::Options& options, Progress& progress,
                     Statistics& statistics) {
    statistics.set("threads", 1);  // unless the modular engine runs
    if (options.modulus && options.engine == solver::Engine::modular) {
        // F4 would still run a whole completion: 3,000 monomials in 12
        // variables took minutes.
        if (monomialsAlone(polynomials)) {
            statistics.text("exact route", "monomials only: already a Groebner basis");
            return basisFrom<Basis>(
                referenceBasisModulo(polynomials, *options.modulus, progress, statistics),
                variables);
        }
        if (tooWideForF4Modulo(polynomials, order.monomialOrder(), statistics))
            return basisFrom<Basis>(
                sugarBasisModulo(polynomials, *options.modulus, progress, statistics), variables);
        return f4BasisModulo<Basis>(polynomials, order, variables, *options.modulus,
                                    options.threads, progress, statistics);
    }
    if (options.modulus)
        return basisFrom<Basis>(
            referenceBasisModulo(polynomials, *options.modulus, progress, statistics), variables);
    if (options.engine == solver::Engine::modular) {
        if (auto basis =
                modularRoute<Basis>(polynomials, order, variables, options, progress, statistics))
            return std::move(*basis);
    }
    return basisFrom<Basis>(referenceBasis(polynomials, progress, statistics), variables);
}

inline std::vector<Polynom<GMPint>> computeBasis(const std::vector<Polynom<GMPint>>& polynomials,
                                                 const MonomLess& order, unsigned variables,
                                                 const solver::Options& options,
                                                 Progress& progress, Statistics& statistics) {
    return computeBasisAs<std::vector<Polynom<GMPint>>>(polynomials, order, variables, options,
                                                        progress, statistics);
}

inline FlatBasis computeFlatBasis(const std::vector<Polynom<GMPint>>& polynomials,
                                  const MonomLess& order, unsigned variables,
                                  const solver::Options& options, Progress& progress,
                                  Statistics& statistics) {
    return computeBasisAs<FlatBasis>(polynomials, order, variables, options, progress,
                                     statistics);
}

}  // namespace groebner
