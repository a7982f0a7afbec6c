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
#include "modular/lift_and_prove.h"
#include "modular/parallel.h"
#include "modular/prime_sequence.h"
#include "modular/rational_parametrization.h"

namespace groebner::modular {

namespace {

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

// The basis changed from grevlex: a lifted parametrization stands for the
// lex basis it gives; the candidate is checked against the FGLM image modulo
// the check prime, and proven against B.
class ChangedOrderRoute : public LiftedRoute {
public:
    ChangedOrderRoute(const IntegerSystem& grevlexBasis, const IntegerSystem& input,
                      std::size_t dimension, const LiftedForm& form, const ModularRun& run)
        : grevlexBasis_(grevlexBasis),
          input_(input),
          dimension_(dimension),
          form_(form),
          run_(run),
          threads_(threadCount(run.threads)),
          progress_(run.progress ? *run.progress : noProgress()) {}

    const char* liftingPhase() const override { return "change of order"; }
    const char* proofPhase() const override { return "proof of the change"; }

    void candidateStands(std::size_t primes, std::size_t unusable,
                         const LeadingMonomialVote& vote) override {
        if (!run_.statistics)
            return;
        run_.statistics->set("primes in the change of order", static_cast<std::int64_t>(primes));
        run_.statistics->set("primes discarded in the change of order",
                             static_cast<std::int64_t>(vote.discarded() + unusable));
        run_.statistics->text("changed basis lifted as", parametrization()
                                                             ? "rational parametrization"
                                                             : "the basis itself");
    }

    std::optional<std::vector<IntegerPolynomial>> confirmed(
        std::vector<IntegerPolynomial>& lifted, const PrimeResult& check) override {
        if (run_.statistics)
            run_.statistics->count("check primes");
        if (!agreesModulo(lifted, check.basis, check.prime, grevlexBasis_.variables))
            return std::nullopt;
        return basisOf(lifted);
    }
    void checkRefused() override {
        if (run_.statistics)
            run_.statistics->count("changed bases refused by the check prime");
    }

    Proof prove(std::vector<IntegerPolynomial>& lifted, const WorkState& state) override {
        const auto convertStart = std::chrono::steady_clock::now();
        auto candidate = basisOf(lifted);
        if (parametrization())
            noteSeconds(run_, "seconds turning the parametrization into the basis",
                        secondsSince(convertStart));
        if (!candidate)
            return {std::nullopt, "the lifted parametrization's f' is not invertible modulo f",
                    false};
        const auto start = std::chrono::steady_clock::now();
        const CertificateReport proof = certifyChangeOfOrder(
            grevlexBasis_.polynomials, input_.polynomials, dimension_, *candidate,
            grevlexBasis_.variables, input_.order, threads_, progress_, state,
            parametrization() ? &lifted : nullptr);
        proofSeconds_ += secondsSince(start);
        noteSeconds(run_, "seconds proving the changed basis", proofSeconds_);
        if (proof.proven)
            return {std::move(candidate), {}, false};
        return {std::nullopt, proof.refusal, proof.sPolynomialFailed};
    }
    void refused(const std::string& why) override {
        note(run_, "last refusal of a changed basis", why);
    }

private:
    bool parametrization() const { return form_.parametrization.load() == 1; }
    // The lifted candidate as the basis it stands for: a parametrization
    // turned into the lex basis over Q; nothing when it stands for none.
    std::optional<std::vector<IntegerPolynomial>> basisOf(
        const std::vector<IntegerPolynomial>& lifted) const {
        if (!parametrization())
            return lifted;
        return fromParametrization(lifted, grevlexBasis_.variables, threads_);
    }

    const IntegerSystem& grevlexBasis_;
    const IntegerSystem& input_;
    std::size_t dimension_;
    const LiftedForm& form_;
    const ModularRun& run_;
    unsigned threads_;
    Progress& progress_;
    double proofSeconds_ = 0;
};

// Lifts the FGLM images of B modulo the primes by the modular engine's loop.
std::optional<std::vector<IntegerPolynomial>> liftChangedBases(
    const IntegerSystem& grevlexBasis, const IntegerSystem& input, std::size_t dimension,
    const ModularRun& run) {
    const f4::MonomialOrder target = input.order;
    Progress& progress = run.progress ? *run.progress : noProgress();
    auto form = std::make_shared<LiftedForm>();
    const PrimeBasis perPrime = changeOfOrderPerPrime(target, form, progress);
    const auto source = imageSource(run.farm, grevlexBasis, perPrime,
                                    ImageJob{ImageJob::Kind::changeOfOrder, target},
                                    threadCount(run.threads), run.seed);
    LeadingMonomialVote vote(grevlexBasis.variables, target);
    ChangedOrderRoute route(grevlexBasis, input, dimension, *form, run);
    LiftOutcome outcome = liftAndProve(*source, vote, run.probabilistic, route, progress);
    if (!outcome.basis)
        note(run, "route", "grevlex then change of order gave up: direct");
    return std::move(outcome.basis);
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
    const std::vector<f4::Exponents> leading =
        f4::leadingMonomials(grevlexBasis.polynomials, system.variables);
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
