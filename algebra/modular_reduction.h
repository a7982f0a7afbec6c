#pragma once
// The passage between integer polynomials and polynomials over Z/p, for the
// reference engine's runs over a prime field: coefficients reduced modulo the
// prime in force, and residues written back as the integers 0 .. p-1.

#include "algebra/gmpint.h"
#include "algebra/modint.h"
#include "algebra/polynom.h"

namespace groebner {

// The image of p over Z/q for the prime q in force: a term whose coefficient
// q divides vanishes, and so may the whole polynomial.
template <class Order>
Polynom<ModInt, Order> reduceModulo(const Polynom<GMPint, Order>& p) {
    const std::uint32_t prime = ModInt::prime();
    Polynom<ModInt, Order> image;
    for (const auto& [monom, coef] : p.getTerms())
        image.addNom(monom, ModInt::fromResidue(static_cast<std::uint32_t>(coef.residue(prime))));
    return image;
}

// The integer polynomial whose coefficients are the residues of p.
template <class Order>
Polynom<GMPint, Order> residuesAsIntegers(const Polynom<ModInt, Order>& p) {
    Polynom<GMPint, Order> integers;
    GMPint value;
    const auto& terms = p.getTerms();
    for (auto term = terms.rbegin(); term != terms.rend(); ++term) {
        value = static_cast<long>(term->second.residue());
        integers.prependSmallest(term->first, value);
    }
    return integers;
}

}  // namespace groebner
