#pragma once
// Test helpers for the change of order: the reference engine's exact reduced
// basis taken mod p and made monic (for a prime dividing no leading
// coefficient), in the plain modular form, and a readable rendering of such
// bases for comparisons.

#include <gmp.h>

#include <flint/ulong_extras.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "algebra/gmpint.h"
#include "algebra/orders.h"
#include "algebra/polynom.h"
#include "f4/modular_polynomial.h"
#include "groebner/groebner.h"
#include "tests/algebra/test_support.h"

namespace groebner::fglm_test {

template <class Order>
constexpr f4::MonomialOrder modularOrder() {
    if constexpr (std::is_same_v<Order, lexC>)
        return f4::MonomialOrder::lex;
    else if constexpr (std::is_same_v<Order, grlexC>)
        return f4::MonomialOrder::grlex;
    else
        return f4::MonomialOrder::grevlex;
}

inline std::uint32_t residue(const GMPint& value, std::uint32_t prime) {
    std::ostringstream text;
    text << value;
    mpz_t z;
    mpz_init_set_str(z, text.str().c_str(), 10);
    const auto r = static_cast<std::uint32_t>(mpz_fdiv_ui(z, prime));
    mpz_clear(z);
    return r;
}

// The polynomials as text (x, y, z, w, vN; see tests/algebra/test_support.h).
template <class Order>
std::vector<Polynom<GMPint, Order>> parse(const std::vector<std::string_view>& texts) {
    std::vector<Polynom<GMPint, Order>> polynomials;
    for (std::string_view text : texts)
        polynomials.push_back(algebra_test::P<Order>(text));
    return polynomials;
}

// The reference engine's reduced basis of the polynomials under Order.
template <class Order>
std::vector<Polynom<GMPint, Order>> exactBasis(const std::vector<std::string_view>& texts) {
    Polynombasis<GMPint, Order> basis;
    for (const auto& p : parse<Order>(texts))
        basis.addPolynom(p);
    basis = basis.makeBasis();
    std::vector<Polynom<GMPint, Order>> result;
    for (unsigned position = 0; position < basis.getSize(); ++position)
        result.push_back(basis[position]);
    return result;
}

// The exact basis mod p, each element monic with terms descending. A prime
// that divides a leading coefficient fails the test that chose it.
template <class Order>
f4::ModularSystem reduceModulo(const std::vector<Polynom<GMPint, Order>>& basis,
                               unsigned variables, std::uint32_t prime) {
    f4::ModularSystem system;
    system.variables = variables;
    system.order = modularOrder<Order>();
    system.prime = prime;
    for (const auto& p : basis) {
        const std::uint32_t lead = residue(p.leadingCoef(), prime);
        EXPECT_NE(lead, 0u) << "the prime divides a leading coefficient";
        const std::uint64_t scale = lead == 0 ? 1 : n_invmod(lead, prime);
        f4::ModularPolynomial modular;
        const auto& terms = p.getTerms();
        for (auto term = terms.rbegin(); term != terms.rend(); ++term) {
            const std::uint32_t c = residue(term->second, prime);
            if (c == 0)
                continue;
            for (unsigned v = 0; v < variables; ++v) {
                const auto& exponents = term->first.getExponents();
                auto found = exponents.find(v);
                modular.exponents.push_back(found == exponents.end() ? 0 : found->second);
            }
            modular.coefficients.push_back(static_cast<std::uint32_t>(c * scale % prime));
        }
        system.polynomials.push_back(std::move(modular));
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
                text += "*" + algebra_test::variableName(v);
                if (e != 1)
                    text += "^" + std::to_string(e);
            }
        }
        text += "\n";
    }
    return text;
}

}  // namespace groebner::fglm_test
