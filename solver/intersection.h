#pragma once
// The intersection I ∩ J of two ideals and the ideal quotient I : J, both by
// elimination: I ∩ J is the part free of a new variable t of the ideal
// t·I + (1 - t)·J, and I : J the intersection of the I : g over the
// generators g of J, where I : g = (I ∩ <g>)/g, each generator of I ∩ <g>
// divided exactly by g. Each step is a reduced basis of the chosen engine,
// proven unless the run is probabilistic, so the answer is proven with it.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "algebra/gmpint.h"
#include "algebra/modint.h"
#include "algebra/modular_reduction.h"
#include "algebra/monomial_order.h"
#include "algebra/polynom.h"
#include "algebra/progress.h"
#include "algebra/statistics.h"
#include "solver/engine.h"
#include "solver/solver.h"

namespace groebner {

// The reduced basis of the ideal of the polynomials (in eliminated.size()
// variables) intersected with the ring of the variables v with
// !eliminated[v], under the order that `runOrder` induces on them, in the
// polynomials' numbering and under MonomLess(runOrder). The eliminated
// variables come first as one grevlex block; on monomials in the kept
// variables that order, the induced one and the run's compare alike, so the
// free part of its reduced basis is the answer, sorted and reduced.
inline std::vector<Polynom<GMPint>> eliminationIdeal(
    const std::vector<Polynom<GMPint>>& polynomials, const std::vector<bool>& eliminated,
    const MonomialOrder& runOrder, const solver::Options& options, Progress& progress,
    Statistics& statistics) {
    const auto variables = static_cast<unsigned>(eliminated.size());
    std::vector<std::uint32_t> newIndex(variables);
    std::vector<std::uint32_t> oldIndex;
    std::vector<bool> kept(variables);
    for (unsigned pass = 0; pass < 2; ++pass)
        for (unsigned v = 0; v < variables; ++v)
            if (eliminated[v] == (pass == 0)) {
                newIndex[v] = static_cast<std::uint32_t>(oldIndex.size());
                oldIndex.push_back(v);
                kept[v] = pass == 1;
            }
    const auto removed = static_cast<unsigned>(std::count(eliminated.begin(), eliminated.end(), true));
    std::vector<MonomialOrder::Block> blocks;
    if (removed > 0)
        blocks.push_back({MonomialOrder::Kind::grevlex, removed});
    for (const auto& block : runOrder.restricted(kept).blocks(variables - removed))
        if (block.count > 0)
            blocks.push_back(block);
    const MonomLess elimination(blocks.size() == 1 && removed == 0
                                    ? runOrder
                                    : MonomialOrder::ofBlocks(std::move(blocks)));
    const auto renumbered = [](const Polynom<GMPint>& polynomial, const MonomLess& order,
                               const std::vector<std::uint32_t>& index) {
        Polynom<GMPint> result(order);
        for (const auto& [monomial, coefficient] : polynomial.getTerms()) {
            Monom image;
            for (const auto& [variable, exponent] : monomial.getExponents())
                if (exponent != 0)
                    image[index[variable]] = exponent;
            result.addNom(std::move(image), coefficient);
        }
        return result;
    };
    std::vector<Polynom<GMPint>> input;
    input.reserve(polynomials.size());
    for (const auto& polynomial : polynomials)
        input.push_back(renumbered(polynomial, elimination, newIndex));
    const MonomLess run(runOrder);
    std::vector<Polynom<GMPint>> result;
    for (const auto& element :
         computeBasis(input, elimination, variables, options, progress, statistics)) {
        const auto& terms = element.getTerms();
        const bool free = std::all_of(terms.begin(), terms.end(), [&](const auto& term) {
            const auto& exponents = term.first.getExponents();
            return exponents.empty() || exponents.begin()->first >= removed;
        });
        if (free)
            result.push_back(renumbered(element, run, oldIndex));
    }
    return result;
}

// The same polynomial with every monomial times the variable t.
inline Polynom<GMPint> timesVariable(const Polynom<GMPint>& polynomial, std::uint32_t t) {
    Monom variable;
    variable[t] = 1;
    return polynomial * variable;
}

// The reduced basis of I ∩ J under the order of the polynomials (in
// `variables` variables), by eliminating t from t·I + (1 - t)·J.
inline std::vector<Polynom<GMPint>> intersectionOf(const std::vector<Polynom<GMPint>>& first,
                                                   const std::vector<Polynom<GMPint>>& second,
                                                   const MonomialOrder& order, unsigned variables,
                                                   const solver::Options& options,
                                                   Progress& progress, Statistics& statistics) {
    std::vector<Polynom<GMPint>> generators;
    generators.reserve(first.size() + second.size());
    for (const auto& f : first)
        generators.push_back(timesVariable(f, variables));
    for (const auto& g : second)
        generators.push_back(g - timesVariable(g, variables));
    std::vector<bool> eliminated(variables + 1, false);
    eliminated[variables] = true;
    return eliminationIdeal(generators, eliminated, order, options, progress, statistics);
}

// q with dividend = q·divisor, which must hold: each step removes the
// dividend's leading term, the quotient of its leading term by divisor's.
template <class Coefficient>
Polynom<Coefficient> exactQuotient(Polynom<Coefficient> dividend,
                                   const Polynom<Coefficient>& divisor) {
    Polynom<Coefficient> quotient(dividend.order());
    while (!dividend.isNull()) {
        if (!dividend.leadingMonomial().divisible(divisor.leadingMonomial()))
            throw std::logic_error("exactQuotient: the divisor does not divide");
        Monom monomial = dividend.leadingMonomial();
        monomial /= divisor.leadingMonomial();
        const Coefficient coefficient = dividend.leadingCoef() / divisor.leadingCoef();
        dividend -= divisor * monomial * coefficient;
        quotient.addNom(std::move(monomial), coefficient);
    }
    return quotient;
}

// The unit ideal's reduced basis under `order`.
inline std::vector<Polynom<GMPint>> unitIdeal(const MonomLess& order) {
    Polynom<GMPint> one(order);
    GMPint value;
    value = 1;
    one.addNom(Monom(), value);
    return {one};
}

// The reduced basis of I : <g> for g not 0 in the field of the run: over Q g
// is taken primitive, so that by Gauss's lemma the quotients of primitive
// integer polynomials by it are integer polynomials; over Z/p monic. Its
// generators h/g form a Gröbner basis already (LM(f·g) = LM(f)·LM(g)); the
// basis computation reduces them.
inline std::vector<Polynom<GMPint>> quotientByOne(const std::vector<Polynom<GMPint>>& ideal,
                                                  Polynom<GMPint> g, const MonomialOrder& order,
                                                  unsigned variables,
                                                  const solver::Options& options,
                                                  Progress& progress, Statistics& statistics) {
    std::vector<Polynom<GMPint>> quotients;
    if (options.modulus) {
        // The field is in force for the divisions alone, not for the
        // engines, which set their own.
        const auto monic = [&] {
            const PrimeField field(*options.modulus);
            auto image = reduceModulo(g);
            image.reduce();
            return residuesAsIntegers(image);
        };
        g = monic();
        const auto meet = intersectionOf(ideal, {g}, order, variables, options, progress,
                                         statistics);
        const PrimeField field(*options.modulus);
        const auto divisor = reduceModulo(g);
        for (const auto& h : meet)
            quotients.push_back(residuesAsIntegers(exactQuotient(reduceModulo(h), divisor)));
    } else {
        g.reduce();
        for (const auto& h : intersectionOf(ideal, {g}, order, variables, options, progress,
                                            statistics))
            quotients.push_back(exactQuotient(h, g));
    }
    return computeBasis(quotients, MonomLess(order), variables, options, progress, statistics);
}

// Whether the polynomial is 0 in the field of the run.
inline bool vanishes(const Polynom<GMPint>& polynomial, const solver::Options& options) {
    if (!options.modulus)
        return polynomial.isNull();
    return std::all_of(polynomial.getTerms().begin(), polynomial.getTerms().end(),
                       [&](const auto& term) { return term.second.residue(*options.modulus) == 0; });
}

// The reduced basis of I : J = the intersection of the I : g over the
// generators g of J; I : 0 is the whole ring.
inline std::vector<Polynom<GMPint>> quotientOf(const std::vector<Polynom<GMPint>>& ideal,
                                               const std::vector<Polynom<GMPint>>& divisors,
                                               const MonomialOrder& order, unsigned variables,
                                               const solver::Options& options,
                                               Progress& progress, Statistics& statistics) {
    std::optional<std::vector<Polynom<GMPint>>> result;
    for (const auto& g : divisors) {
        if (vanishes(g, options))
            continue;
        auto part = quotientByOne(ideal, g, order, variables, options, progress, statistics);
        result = result ? intersectionOf(*result, part, order, variables, options, progress,
                                         statistics)
                        : std::move(part);
    }
    return result ? std::move(*result) : unitIdeal(MonomLess(order));
}

}  // namespace groebner
