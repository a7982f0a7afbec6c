#pragma once
// The modular engine: the reduced Gröbner basis over Q from bases modulo many
// primes, lifted by the Chinese remainder theorem and rational
// reconstruction, then proven exactly unless the caller accepts a probable
// answer. An inhomogeneous input is homogenized for the proof.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "algebra/progress.h"
#include "algebra/statistics.h"
#include "modular/farm.h"
#include "modular/integer_polynomial.h"
#include "modular/leading_monomial_vote.h"
#include "modular/prime_runner.h"

namespace groebner::modular {

struct ModularRun {
    unsigned threads = 1;        // 0: the machine's cores
    bool probabilistic = false;  // no proof: one extra prime checks the candidate
    std::uint64_t seed = 0;      // of the random primes
    // Of the sequence's primes, how many the univariate representation and
    // the radical pass over before their first: a restart after an unlucky
    // first prime (solve/solve.cpp) begins further on.
    std::size_t primesPassedOver = 0;
    Progress* progress = nullptr;
    Statistics* statistics = nullptr;
    Farm* farm = nullptr;  // where the primes and the proof run; null: the threads
};

// The reduced basis of the ideal over Q, primitive, ascending by leading
// monomial; nothing when the exact engine is the better route (the reason is
// in the statistics). `system` has its terms sorted in its order. With
// run.probabilistic a candidate is accepted once it agrees with the basis
// modulo one further prime, computed afresh and not used in the lifting.
std::optional<std::vector<IntegerPolynomial>> modularBasis(const IntegerSystem& system,
                                                           const PrimeBasis& primeBasis,
                                                           const ModularRun& run);

// The leading monomials of the reduced basis over Q, probably, for what needs
// nothing else (the invariants of the quotient): the primes come through the
// runner and the vote of modularBasis, and the check prime of
// run.probabilistic (PrimeRunner::checked, which no fault of a recorded trace
// reaches) must show the leading monomials of the leading group; one that
// shows others joins the vote instead, and a refuted candidate is not
// checked again. One exponent vector after the other; nothing when no
// candidate passed within a bound on the primes (the caller proves instead).
std::optional<std::vector<std::uint32_t>> probableLeadingMonomials(const IntegerSystem& system,
                                                                   const PrimeBasis& primeBasis,
                                                                   const ModularRun& run);

// What decides, before any conversion, whether the exact engine is the
// better route.
struct InputShape {
    std::size_t polynomials = 0;          // non-zero ones
    bool coprimeLeadingMonomials = false;  // pairwise: already a Gröbner basis
    bool monomialsOnly = false;            // every polynomial a single term
    bool homogeneous = true;               // every polynomial's terms of one degree
    std::size_t largestCoefficientBits = 0;
    std::size_t denseExponents = 0;  // used variables times terms
    std::size_t terms = 0;
    std::size_t usedVariables = 0;
    std::int64_t highestDegree = 0;  // the largest total degree of a term
};

// How wide one of F4's matrices can grow on such an input: the monomials of
// the highest input degree d, which symbolic preprocessing reaches once it
// reduces by the input, in the n used variables and the homogenizing one when
// the run homogenizes: C(d + n, n), else C(d + n - 1, n - 1). Saturated at the
// largest std::uint64_t.
std::uint64_t matrixWidthEstimate(const InputShape& shape, bool homogenized);

// Whether that width passes 2^20 columns and 2^16 times the input's terms:
// F4's matrices would dwarf the input, where the reference engine's
// reductions stay as sparse as it (binomials of degree 10^7).
bool tooWideForF4(const InputShape& shape, bool homogenized);
inline constexpr const char* tooWideForF4Reason =
    "degrees too high for F4's matrices against the few terms";

// What a status line shows while primes are lifted or a candidate proven:
// the phase, the primes done, the coefficients not yet lifted, the size of
// the candidate that the leading monomials of most primes give.
WorkState liftingState(const char* phase, const LeadingMonomialVote& vote, std::size_t primes);

// Inputs that need no primes at all or would need absurdly many: a single
// polynomial, monomials alone or pairwise coprime leading monomials (already a
// Gröbner basis, only interreduction is left), a huge coefficient, so many
// used variables that dense exponent vectors would not fit, or degrees so
// high against the few terms that F4's matrices would dwarf the input
// (tooWideForF4); `homogenized` says whether F4 would run on the homogenized
// system (for the proof, or for an order that is not graded). The reason, or
// nothing.
std::optional<const char*> exactRouteReason(const InputShape& shape, bool homogenized);

}  // namespace groebner::modular
