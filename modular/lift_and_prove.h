#pragma once
// The lifting loop of the modular engine's routes over Q (the basis in the
// order itself, and the basis changed from grevlex): the bases modulo the
// primes of a source are voted on and lifted until a candidate stands after
// one more prime; a probabilistic run accepts it once a check prime, computed
// so that no fault of a recorded trace reaches it, agrees; otherwise the
// primes under way pause and the candidate is proven. A refused candidate is
// taken back into its lift and waits for more primes to change it; after an
// S-polynomial refused it the next prime is computed afresh, since a trace
// recorded at an unlucky prime makes every replay agree on the same wrong
// basis. The loop gives up after too many primes, on a refused candidate that
// more primes leave as it is, or after three refusals.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "algebra/progress.h"
#include "modular/integer_polynomial.h"
#include "modular/leading_monomial_vote.h"
#include "modular/prime_runner.h"

namespace groebner::modular {

// What a route does with the candidates of its lifting.
class LiftedRoute {
public:
    virtual ~LiftedRoute() = default;

    // The phases of the status line while primes are lifted and while a
    // candidate is proven.
    virtual const char* liftingPhase() const = 0;
    virtual const char* proofPhase() const = 0;

    // A stable candidate stands after `primes` primes, `unusable` of them
    // without an image of the lifted form.
    virtual void candidateStands(std::size_t /*primes*/, std::size_t /*unusable*/,
                                 const LeadingMonomialVote& /*vote*/) {}

    // Under a probabilistic run: the basis the lifted candidate stands for
    // when it agrees with the check prime's image; nothing when it does not.
    // Only with a basis given may `lifted` have been taken (moved from); so
    // for prove.
    virtual std::optional<std::vector<IntegerPolynomial>> confirmed(
        std::vector<IntegerPolynomial>& lifted, const PrimeResult& check) = 0;
    virtual void checkRefused() = 0;

    struct Proof {
        std::optional<std::vector<IntegerPolynomial>> basis;  // when proven
        std::string refusal;
        bool sPolynomialFailed = false;
    };
    // The proof of the lifted candidate; `state` is what the status line
    // shows meanwhile.
    virtual Proof prove(std::vector<IntegerPolynomial>& lifted, const WorkState& state) = 0;
    virtual void refused(const std::string& /*why*/) {}
};

struct LiftOutcome {
    std::optional<std::vector<IntegerPolynomial>> basis;
    const char* gaveUp = nullptr;  // why there is no basis
    std::size_t primes = 0;        // taken from the source, check primes included
};

// Lifts the images of `runner` in `vote` by the route's check or proof.
LiftOutcome liftAndProve(ImageSource& runner, LeadingMonomialVote& vote, bool probabilistic,
                         LiftedRoute& route, Progress& progress);

}  // namespace groebner::modular
