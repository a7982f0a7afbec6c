#pragma once
// The engines that a run's route (solver/route.h) may take: every one takes
// the polynomials as read and gives the reduced Gröbner basis, primitive and
// sorted ascending, or over Z/p monic with coefficients in 0 .. p-1. A route
// takes the basis as the engines' polynomials or, for the writer, flat
// (algebra/flat_basis.h): F4 over Z/p then builds the flat form straight from
// its plain arrays, without a node per term.

#include <algorithm>
#include <cstdint>
#include <string>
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
#include "solver/route.h"
#include "solver/solver.h"
#include "f4/f4.h"
#include "groebner/groebner.h"
#include "groebner/reference_basis.h"
#include "groebner/sugar_completion.h"
#include "groebner/sugar_race.h"
#include "modular/modular_engine.h"
#include "modular/modulus_route.h"
#include "modular/parallel.h"

namespace groebner {

// An exact completion over Z/prime, on the images of the polynomials; the
// basis comes back monic with its residues as integers.
template <class Completion>
std::vector<Polynom<GMPint>> exactBasisModulo(
    const std::vector<Polynom<GMPint>>& polynomials, std::uint32_t prime,
    const Completion& completion) {
    const PrimeScope field(prime);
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
// not graded both on the input and on the homogenized system, the first to
// finish winning (groebner/sugar_race.h), unless every input is a binomial:
// then every S-polynomial and remainder is one too, no cancellation grows the
// coefficients, and the homogenized system only adds elements (x^1400 -1,
// x*y -1 under lex: 0.03 s against 0.6 s).
template <class Coef>
std::vector<Polynom<Coef>> sugarRouteBasis(const std::vector<Polynom<Coef>>& polynomials,
                                           Progress& progress, Statistics& statistics) {
    const bool binomials = std::all_of(polynomials.begin(), polynomials.end(),
                                       [](const auto& p) { return p.getTerms().size() <= 2; });
    if (binomials || !completesHomogenized(polynomials))
        return sugarBasis(polynomials, progress, &statistics);
    return plainOrHomogenizedSugarBasis(polynomials, progress, statistics);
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

// The basis of `variables` variables in the form Basis asks for (a
// std::vector of Polynom or a FlatBasis), from the engines' polynomials.
template <class Basis>
Basis basisFrom(std::vector<Polynom<GMPint>> polynomials, std::size_t variables) {
    if constexpr (std::is_same_v<Basis, FlatBasis>)
        return flatBasisOf(polynomials, variables);
    else
        return polynomials;
}

// The F4 engine over Z/prime, on the images of the polynomials, by the route
// that suits the order (see modular/modulus_route.h); one prime alone, so its
// linear algebra has all the threads. The basis in the form Basis.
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

}  // namespace groebner
