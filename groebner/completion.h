#pragma once
// Buchberger completion: the reduced Gröbner basis of the ideal that a basis
// generates, with the product and chain criteria to skip useless pairs.

#include "algebra/monom.h"
#include "groebner/basis.h"
#include "groebner/interreduction.h"
#include "groebner/pairs.h"
#include "groebner/remainder.h"

namespace groebner {

// Chain criterion: the pair (i, j), i < j, with the given lcm may be skipped
// when the leading monomial of a third element f_k divides the lcm and both
// pairs joining f_k to f_i and to f_j have already been taken from the queue.
// The membership tests come first; the leading monomial is looked at only when
// both are settled.
template <class Coef, class Order>
bool criterion(unsigned i, unsigned j, const Pairs& pairs, const Polynombasis<Coef, Order>& basis,
               const Monom& lcm) {
    const auto pending = [&pairs](unsigned a, unsigned b) {
        return a < b ? pairs.contains(a, b) : pairs.contains(b, a);
    };
    const unsigned size = basis.getSize();
    for (unsigned k = 0; k < size; ++k) {
        if (k == i || k == j)
            continue;
        if (!pending(k, i) && !pending(k, j) && lcm.divisible(basis[k].leadingMonomial()))
            return true;
    }
    return false;
}

// Pairs are taken smallest lcm first (by grevlex, whatever the basis's order);
// each non-zero remainder of an S-polynomial is appended and paired with every
// earlier element. The product criterion applies as a pair is made: a pair of
// coprime leading monomials is settled without being queued, so neither its
// lcm nor the product, whose degree may exceed the limit, is ever formed. A
// non-zero remainder is never refused as a duplicate: none of its terms is
// divisible by a leading monomial of the basis.
template <class Coef, class Order>
Polynombasis<Coef, Order> Polynombasis<Coef, Order>::makeBasis() const {
    Pairs pairs;
    const auto addPair = [&pairs](unsigned i, unsigned j, const Monom& first,
                                  const Monom& second) {
        if (!coprime(first, second))
            pairs.add(i, j, LCM(first, second));
    };
    for (unsigned i = 0; i + 1 < getSize(); ++i)
        for (unsigned l = i + 1; l < getSize(); ++l)
            addPair(i, l, polys[i].leadingMonomial(), polys[l].leadingMonomial());

    Polynombasis working(*this);
    while (!pairs.empty()) {
        const unsigned i = pairs.getfirstI();
        const unsigned j = pairs.getfirstJ();
        const Monom lcm = pairs.getfirstM();
        pairs.removefirst();

        if (criterion(i, j, pairs, working, lcm))
            continue;

        const Element remainder = S(working[i], working[j]).getRemainder(working);
        if (remainder.isNull())
            continue;
        working.addPolynom(remainder);
        const unsigned added = working.getSize() - 1;
        const Monom& addedMonom = working[added].leadingMonomial();
        for (unsigned k = 0; k < added; ++k)
            addPair(k, added, working[k].leadingMonomial(), addedMonom);
    }
    working.reduce();
    working.sort();
    return working;
}

}  // namespace groebner
