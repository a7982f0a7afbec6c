#pragma once
// Degree and divisibility of exponent vectors, for polynomials in the plain
// array form of the modular engine (their order is f4::MonomialOrder's compare).

#include <cstdint>

namespace groebner::modular {

// Total degree of one exponent vector.
std::uint64_t totalDegree(const std::uint32_t* exponents, unsigned variables);

// Does d divide m? Inline: the proof's symbolic preprocessing and its
// checks of reducedness ask it of every term.
inline bool divides(const std::uint32_t* d, const std::uint32_t* m, unsigned variables) {
    for (unsigned v = 0; v < variables; ++v)
        if (d[v] > m[v])
            return false;
    return true;
}

// A signature for refusing divisibility quickly: for variable v, bits
// 4·(v mod 16) + k for an exponent of at least 1, 2, 4, 8 (k = 0 … 3). When d
// divides m every bit of d's is in m's, so (mask(d) & ~mask(m)) != 0 refuses.
std::uint64_t divisibilityMask(const std::uint32_t* exponents, unsigned variables);

// No variable in both a and b.
bool coprime(const std::uint32_t* a, const std::uint32_t* b, unsigned variables);

}  // namespace groebner::modular
