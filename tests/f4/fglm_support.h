#pragma once
// Test helpers for the change of order: the reference engine's exact reduced
// basis taken mod p and made monic (for a prime dividing no leading
// coefficient), and a readable rendering of such bases for comparisons.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "algebra/gmpint.h"
#include "algebra/orders.h"
#include "algebra/polynom.h"
#include "f4/modular_polynomial.h"
#include "groebner/reference_basis.h"
#include "solver/exact_form.h"
#include "modular_conversion.h"
#include "tests/algebra/test_support.h"

namespace groebner::fglm_test {

template <class Order>
f4::MonomialOrder modularOrder() {
    return Order().monomialOrder();
}

// The polynomials as text (x, y, z, w, vN; see tests/algebra/test_support.h).
template <class Order>
std::vector<Polynom<GMPint>> parse(const std::vector<std::string_view>& texts) {
    std::vector<Polynom<GMPint>> polynomials;
    for (std::string_view text : texts)
        polynomials.push_back(algebra_test::P<Order>(text));
    return polynomials;
}

// The reference engine's reduced basis of the polynomials under Order.
template <class Order>
std::vector<Polynom<GMPint>> exactBasis(const std::vector<std::string_view>& texts) {
    Statistics ignored;
    return referenceBasis(parse<Order>(texts), noProgress(), ignored);
}

// The exact basis mod p, each element monic with terms descending. A prime
// that divides a leading coefficient fails the test that chose it.
template <class Order>
f4::ModularSystem reduceModulo(const std::vector<Polynom<GMPint>>& basis,
                               unsigned variables, std::uint32_t prime) {
    f4::ModularSystem system{variables, modularOrder<Order>(), prime, {}};
    for (const auto& p : basis) {
        EXPECT_NE(f4_test::residue(p.leadingCoef(), prime), 0u)
            << "the prime divides a leading coefficient";
        system.polynomials.push_back(f4_test::toModular(p, variables, prime, true));
    }
    return system;
}

// One element per line, terms as written: 3*x^2*y + 1.
inline std::string show(const std::vector<f4::ModularPolynomial>& basis, unsigned variables) {
    std::string text;
    for (const auto& p : basis) {
        for (std::size_t term = 0; term < p.termCount(); ++term) {
            if (term)
                text += " + ";
            text += std::to_string(p.coefficients[term]);
            for (unsigned v = 0; v < variables; ++v) {
                const std::uint32_t e = p.exponents[term * variables + v];
                if (e == 0)
                    continue;
                text += '*';
                text += algebra_test::variableName(v);
                if (e != 1) {
                    text += '^';
                    text += std::to_string(e);
                }
            }
        }
        text += "\n";
    }
    return text;
}

}  // namespace groebner::fglm_test
