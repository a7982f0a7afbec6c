#pragma once
// Monomials as plain exponent vectors for the change of order: comparison under
// each order, and the staircase of a monomial ideal, the standard monomials
// that none of its generators divides (a basis of the quotient ring when the
// generators are the leading monomials of a Gröbner basis).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

#include "f4/modular_polynomial.h"

namespace groebner::f4 {

// One monomial: entry v is the exponent of variable v.
using Exponents = std::vector<std::uint32_t>;

// Does every variable have a pure power among the generators? Exactly then
// finitely many monomials are standard.
bool isZeroDimensional(unsigned variables, const std::vector<Exponents>& generators);

// The standard monomials of the generators, flat (`variables` exponents each),
// in no particular order. std::nullopt when there are infinitely many or more
// than `limit`.
std::optional<std::vector<std::uint32_t>> standardMonomials(
    unsigned variables, const std::vector<Exponents>& generators, std::size_t limit);

// How many monomials are standard: std::nullopt when infinitely many or more
// than `limit`. For a Gröbner basis's leading monomials this is the dimension
// of the quotient ring, under whichever order the basis is.
std::optional<std::size_t> countStandardMonomials(unsigned variables,
                                                  const std::vector<Exponents>& generators,
                                                  std::size_t limit = SIZE_MAX);

// The leading monomials of a system's polynomials (their first terms).
template <class Polynomial>
std::vector<Exponents> leadingMonomials(const std::vector<Polynomial>& polynomials,
                                        unsigned variables) {
    std::vector<Exponents> leading;
    leading.reserve(polynomials.size());
    for (const Polynomial& p : polynomials) {
        if (p.coefficients.empty())
            throw std::invalid_argument("a zero polynomial has no leading monomial");
        leading.emplace_back(p.exponents.begin(), p.exponents.begin() + variables);
    }
    return leading;
}
inline std::vector<Exponents> leadingMonomials(const ModularSystem& system) {
    return leadingMonomials(system.polynomials, system.variables);
}

}  // namespace groebner::f4
