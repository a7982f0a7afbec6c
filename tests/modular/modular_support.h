#pragma once
// Test helpers for the modular engine: systems written as text, the reference
// engine's exact basis of any system in the exact form (also under the
// homogenized grlex order, which the reference engine gets from a comparator
// defined here), and a stand-in for F4 that reduces such an exact basis
// modulo each prime.

#include <gtest/gtest.h>

#include <flint/ulong_extras.h>

#include <numeric>
#include <string>
#include <vector>

#include "groebner/reference_basis.h"
#include "solver/exact_form.h"
#include "modular/integer_polynomial.h"
#include "modular/prime_runner.h"
#include "tests/algebra/test_support.h"

namespace groebner::modular_test {

using modular::IntegerPolynomial;
using modular::IntegerSystem;

inline std::vector<std::uint32_t> allVariables(unsigned variables) {
    std::vector<std::uint32_t> all(variables);
    std::iota(all.begin(), all.end(), 0u);
    return all;
}

// Polynomials in x, y, z, w (see tests/algebra/test_support.h) over all
// `variables` of the system, used or not.
template <class Order>
IntegerSystem system(unsigned variables, const std::vector<std::string>& texts) {
    const Order order;
    std::vector<Polynom<GMPint>> polynomials;
    for (const auto& text : texts)
        polynomials.push_back(algebra_test::P(text, order));
    return toExactForm(polynomials, order.monomialOrder(), allVariables(variables)).system;
}

// The reduced basis over Q by the reference engine, in the system's order.
inline std::vector<IntegerPolynomial> referenceBasisOf(const IntegerSystem& system) {
    const MonomLess order(system.order);
    std::vector<Polynom<GMPint>> polynomials =
        fromExactForm(system.polynomials, order, allVariables(system.variables));
    Statistics ignored;
    auto basis = referenceBasis(polynomials, noProgress(), ignored);
    for (auto& element : basis)
        element.reduce();
    return toExactForm(basis, system.order, allVariables(system.variables)).system.polynomials;
}

// A basis over Q modulo p, made monic; the prime must not divide a leading
// coefficient.
inline std::vector<f4::ModularPolynomial> imageModulo(const std::vector<IntegerPolynomial>& basis,
                                                      std::uint32_t prime) {
    std::vector<f4::ModularPolynomial> image;
    for (const auto& element : basis) {
        f4::ModularPolynomial reduced;
        const unsigned variables = static_cast<unsigned>(element.exponents.size() /
                                                         std::max<std::size_t>(1, element.termCount()));
        const ulong inverse =
            n_invmod(mpz_fdiv_ui(element.coefficients.front().get_mpz_t(), prime), prime);
        for (std::size_t term = 0; term < element.termCount(); ++term) {
            const ulong residue = mpz_fdiv_ui(element.coefficients[term].get_mpz_t(), prime);
            if (residue == 0)
                continue;
            reduced.coefficients.push_back(
                static_cast<std::uint32_t>(n_mulmod2(residue, inverse, prime)));
            const auto first = element.exponents.begin() + term * variables;
            reduced.exponents.insert(reduced.exponents.end(), first, first + variables);
        }
        image.push_back(std::move(reduced));
    }
    return image;
}

// Stands in for F4 on inputs whose coefficients lie below p/2 in magnitude:
// the image handed over is lifted back to the integers, and the reference
// engine's basis of that is reduced modulo the prime. Safe on any thread.
inline modular::PrimeBasis standIn() {
    return [](const f4::ModularSystem& image) {
        IntegerSystem lifted;
        lifted.variables = image.variables;
        lifted.order = image.order;
        for (const auto& polynomial : image.polynomials) {
            IntegerPolynomial integer;
            integer.exponents = polynomial.exponents;
            for (std::uint32_t residue : polynomial.coefficients)
                integer.coefficients.emplace_back(
                    residue > image.prime / 2 ? static_cast<long>(residue) - image.prime
                                              : static_cast<long>(residue));
            lifted.polynomials.push_back(std::move(integer));
        }
        return imageModulo(referenceBasisOf(lifted), image.prime);
    };
}

inline std::string show(const std::vector<IntegerPolynomial>& basis, unsigned variables) {
    std::string text;
    for (const auto& element : basis) {
        for (std::size_t term = 0; term < element.termCount(); ++term) {
            text += (term ? " + " : "") + element.coefficients[term].get_str() + "*[";
            for (unsigned v = 0; v < variables; ++v)
                text += (v ? "," : "") + std::to_string(element.exponents[term * variables + v]);
            text += "]";
        }
        text += "\n";
    }
    return text;
}

}  // namespace groebner::modular_test
