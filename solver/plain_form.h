#pragma once
// The passage between the library's plain polynomials (exponent vectors and
// decimal coefficients, solver/solver.h) and the polynomials the engines and
// the text form work on.

#include <gmpxx.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "algebra/flat_basis.h"
#include "algebra/gmpint.h"
#include "algebra/monom.h"
#include "algebra/monomial_order.h"
#include "algebra/polynom.h"
#include "solver/solver.h"

namespace groebner::solver {

// A decimal coefficient read: numerator and denominator (1 for an integer).
struct Fraction {
    GMPint numerator;
    GMPint denominator;
};

// Where a term stands, counting from 0; its text, "polynomial 2, term 1"
// (counting from 1), is made only for an error.
struct TermPlace {
    std::size_t polynomial;
    std::size_t term;

    std::string text() const;
};

// Reads "-12", "3/4", "+5"; the denominator is positive. Throws InvalidInput
// naming the place for anything else, a zero denominator included.
Fraction readFraction(const std::string& text, TermPlace where);

// The monomial of a term's powers over `variables` variables; throws
// InvalidInput naming the place for a variable out of range or out of
// ascending order, or a total degree beyond the largest supported.
Monom monomialOf(const std::vector<Power>& powers, std::size_t variables, TermPlace where);

// The polynomial with integer coefficients that a plain one with fractions is
// a multiple of: multiplied by the least common multiple of its denominators,
// which leaves the ideal over Q as it is. With a modulus, a denominator that
// it divides is an error (it has no inverse there). The terms' variables are
// below `variables`. The multiplier goes to `multiplier` when one is given.
inline Polynom<GMPint> integerPolynomial(const Polynomial& plain, const MonomLess& order,
                                         std::size_t index, std::size_t variables,
                                         std::uint32_t modulus, GMPint* multiplier = nullptr) {
    std::vector<Fraction> coefficients;
    coefficients.reserve(plain.size());
    GMPint scale;
    scale = 1;
    for (std::size_t t = 0; t < plain.size(); ++t) {
        const TermPlace where{index, t};
        coefficients.push_back(readFraction(plain[t].coefficient, where));
        const GMPint& denominator = coefficients.back().denominator;
        if (modulus != 0 && denominator.residue(modulus) == 0) {
            std::string message = where.text() + ": the denominator ";
            appendDecimal(message, denominator);
            throw InvalidInput(message + " has no inverse modulo " + std::to_string(modulus));
        }
        if (denominator != 1L) {
            scale = scale / gcd(scale, denominator);
            scale *= denominator;
        }
    }
    Polynom<GMPint> polynomial(order);
    const bool fractions = scale != 1L;
    for (std::size_t t = 0; t < plain.size(); ++t) {
        Fraction& c = coefficients[t];
        if (fractions)
            c.numerator *= scale / c.denominator;
        polynomial.addTerm(monomialOf(plain[t].powers, variables, {index, t}), c.numerator);
    }
    if (multiplier != nullptr)
        *multiplier = scale;
    return polynomial;
}

// The polynomial with rational coefficients of a plain one.
inline Polynom<mpq_class> rationalPolynomial(const Polynomial& plain, const MonomLess& order,
                                             std::size_t index, std::size_t variables) {
    Polynom<mpq_class> polynomial(order);
    for (std::size_t t = 0; t < plain.size(); ++t) {
        const TermPlace where{index, t};
        const Fraction fraction = readFraction(plain[t].coefficient, where);
        mpq_class coefficient(mpz_class(fraction.numerator.get_mpz_t()),
                              mpz_class(fraction.denominator.get_mpz_t()));
        coefficient.canonicalize();
        polynomial.addTerm(monomialOf(plain[t].powers, variables, where), coefficient);
    }
    return polynomial;
}

// The plain form of a polynomial, terms from the greatest down; rational
// coefficients in lowest terms, as "n/d".
template <class Coefficient>
Polynomial plainPolynomial(const Polynom<Coefficient>& polynomial) {
    Polynomial plain;
    const auto& terms = polynomial.getTerms();
    plain.reserve(terms.size());
    for (auto term = terms.rbegin(); term != terms.rend(); ++term) {
        Term entry;
        const auto& exponents = term->first.getExponents();
        entry.powers.reserve(exponents.size());
        for (const auto& [variable, exponent] : exponents)
            if (exponent != 0)  // a monomial may hold a variable at exponent 0
                entry.powers.push_back({variable, exponent});
        if constexpr (std::is_same_v<Coefficient, mpq_class>)
            entry.coefficient = term->second.get_str();
        else
            appendDecimal(entry.coefficient, term->second);
        plain.push_back(std::move(entry));
    }
    return plain;
}

// The plain form of polynomial/denominator, coefficients in lowest terms.
inline Polynomial plainPolynomial(const Polynom<GMPint>& polynomial, const GMPint& denominator) {
    Polynomial plain = plainPolynomial(polynomial);
    if (denominator != 1L)
        for (auto& term : plain) {
            mpq_class coefficient(mpz_class(term.coefficient),
                                  mpz_class(denominator.get_mpz_t()));
            coefficient.canonicalize();
            term.coefficient = coefficient.get_str();
        }
    return plain;
}

// The plain forms of polynomials, as plainPolynomial.
template <class Coefficient>
std::vector<Polynomial> plainPolynomials(const std::vector<Polynom<Coefficient>>& polynomials) {
    std::vector<Polynomial> plain;
    plain.reserve(polynomials.size());
    for (const auto& polynomial : polynomials)
        plain.push_back(plainPolynomial(polynomial));
    return plain;
}

// Throws InvalidInput for a system or options that the library cannot take.
void checkOptions(const System& system, const Options& options);

// An operation whose own orders put variables before or after the system's
// (an elimination order, a new variable t) cannot hold the weights, which an
// order takes only first: it computes its ideal under the blocks alone
// (withoutWeights), and since the ideal does not depend on the order, the
// reduced basis under the weighted order is that of its basis
// (underWeights: the result as it stands when the system has no weights, or
// when cancelled).
System withoutWeights(System system);
Result underWeights(const System& system, Result computed, const Options& options);

// The system of the saturation by f: a new last variable u, a last block
// lex(1) for it, and 1 - u·f among the polynomials; its part free of u is the
// saturation. Throws InvalidInput for an f that names a variable outside the
// system.
System saturationSystem(const System& system, const Polynomial& f);

// The integer polynomials of plain ones (as integerPolynomial), and the
// plain ones of a system's integer basis, for the computations that take
// the engines' polynomials between calls of the library.
std::vector<Polynom<GMPint>> integerPolynomials(const std::vector<Polynomial>& plain,
                                                const MonomLess& order, std::size_t variables,
                                                std::uint32_t modulus);

// As reducedBasis, flat (algebra/flat_basis.h), for a client in this
// program that writes the basis through the text form: without the passage
// through decimal text and back. Nothing when cancelled; what it went
// without in `shortfall`.
std::optional<FlatBasis> reducedFlatBasis(const System& system, const Options& options,
                                          ThreadShortfall& shortfall);

// The engines' order of the system's polynomials: its blocks, with its
// weights first when it has them.
MonomLess orderOf(const System& system);

// The engines' order of the library's blocks (checked: none empty but in a
// system without variables), and the library's blocks of an engines' order
// over `variables` variables.
::groebner::MonomialOrder engineOrder(const MonomialOrder& blocks);
MonomialOrder libraryOrder(const ::groebner::MonomialOrder& order, std::size_t variables);

}  // namespace groebner::solver
