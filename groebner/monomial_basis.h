#pragma once
// The reduced Gröbner basis of an ideal that monomials generate: its minimal
// generators, each with coefficient 1. Every S-polynomial of two monomials is
// 0, so no completion is needed; the completion would still queue and test
// every pair (4.5 million for 3,000 monomials).

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

#include "algebra/cancellation.h"
#include "algebra/monom.h"
#include "algebra/orders.h"
#include "algebra/polynom.h"
#include "algebra/statistics.h"

namespace groebner {

// Whether every polynomial is a single term or zero, and one at least is not
// zero.
template <class Coef>
bool monomialsAlone(const std::vector<Polynom<Coef>>& polynomials) {
    bool any = false;
    for (const auto& polynomial : polynomials) {
        if (polynomial.getTerms().size() > 1)
            return false;
        any = any || !polynomial.isNull();
    }
    return any;
}

// The minimal monomials among the polynomials' (all single terms), with
// coefficient 1, ascending under the order. A divisor has at most the degree
// of what it divides, so after a sort by degree a monomial is tried against
// those kept so far, first by the variables each holds, folded into 64 bits.
template <class Coef>
std::vector<Polynom<Coef>> minimalMonomialBasis(const std::vector<Polynom<Coef>>& polynomials,
                                                Statistics& statistics) {
    std::vector<const Monom*> monomials;
    MonomLess order;
    for (const auto& polynomial : polynomials)
        if (!polynomial.isNull()) {
            monomials.push_back(&polynomial.leadingMonomial());
            order = polynomial.order();
        }
    std::stable_sort(monomials.begin(), monomials.end(), [](const Monom* a, const Monom* b) {
        return a->degree() < b->degree();
    });
    const auto variablesHeld = [](const Monom& monomial) {
        std::uint64_t bits = 0;
        for (const auto& entry : monomial.getExponents())
            bits |= std::uint64_t{1} << (entry.first % 64);
        return bits;
    };
    std::vector<const Monom*> kept;
    std::vector<std::uint64_t> keptVariables;
    for (const Monom* monomial : monomials) {
        checkCancelled();  // a pass over the kept monomials
        const std::uint64_t held = variablesHeld(*monomial);
        bool divisible = false;
        for (std::size_t k = 0; k < kept.size() && !divisible; ++k)
            divisible = (keptVariables[k] & ~held) == 0 && monomial->divisible(*kept[k]);
        if (!divisible) {
            kept.push_back(monomial);
            keptVariables.push_back(held);
        }
    }
    std::sort(kept.begin(), kept.end(),
              [&order](const Monom* a, const Monom* b) { return order(*a, *b); });
    Coef one;
    one = 1;
    std::vector<Polynom<Coef>> basis(kept.size(), Polynom<Coef>(order));
    for (std::size_t k = 0; k < kept.size(); ++k)
        basis[k].addNom(*kept[k], one);
    statistics.text("reference completion", "monomials alone: their minimal elements");
    statistics.set("basis size before interreduction", static_cast<std::int64_t>(monomials.size()));
    statistics.set("basis size after interreduction", static_cast<std::int64_t>(basis.size()));
    return basis;
}

}  // namespace groebner
