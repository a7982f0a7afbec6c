#pragma once
// The plain form in which polynomials over Z/p enter and leave the F4 engine,
// the change of order and the lifting: no engine's containers, only arrays.
//
// Term k of a polynomial is coefficients[k] times the monomial whose exponent
// of variable v is exponents[k * variables + v]. Variable 0 is the greatest in
// every order. Terms stand from the greatest monomial to the smallest under the
// system's order, with coefficients in 1 .. p-1 (no zero terms).

#include <cstdint>
#include <vector>

#include "algebra/monomial_order.h"
#include "f4/prime_field.h"

namespace groebner::f4 {

using MonomialOrder = ::groebner::MonomialOrder;

struct ModularPolynomial {
    std::vector<std::uint32_t> exponents;
    std::vector<std::uint32_t> coefficients;

    std::size_t termCount() const { return coefficients.size(); }
    bool isZero() const { return coefficients.empty(); }
};

struct ModularSystem {
    unsigned variables = 0;
    MonomialOrder order = MonomialOrder::grevlex;
    std::uint32_t prime = 0;  // below 2^31
    std::vector<ModularPolynomial> polynomials;
};

// The leading monomials of polynomials in this form, one exponent vector of
// `variables` entries after the other. Any polynomial whose `exponents` are
// laid out so, the leading term first, serves (modular::IntegerPolynomial too).
template <class Polynomial>
std::vector<std::uint32_t> leadingExponents(const std::vector<Polynomial>& polynomials,
                                            unsigned variables) {
    std::vector<std::uint32_t> leading;
    leading.reserve(polynomials.size() * variables);
    for (const Polynomial& polynomial : polynomials)
        leading.insert(leading.end(), polynomial.exponents.begin(),
                       polynomial.exponents.begin() + variables);
    return leading;
}

// The system with every polynomial divided by its leading coefficient.
inline ModularSystem monic(ModularSystem system) {
    for (ModularPolynomial& polynomial : system.polynomials) {
        if (polynomial.isZero())
            continue;
        const std::uint32_t inverse = inverseModulo(polynomial.coefficients.front(), system.prime);
        for (std::uint32_t& c : polynomial.coefficients)
            c = productModulo(c, inverse, system.prime);
    }
    return system;
}

}  // namespace groebner::f4
