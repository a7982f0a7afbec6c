#pragma once
// The route of lex and grlex requests on zero-dimensional ideals: the proven
// reduced grevlex basis B by the modular engine first, then, modulo each
// prime, B's image changed to the requested order by FGLM; those bases are
// lifted to Q and the candidate is proven against B.

#include <cstddef>
#include <optional>
#include <vector>

#include "modular/integer_polynomial.h"
#include "modular/modular_engine.h"
#include "modular/prime_runner.h"

namespace groebner::modular {

// The largest quotient a change of order takes on: FGLM keeps dense D x D
// matrices of residues, one per variable, and D x D rows of its echelon.
inline constexpr std::size_t changeOfOrderLimit = 6000;

// What the route computes modulo each prime, given the system of a reduced
// grevlex basis: its image changed to `target`, in the form the first call
// decides (the lex basis or its rational parametrization). For another
// process that computes the same images.
PrimeBasis changeOfOrderImages(f4::MonomialOrder target);

// The reduced basis of the ideal under system.order (any but grevlex),
// primitive, ascending by leading monomial. Nothing when the direct route
// should run instead: a grevlex request, an ideal that is not zero-dimensional,
// a quotient too large for dense linear algebra, or a grevlex basis or lift
// the modular engine gave up on; the statistics say which. `grevlexPrimes`
// computes bases modulo primes for the grevlex system (and for nothing else,
// so that a trace it records fits every later call).
std::optional<std::vector<IntegerPolynomial>> changeOfOrderBasis(const IntegerSystem& system,
                                                                 const PrimeBasis& grevlexPrimes,
                                                                 const ModularRun& run);

}  // namespace groebner::modular
