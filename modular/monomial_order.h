#pragma once
// Degree and divisibility of exponent vectors, for polynomials in the plain
// array form of the modular engine (their order is f4::MonomialOrder's compare).

#include <cstdint>

namespace groebner::modular {

// Total degree of one exponent vector.
std::uint64_t totalDegree(const std::uint32_t* exponents, unsigned variables);

// Does d divide m?
bool divides(const std::uint32_t* d, const std::uint32_t* m, unsigned variables);

// No variable in both a and b.
bool coprime(const std::uint32_t* a, const std::uint32_t* b, unsigned variables);

}  // namespace groebner::modular
