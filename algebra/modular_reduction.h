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
inline Polynom<ModInt> reduceModulo(const Polynom<GMPint>& p) {
    const std::uint32_t prime = ModInt::prime();
    Polynom<ModInt> image(p.order());
    for (const auto& [monom, coef] : p.getTerms())
        image.addNom(monom, ModInt::fromResidue(static_cast<std::uint32_t>(coef.residue(prime))));
    return image;
}

// The integer polynomial whose coefficients are the residues of p.
inline Polynom<GMPint> residuesAsIntegers(const Polynom<ModInt>& p) {
    Polynom<GMPint> integers(p.order());
    GMPint value;
    const auto& terms = p.getTerms();
    for (auto term = terms.rbegin(); term != terms.rend(); ++term) {
        value = static_cast<long>(term->second.residue());
        integers.prependSmallest(term->first, value);
    }
    return integers;
}

}  // namespace groebner
