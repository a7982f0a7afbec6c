#pragma once
// The solutions of a zero-dimensional system over Q, certified: an exact
// univariate representation, then the roots isolated and the coordinates
// refined in ball arithmetic until every printed digit is certain. The
// representation is a rational univariate one, computed modulo primes from
// the reduced grevlex basis (the caller's engine computes and proves it) and
// proven; for an ideal that is not radical, that of its radical. Only a
// quotient too large for the dense multiplication takes reduced lex bases.

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "modular/fglm_route.h"
#include "modular/integer_polynomial.h"
#include "modular/modular_engine.h"
#include "modular/univariate_representation.h"
#include "solve/certified_roots.h"

namespace groebner::solve {

// The reduced lex basis (variable 0 the greatest; elements primitive, terms
// from the greatest monomial down) of the ideal of the polynomials in the
// given number of variables.
using LexBasis = std::function<std::vector<modular::IntegerPolynomial>(
    const std::vector<modular::IntegerPolynomial>& polynomials, unsigned variables)>;

// The reduced grevlex basis, in the same form.
using GrevlexBasis = LexBasis;

struct Bases {
    GrevlexBasis grevlex;
    LexBasis lex;
};

struct SolveRequest {
    unsigned digits = 15;
    bool complex = false;  // all complex solutions, not only the real ones
    std::vector<std::string> names;  // of the variables, for the description
    // The primes of the univariate representation: threads, seed, whether a
    // check prime replaces the proof, and where progress and figures go.
    modular::ModularRun run;
    // The proven rational univariate representation alone, no points.
    bool representationOnly = false;
};

struct Solutions {
    CertifiedSolutions certified;
    std::string representation;  // which exact representation served, in words
    // With representationOnly: the representation, and no points.
    std::optional<modular::RationalUnivariateRepresentation> rational;
};

// A system whose quotient is too large for the dense multiplication that a
// rational univariate representation is computed with, asked for one.
class NoRepresentation : public std::runtime_error {
public:
    NoRepresentation()
        : std::runtime_error("the system has too many solutions (a quotient of dimension above " +
                             std::to_string(modular::changeOfOrderLimit) +
                             ") for a rational univariate representation") {}
};

// A system whose solutions are not finitely many.
class InfinitelyManySolutions : public std::runtime_error {
public:
    explicit InfinitelyManySolutions(int dimension)
        : std::runtime_error("the system has infinitely many solutions (dimension " +
                             std::to_string(dimension) + ")") {}
};

// The solutions of the polynomials (exponent vectors of `variables` entries,
// in the variables' declared order); throws InfinitelyManySolutions.
Solutions solve(const std::vector<modular::IntegerPolynomial>& polynomials, unsigned variables,
                const Bases& bases, const SolveRequest& request);

}  // namespace groebner::solve
