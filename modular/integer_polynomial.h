#pragma once
// The exact form of the modular engine: polynomials with integer coefficients
// in the same flat layout as f4::ModularPolynomial (term k is coefficients[k]
// times the monomial exponents[k * variables ...]), terms from the greatest
// monomial to the smallest, no zero coefficients.

#include <gmpxx.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "f4/modular_polynomial.h"

namespace groebner::modular {

struct IntegerPolynomial {
    std::vector<std::uint32_t> exponents;
    std::vector<mpz_class> coefficients;

    std::size_t termCount() const { return coefficients.size(); }
    bool isZero() const { return coefficients.empty(); }
};

struct IntegerSystem {
    unsigned variables = 0;
    f4::MonomialOrder order = f4::MonomialOrder::grevlex;
    std::vector<IntegerPolynomial> polynomials;
};

// Puts the terms in descending order and merges equal monomials.
void sortTerms(IntegerPolynomial& polynomial, unsigned variables, f4::MonomialOrder order);

// Divides by the content and makes the leading coefficient positive.
void makePrimitive(IntegerPolynomial& polynomial);

// Makes every polynomial primitive and keeps only the first of those equal
// up to a constant factor (the same ideal, fewer primes' worth of work); the
// others keep their order.
void removeScaledCopies(IntegerSystem& system);

// The system modulo a prime, or nothing when the prime divides a leading
// coefficient (the images would not have the same leading monomials). Terms
// whose coefficient vanishes modulo the prime are dropped.
std::optional<f4::ModularSystem> reduceModulo(const IntegerSystem& system, std::uint32_t prime);

// All terms of one total degree.
bool isHomogeneous(const IntegerPolynomial& polynomial, unsigned variables);
bool isHomogeneous(const IntegerSystem& system);

}  // namespace groebner::modular
