#include "modular/fglm_route.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

#include "f4/f4.h"
#include "f4/fglm.h"
#include "f4/fglm_staircase.h"
#include "modular/fglm_certificate.h"
#include "modular/leading_monomial_vote.h"
#include "modular/parallel.h"
#include "modular/prime_sequence.h"
#include "modular/rational_parametrization.h"

namespace groebner::modular {

namespace {

constexpr std::size_t maxPrimes = 4096;
constexpr int maxRefusals = 3;

void note(const ModularRun& run, const std::string& name, std::string words) {
    if (run.statistics)
        run.statistics->text(name, std::move(words));
}

void noteSeconds(const ModularRun& run, const std::string& name, double seconds) {
    if (run.statistics)
        run.statistics->seconds(name, seconds);
}

IntegerSystem inOrder(IntegerSystem system, f4::MonomialOrder order) {
    system.order = order;
    for (auto& polynomial : system.polynomials)
        sortTerms(polynomial, system.variables, order);
    return system;
}

// Whether the grevlex basis modulo the first usable prime leaves finitely many
// standard monomials: a cheap guess that spares a positive-dimensional ideal
// the proven grevlex basis. An unlucky prime only sends the run down the
// direct route, which is right for every ideal.
bool looksZeroDimensional(const IntegerSystem& grevlex, std::uint64_t seed) {
    PrimeSequence primes(seed);
    for (;;) {
        if (auto image = reduceModulo(grevlex, primes.next())) {
            const auto basis = f4::groebnerBasis(*image);
            f4::ModularSystem reduced{grevlex.variables, image->order, image->prime, basis};
            return f4::isZeroDimensional(grevlex.variables, f4::leadingMonomials(reduced));
        }
    }
}

// How the images are lifted, decided by the first prime (which the runner
// computes alone, on the caller's thread): whether the ideal is in shape
// position, and whether its lex basis is lifted as a rational
// parametrization (modular/rational_parametrization.h). -1: not yet known.
struct LiftedForm {
    std::atomic<int> shape{-1};
    std::atomic<int> parametrization{-1};
};

// B modulo one prime, monic, through FGLM to the target order. Shape
// position is a property of the ideal: when the first prime finds none, the
// other primes skip the attempt. Once the first prime is lifted as a
// parametrization, every prime must be: one whose f is not squarefree (p
// divides its discriminant) gives an empty list, which the lifting discards.
// The first prime alone reports its progress: the others run side by side on
// the workers.
PrimeBasis changeOfOrderPerPrime(f4::MonomialOrder target, std::shared_ptr<LiftedForm> form,
                                 Progress& progress) {
    return [target, form, &progress](const f4::ModularSystem& image) {
        const f4::ModularSystem monic = f4::monic(image);
        const int shape = form->shape.load();
        f4::OrderChange change = f4::changeOrder(monic, target, changeOfOrderLimit, shape != 0,
                                                 shape == -1 ? progress : noProgress());
        if (change.outcome != f4::OrderChangeOutcome::changed)
            throw std::logic_error("change of order: the grevlex image lost its finite quotient");
        int unknown = -1;
        form->shape.compare_exchange_strong(unknown, change.shapePosition ? 1 : 0);
        if (target == f4::MonomialOrder::lex && form->parametrization.load() != 0) {
            // Whichever way FGLM found the basis: the rewriting checks its form.
            const bool rewritten = toParametrization(change.basis, image.variables, image.prime);
            unknown = -1;
            form->parametrization.compare_exchange_strong(unknown, rewritten ? 1 : 0);
            if (!rewritten && form->parametrization.load() == 1)
                return std::vector<f4::ModularPolynomial>{};
        }
        return std::move(change.basis);
    };
}

// The lifted candidate as the basis it stands for: a parametrization turned
// into the lex basis over Q; nothing when it stands for none.
std::optional<std::vector<IntegerPolynomial>> basisOf(const std::vector<IntegerPolynomial>& lifted,
                                                      const LiftedForm& form, unsigned variables,
                                                      unsigned threads) {
    if (form.parametrization.load() != 1)
        return lifted;
    return fromParametrization(lifted, variables, threads);
}

// Lifts the FGLM images until a candidate stands after one more prime, and
// proves it against B; a refused candidate waits for more primes to change it.
std::optional<std::vector<IntegerPolynomial>> liftChangedBases(
    const IntegerSystem& grevlexBasis, const IntegerSystem& input, std::size_t dimension,
    const ModularRun& run) {
    const f4::MonomialOrder target = input.order;
    const unsigned variables = grevlexBasis.variables;
    const unsigned threads = threadCount(run.threads);
    Progress& progress = run.progress ? *run.progress : noProgress();
    auto form = std::make_shared<LiftedForm>();
    const PrimeBasis perPrime = changeOfOrderPerPrime(target, form, progress);
    const auto source = imageSource(run.farm, grevlexBasis, perPrime,
                                    ImageJob{ImageJob::Kind::changeOfOrder, target}, threads,
                                    run.seed);
    ImageSource& runner = *source;
    LeadingMonomialVote vote(variables, target);
    std::vector<std::uint32_t> refusedMonomials;
    std::optional<std::size_t> refusedRevision;
    int refusals = 0;
    std::size_t unusable = 0;  // primes whose image has not the lifted form
    double proofSeconds = 0;
    // Notes a refusal; true when the route gives up.
    const auto refuse = [&](const RationalLift& lift, std::string why) {
        note(run, "last refusal of a changed basis", std::move(why));
        refusedRevision = lift.revision();
        refusedMonomials = vote.leadingMonomials();
        return ++refusals == maxRefusals;
    };
    for (std::size_t primes = 1; primes <= maxPrimes; ++primes) {
        const PrimeResult image = runner.next();
        if (image.basis.empty()) {
            ++unusable;
            continue;
        }
        vote.add(image.basis, image.prime);
        progress.milestone(liftingState("change of order", vote, primes));
        const RationalLift& lift = vote.leader();
        if (!lift.stable() ||
            (lift.revision() == refusedRevision && vote.leadingMonomials() == refusedMonomials))
            continue;
        auto lifted = lift.integerBasis();
        if (run.statistics) {
            run.statistics->set("primes in the change of order", static_cast<std::int64_t>(primes));
            run.statistics->set("primes discarded in the change of order",
                                static_cast<std::int64_t>(vote.discarded() + unusable));
            run.statistics->text("changed basis lifted as",
                                 form->parametrization.load() == 1
                                     ? "rational parametrization"
                                     : "the basis itself");
        }
        if (run.probabilistic) {
            // One further prime, not used in the lifting, must agree.
            PrimeResult check = runner.fresh();
            for (int retry = 0; check.basis.empty() && retry < maxRefusals; ++retry)
                check = runner.fresh();  // a prime the parametrization does not suit
            if (run.statistics)
                run.statistics->count("check primes");
            if (agreesModulo(lifted, check.basis, check.prime, variables))
                if (auto candidate = basisOf(lifted, *form, variables, threads))
                    return candidate;
            if (run.statistics)
                run.statistics->count("changed bases refused by the check prime");
            if (!check.basis.empty())
                vote.add(check.basis, check.prime);
            continue;
        }
        const auto convertStart = std::chrono::steady_clock::now();
        auto candidate = basisOf(lifted, *form, variables, threads);
        if (form->parametrization.load() == 1)
            noteSeconds(run, "seconds turning the parametrization into the basis",
                        secondsSince(convertStart));
        if (!candidate) {
            if (refuse(lift, "the lifted parametrization's f' is not invertible modulo f"))
                break;
            continue;
        }
        const auto start = std::chrono::steady_clock::now();
        const CertificateReport proof = certifyChangeOfOrder(
            grevlexBasis.polynomials, input.polynomials, dimension, *candidate, variables, target,
            threads, progress, liftingState("proof of the change", vote, primes),
            form->parametrization.load() == 1 ? &lifted : nullptr);
        proofSeconds += secondsSince(start);
        noteSeconds(run, "seconds proving the changed basis", proofSeconds);
        if (proof.proven)
            return candidate;
        if (refuse(lift, proof.refusal))
            break;
    }
    note(run, "route", "grevlex then change of order gave up: direct");
    return std::nullopt;
}

}  // namespace

PrimeBasis changeOfOrderImages(f4::MonomialOrder target) {
    return changeOfOrderPerPrime(target, std::make_shared<LiftedForm>(), noProgress());
}

std::optional<std::vector<IntegerPolynomial>> changeOfOrderBasis(const IntegerSystem& system,
                                                                 const PrimeBasis& grevlexPrimes,
                                                                 const ModularRun& run) {
    if (system.order == f4::MonomialOrder::grevlex)
        return std::nullopt;
    const IntegerSystem grevlex = inOrder(system, f4::MonomialOrder::grevlex);
    if (!looksZeroDimensional(grevlex, run.seed)) {
        note(run, "route", "direct (the ideal is not zero-dimensional)");
        return std::nullopt;
    }
    auto start = std::chrono::steady_clock::now();
    auto basis = modularBasis(grevlex, grevlexPrimes, run);
    noteSeconds(run, "seconds for the grevlex basis", secondsSince(start));
    if (!basis)
        return std::nullopt;
    IntegerSystem grevlexBasis{system.variables, f4::MonomialOrder::grevlex, std::move(*basis)};
    std::vector<f4::Exponents> leading;
    for (const auto& element : grevlexBasis.polynomials)
        leading.emplace_back(element.exponents.begin(),
                             element.exponents.begin() + system.variables);
    const auto dimension = f4::countStandardMonomials(system.variables, leading, changeOfOrderLimit);
    if (!dimension) {
        note(run, "route", f4::isZeroDimensional(system.variables, leading)
                               ? "direct (the quotient is too large for a change of order)"
                               : "direct (the ideal is not zero-dimensional)");
        return std::nullopt;
    }
    note(run, "route", "grevlex, then change of order (FGLM)");
    if (run.statistics)
        run.statistics->set("dimension of the quotient (D)", static_cast<std::int64_t>(*dimension));
    start = std::chrono::steady_clock::now();
    auto result = liftChangedBases(grevlexBasis, system, *dimension, run);
    noteSeconds(run, "seconds changing order (lifting and proof)", secondsSince(start));
    return result;
}

}  // namespace groebner::modular
