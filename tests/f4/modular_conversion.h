#pragma once
// Between the reference engine's exact polynomials and the F4 engine's plain
// form over Z/p, for the tests.

#include <cstdint>
#include <vector>

#include "algebra/gmpint.h"
#include "tests/algebra/plain_orders.h"
#include "algebra/polynom.h"
#include "solver/modular_system.h"
#include "f4/modular_polynomial.h"

namespace groebner::f4_test {

using groebner::toModularSystem;

// The residue of an integer in 0 .. p-1.
inline std::uint32_t residue(const GMPint& value, std::uint32_t prime) {
    return static_cast<std::uint32_t>(value.residue(prime));
}

inline std::uint32_t inverse(std::uint32_t a, std::uint32_t prime) {
    std::uint64_t result = 1, base = a;
    for (std::uint32_t e = prime - 2; e != 0; e >>= 1) {
        if (e & 1)
            result = result * base % prime;
        base = base * base % prime;
    }
    return static_cast<std::uint32_t>(result);
}

// The polynomial over Z/p, greatest term first; monic when asked. Terms whose
// coefficient p divides vanish.
inline f4::ModularPolynomial toModular(const Polynom<GMPint>& p, unsigned variables,
                                std::uint32_t prime, bool monic) {
    f4::ModularPolynomial result;
    const auto& terms = p.getTerms();
    for (auto term = terms.rbegin(); term != terms.rend(); ++term) {
        const std::uint32_t c = residue(term->second, prime);
        if (c == 0)
            continue;
        result.coefficients.push_back(c);
        for (unsigned v = 0; v < variables; ++v) {
            const auto found = term->first.getExponents().find(v);
            result.exponents.push_back(found == term->first.getExponents().end() ? 0
                                                                                : found->second);
        }
    }
    if (monic && !result.isZero()) {
        const std::uint64_t scale = inverse(result.coefficients[0], prime);
        for (std::uint32_t& c : result.coefficients)
            c = static_cast<std::uint32_t>(c * scale % prime);
    }
    return result;
}

}  // namespace groebner::f4_test
