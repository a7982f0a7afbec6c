#pragma once
// The radical of a zero-dimensional ideal over Q from its modular radical
// (modular/radical_parts.h) and the proven rational univariate
// representation of its distinct solutions, with no elimination: what
// --radical and --components take when it serves.

#include <optional>
#include <vector>

#include "solver/solver.h"
#include "solver/univariate_form.h"

namespace groebner::solver {

struct RadicalFromPrimes {
    bool cancelled = false;  // then nothing else is set
    // The reduced basis of the radical under the system's order (proven
    // unless the run is probabilistic).
    std::vector<Polynomial> basis;
    // A form t = sum form[v] x_v and its minimal polynomial modulo the
    // radical, squarefree, of degree the number of distinct solutions
    // (integer coefficients from degree 0 up).
    std::vector<long> form;
    Coefficients minimalPolynomial;
};

// For a system over Q without weights. Nothing when the route does not
// serve: a modulus, an ideal that is not zero-dimensional or is the unit
// ideal, a quotient too large for the dense multiplication, or a
// representation or count that does not come out (the caller then takes the
// elimination route).
std::optional<RadicalFromPrimes> radicalFromPrimes(const System& system, const Options& options);

// The radical by one elimination per variable (Seidenberg's lemma,
// solver/radical.cpp), for a system without weights: what radical() does
// when the route above does not serve; the tests compare the two.
Result radicalByElimination(const System& system, const Options& options);

}  // namespace groebner::solver
