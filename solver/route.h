#pragma once
// The route of a run: which computation gives its basis, chosen once from the
// shape of the input, the order and the options (chooseRoute), then carried
// out (computeBasis), with the fallbacks of a route that gives up in one table.
//
// The policy. Over Q the default engine computes the basis modulo random
// word-size primes by F4 (a seeded sequence, so that a run repeats), lifts the
// images by the Chinese remainder theorem and rational reconstruction, and
// proves the candidate exactly (on the homogenized system when the input is
// not homogeneous), unless the run is probabilistic. Under any order but
// grevlex it goes through the proven grevlex basis and a change of order
// (FGLM) modulo each prime, lifted and proven the same way (a lex basis in
// shape position as its rational parametrization, whose coefficients are far
// smaller); an ideal that is not zero-dimensional, or a quotient too large,
// falls back to F4 in the requested order. Inputs equal up to constant
// factors count once; one left is its own basis. Inputs that do not suit primes take an exact route, with
// no prime drawn and no proof needed: a single polynomial, monomials alone,
// pairwise coprime leading monomials, huge coefficients, too many variables
// for dense exponents go to the reference engine; degrees so high against
// the few terms that F4's matrices, as wide as the monomials of that degree,
// would dwarf the input go to the sugar completion, from a quarter of that
// width under an order that is not graded (the proof of a change of order
// costs far more on them). A lifting the proof keeps refusing, or exponents
// beyond F4's packed words, end in the reference engine. Over Z/p
// (--modulus) the default engine computes exactly modulo p by F4, by the
// route that suits the order (modular/modulus_route.h), except monomials
// alone (the reference engine) and inputs too wide for F4 (the sugar
// completion). The reference engine computes every basis itself.

#include <optional>
#include <string>
#include <vector>

#include "algebra/flat_basis.h"
#include "algebra/gmpint.h"
#include "algebra/orders.h"
#include "algebra/polynom.h"
#include "algebra/progress.h"
#include "algebra/statistics.h"
#include "solver/solver.h"

namespace groebner {

enum class Route {
    changeOfOrder,     // over Q: the proven grevlex basis, FGLM modulo primes, lifted, proven
    modular,           // over Q: F4 modulo primes in the order itself, lifted, proven
    sugar,             // over Q: the sugar completion
    reference,         // over Q: the reference engine
    f4Modulo,          // over Z/p: F4 by the order's route
    sugarModulo,       // over Z/p: the sugar completion
    referenceModulo,   // over Z/p: the reference engine
};

// A route and, for an exact route the shape decided, its reason (the
// `exact route` line of -v); null otherwise.
struct RouteChoice {
    Route route = Route::reference;
    const char* reason = nullptr;
};

// The route of the polynomials, under `order`, with the options.
RouteChoice chooseRoute(const std::vector<Polynom<GMPint>>& polynomials, const MonomLess& order,
                        const solver::Options& options);

// The reduced basis by the chosen route and, where it gives up, by its
// fallbacks. The polynomials are under `order`, and so is the basis.
std::vector<Polynom<GMPint>> computeBasis(const std::vector<Polynom<GMPint>>& polynomials,
                                          const MonomLess& order, unsigned variables,
                                          const solver::Options& options, Progress& progress,
                                          Statistics& statistics);

// The same basis flat, as the writer takes it: F4 over Z/p and the modular
// engine over Q build it straight from their arrays, without a node per term.
FlatBasis computeFlatBasis(const std::vector<Polynom<GMPint>>& polynomials,
                           const MonomLess& order, unsigned variables,
                           const solver::Options& options, Progress& progress,
                           Statistics& statistics);

}  // namespace groebner
