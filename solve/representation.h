#pragma once
// The exact univariate representation of the solutions that a reduced lex
// basis gives when it is in shape position, and the dimension of an ideal
// read from the leading monomials of one of its Gröbner bases.

#include <gmpxx.h>

#include <optional>
#include <vector>

#include "modular/integer_polynomial.h"

namespace groebner::solve {

// A univariate integer polynomial, coefficients from degree 0 up.
using Univariate = std::vector<mpz_class>;

// x = numerator(t) / denominator at a root t of the eliminant q, or
// numerator(t) / (denominator q'(t)) when `overDerivative` (a rational
// univariate representation, whose numerators are far smaller than those of
// x as a polynomial in t).
struct Coordinate {
    Univariate numerator;
    mpz_class denominator = 1;
    bool overDerivative = false;
};

// The solutions are the points (coordinates[0](t), ..., coordinates[n-1](t))
// for the distinct roots t of `eliminant`, distinct roots giving distinct
// points.
struct UnivariateRepresentation {
    Univariate eliminant;
    std::vector<Coordinate> coordinates;
};

// A reduced lex basis in `variables` variables (variable 0 the greatest, the
// terms of each element from the greatest monomial down) is in shape position
// when it is {q(t), c_i x_i - g_i(t) for every other variable x_i}, t the
// last variable. Then its zeros are exactly the points x_i = g_i(t)/c_i for
// the roots t of q, t itself among them unless `dropLast` (a variable added
// for the representation only). Nothing when the basis has another shape.
std::optional<UnivariateRepresentation> shapePosition(
    const std::vector<modular::IntegerPolynomial>& basis, unsigned variables, bool dropLast);

// The Krull dimension of the ideal of a Gröbner basis, from its leading
// monomials (the first term of each element): the size of the largest set of
// variables none of those monomials is made of alone. -1 for the unit ideal.
int dimension(const std::vector<modular::IntegerPolynomial>& basis, unsigned variables);

// The element of the basis that involves the last variable only (the
// generator of the elimination ideal in it under lex), if there is one.
std::optional<Univariate> lastVariableEliminant(
    const std::vector<modular::IntegerPolynomial>& basis, unsigned variables);

}  // namespace groebner::solve
