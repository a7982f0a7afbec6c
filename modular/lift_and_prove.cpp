#include "modular/lift_and_prove.h"

#include <cstdint>
#include <utility>

#include "modular/modular_engine.h"

namespace groebner::modular {

namespace {

// Far more primes than any basis of moderate coefficients needs.
constexpr std::size_t maxPrimes = 4096;
// A candidate the proof refused means more primes; after this many refusals
// of stable candidates the route gives up.
constexpr int maxRefusals = 3;

}  // namespace

LiftOutcome liftAndProve(ImageSource& runner, LeadingMonomialVote& vote, bool probabilistic,
                         LiftedRoute& route, Progress& progress) {
    LiftOutcome outcome;
    std::size_t& primes = outcome.primes;
    std::size_t unusable = 0;  // primes whose image has not the lifted form
    int refusals = 0;
    // The refused candidate: its leading monomials, revision and primes.
    std::vector<std::uint32_t> refusedMonomials;
    std::optional<std::size_t> refusedRevision;
    std::size_t refusedAt = 0;
    bool freshNext = false;
    const auto giveUp = [&](const char* why) {
        outcome.gaveUp = why;
        return std::move(outcome);
    };
    for (;;) {
        if (primes == maxPrimes)
            return giveUp("more than 4096 primes needed");
        PrimeResult image = freshNext ? runner.fresh() : runner.next();
        freshNext = false;
        ++primes;
        if (image.basis.empty()) {
            ++unusable;
            continue;
        }
        vote.add(image.basis, image.prime);
        image = PrimeResult{};  // lifted: not to be held through a proof
        progress.milestone(liftingState(route.liftingPhase(), vote, primes));
        const RationalLift& lift = vote.leader();
        const bool refused =
            lift.revision() == refusedRevision && vote.leadingMonomials() == refusedMonomials;
        if (refused && primes > 2 * refusedAt + 2)
            return giveUp("more primes leave a refused candidate unchanged");
        if (!lift.stable() || refused)
            continue;
        route.candidateStands(primes, unusable, vote);
        // The lift is set aside while its candidate is checked; taken back
        // from the candidate if it is refused.
        std::vector<IntegerPolynomial> lifted = vote.takeLeaderCandidate();
        if (probabilistic) {
            // One prime beyond those lifted, which joins the lifting only
            // when it refutes; drawn again when its image has not the lifted
            // form.
            PrimeResult check = runner.checked();
            for (int retry = 0; check.basis.empty() && retry < maxRefusals; ++retry)
                check = runner.checked();
            if (auto basis = route.confirmed(lifted, check)) {
                outcome.basis = std::move(basis);
                return outcome;
            }
            vote.takeLeaderBack(lifted);
            route.checkRefused();
            if (!check.basis.empty()) {
                vote.add(check.basis, check.prime);
                ++primes;
            }
            continue;
        }
        // A candidate that passes needs no more primes: those under way stop
        // and give the proof their threads and memory, and so does F4's
        // trace (a few times the basis), which a refusal records again at
        // the next prime (after an S-polynomial's refusal it would be
        // recorded afresh anyway).
        runner.pause();
        runner.forgetRecorded();
        LiftedRoute::Proof proof =
            route.prove(lifted, liftingState(route.proofPhase(), vote, primes));
        if (proof.basis) {
            outcome.basis = std::move(proof.basis);
            return outcome;
        }
        vote.takeLeaderBack(lifted);
        route.refused(proof.refusal);
        freshNext = proof.sPolynomialFailed;
        refusedRevision = lift.revision();
        refusedMonomials = vote.leadingMonomials();
        refusedAt = primes;
        if (++refusals == maxRefusals)
            return giveUp("the proof refused every candidate");
    }
}

}  // namespace groebner::modular
