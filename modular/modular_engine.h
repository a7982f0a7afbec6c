#pragma once
// The modular engine: the reduced Gröbner basis over Q from bases modulo many
// primes, lifted by the Chinese remainder theorem and rational
// reconstruction, then proven exactly unless the caller accepts a probable
// answer. An inhomogeneous input is homogenized for the proof.

#include <optional>
#include <vector>

#include "algebra/progress.h"
#include "algebra/statistics.h"
#include "modular/integer_polynomial.h"
#include "modular/leading_monomial_vote.h"
#include "modular/prime_runner.h"

namespace groebner::modular {

struct ModularRun {
    unsigned threads = 1;        // 0: the machine's cores
    bool probabilistic = false;  // skip the proof
    Progress* progress = nullptr;
    Statistics* statistics = nullptr;
};

// The reduced basis of the ideal over Q, primitive, ascending by leading
// monomial; nothing when the exact engine is the better route (the reason is
// in the statistics). `system` has its terms sorted in its order.
std::optional<std::vector<IntegerPolynomial>> modularBasis(const IntegerSystem& system,
                                                           const PrimeBasis& primeBasis,
                                                           const ModularRun& run);

// What decides, before any conversion, whether the exact engine is the
// better route.
struct InputShape {
    std::size_t polynomials = 0;          // non-zero ones
    bool coprimeLeadingMonomials = false;  // pairwise: already a Gröbner basis
    std::size_t largestCoefficientBits = 0;
    std::size_t denseExponents = 0;  // used variables times terms
};

// What a status line shows while primes are lifted or a candidate proven:
// the phase, the primes done, the coefficients not yet lifted, the size of
// the candidate that the leading monomials of most primes give.
WorkState liftingState(const char* phase, const LeadingMonomialVote& vote, std::size_t primes);

// Inputs that need no primes at all or would need absurdly many: a single
// polynomial or pairwise coprime leading monomials (already a Gröbner basis,
// only interreduction is left), a huge coefficient, or so many used variables
// that dense exponent vectors would not fit. The reason, or nothing.
std::optional<const char*> exactRouteReason(const InputShape& shape);

}  // namespace groebner::modular
