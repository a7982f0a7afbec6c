#pragma once
// The S-pairs a proof of the Gröbner property must reduce: Gebauer and
// Möller's update applied while the elements are inserted one at a time,
// which drops the pairs that Buchberger's product and chain criteria make
// redundant without ever dropping both of two pairs that vouch for each other.

#include <cstdint>
#include <utility>
#include <vector>

namespace groebner::modular {

// Pairs (i, j), i < j, of the given leading monomials (one exponent vector
// after the other, `variables` each) whose S-polynomials must reduce to 0.
std::vector<std::pair<std::uint32_t, std::uint32_t>> criticalPairs(
    const std::vector<std::uint32_t>& leadingMonomials, unsigned variables);

}  // namespace groebner::modular
