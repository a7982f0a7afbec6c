#pragma once
// Comparison of exponent vectors under the orders of the modular engine, for
// polynomials in the plain array form: variable 0 is the greatest.

#include <cstdint>

#include "f4/fglm_staircase.h"
#include "f4/modular_polynomial.h"

namespace groebner::modular {

// Negative when a < b, zero when equal, positive when a > b; a and b hold
// `variables` exponents each.
inline int compareMonomials(const std::uint32_t* a, const std::uint32_t* b, unsigned variables,
                            f4::MonomialOrder order) {
    return f4::compareMonomials(order, a, b, variables);
}

// Total degree of one exponent vector.
std::uint64_t totalDegree(const std::uint32_t* exponents, unsigned variables);

// Does d divide m?
bool divides(const std::uint32_t* d, const std::uint32_t* m, unsigned variables);

// No variable in both a and b.
bool coprime(const std::uint32_t* a, const std::uint32_t* b, unsigned variables);

}  // namespace groebner::modular
