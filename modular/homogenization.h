#pragma once
// Homogenization for the proof of an inhomogeneous input. A new variable t,
// the smallest, makes every polynomial homogeneous; the order compares the
// total degree first and then the requested order on the other variables
// (MonomialOrder::homogenized: grevlex stays grevlex with t last, lex becomes
// grlex with t last). Under such an order the leading monomial of a
// homogeneous polynomial keeps its place when t is set to 1, so the reduced
// basis of the homogenized ideal gives, after t = 1, a Gröbner basis of the
// original ideal; dropping the elements whose leading monomial another's
// divides and reducing the others' tails makes it the reduced basis.

#include <cstdint>
#include <vector>

#include "modular/integer_polynomial.h"

namespace groebner::modular {

// The system with one more variable, t, the last; terms sorted in the
// homogenized order.
IntegerSystem homogenize(const IntegerSystem& system);

// The flat exponents of terms in variables + 1 variables without the last,
// the homogenizing t: setting t = 1 keeps the monomials of a homogeneous
// polynomial distinct, since t's exponent is fixed by the others' degree.
std::vector<std::uint32_t> withoutHomogenizingVariable(const std::vector<std::uint32_t>& exponents,
                                                       unsigned variables);

// From the reduced basis of the homogenized ideal (variables + 1 exponents per
// monomial) to the reduced basis of the original ideal under `order`,
// primitive and ascending by leading monomial; the tails are reduced on up to
// `threads` threads. Each element of `basis` is released once it is
// dehomogenized.
std::vector<IntegerPolynomial> dehomogenize(std::vector<IntegerPolynomial> basis,
                                            unsigned variables, f4::MonomialOrder order,
                                            unsigned threads = 1);

// The reduced basis from a Gröbner basis whose leading monomials are
// distinct: minimal elements kept, tails reduced by them.
std::vector<IntegerPolynomial> interreduce(std::vector<IntegerPolynomial> basis,
                                           unsigned variables, f4::MonomialOrder order,
                                           unsigned threads = 1);

}  // namespace groebner::modular
