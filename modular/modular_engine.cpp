#include "modular/modular_engine.h"

#include <algorithm>
#include <chrono>

#include "modular/certificate.h"
#include "modular/flint_number.h"
#include "modular/homogenization.h"
#include "modular/leading_monomial_vote.h"
#include "modular/lift_and_prove.h"
#include "modular/monomial_order.h"
#include "modular/parallel.h"

namespace groebner::modular {

namespace {

// Input coefficients beyond this many bits make the exact route the cheaper.
constexpr std::size_t maxInputBits = 1 << 16;
// Exponent vectors of all input terms beyond this many entries.
constexpr std::size_t maxDenseExponents = std::size_t{1} << 26;
// F4's matrices may be this wide on any input; wider ones only when the input
// itself is large, at least 1/maxWidthPerTerm of the width.
constexpr std::uint64_t freeMatrixWidth = std::uint64_t{1} << 20;
constexpr std::uint64_t maxWidthPerTerm = std::uint64_t{1} << 16;

class Report {
public:
    explicit Report(const ModularRun& run) : run_(run) {}

    void progress(const char* phase, const LeadingMonomialVote& vote, std::size_t primes) {
        sink().milestone(liftingState(phase, vote, primes));
    }
    Progress& sink() const { return run_.progress ? *run_.progress : noProgress(); }
    template <class... Arguments>
    void count(Arguments&&... arguments) {
        if (run_.statistics)
            run_.statistics->count(std::forward<Arguments>(arguments)...);
    }
    void text(const std::string& name, std::string words) {
        if (run_.statistics)
            run_.statistics->text(name, std::move(words));
    }
    void seconds(const std::string& name, double time) {
        if (run_.statistics)
            run_.statistics->seconds(name, time);
    }

private:
    const ModularRun& run_;
};

// The check of run.probabilistic: one prime beyond those lifted, computed so
// that no fault of a recorded trace can reach it. Whether it confirms the
// candidate; one that refutes joins the vote.
template <class Confirms>
bool checkPrimeConfirms(ImageSource& runner, LeadingMonomialVote& vote, Report& report,
                        std::size_t& primes, Confirms&& confirms) {
    PrimeResult check = runner.checked();
    report.count("check primes");
    if (confirms(check))
        return true;
    report.count("candidates refused by the check prime");
    vote.add(check.basis, check.prime);
    ++primes;
    return false;
}

// Primes enough for the leading monomials of any input whose primes are not
// mostly unlucky.
constexpr std::size_t maxLeadingMonomialPrimes = 64;

}  // namespace

WorkState liftingState(const char* phase, const LeadingMonomialVote& vote, std::size_t primes) {
    WorkState state;
    state.phase = phase;
    state.primesDone = primes;
    state.unreconstructed = vote.empty() ? 0 : vote.leader().unreconstructed();
    state.basisSize = vote.empty() ? 0 : vote.leader().size();
    return state;
}

std::uint64_t matrixWidthEstimate(const InputShape& shape, bool homogenized) {
    // The monomials of degree d in m variables, C(d + m - 1, m - 1), as the
    // product of (d + k) / k for k = 1 .. m - 1, each partial product
    // C(d + k, k) an integer; saturated as soon as a product could overflow,
    // which is far beyond any width that F4 could hold.
    constexpr std::uint64_t saturated = ~std::uint64_t{0};
    const auto degree = static_cast<std::uint64_t>(std::max<std::int64_t>(shape.highestDegree, 0));
    const std::uint64_t variables = shape.usedVariables + (homogenized ? 1 : 0);
    std::uint64_t width = 1;
    for (std::uint64_t k = 1; k < variables; ++k) {
        if (degree + k > saturated / width)
            return saturated;
        width = width * (degree + k) / k;
    }
    return width;
}

bool tooWideForF4(const InputShape& shape, bool homogenized) {
    const std::uint64_t width = matrixWidthEstimate(shape, homogenized);
    return width > freeMatrixWidth && width / maxWidthPerTerm > shape.terms;
}

std::optional<const char*> exactRouteReason(const InputShape& shape, bool homogenized) {
    if (shape.polynomials <= 1)
        return "at most one polynomial: only interreduction is needed";
    if (shape.monomialsOnly)
        return "monomials only: already a Groebner basis";
    if (shape.coprimeLeadingMonomials)
        return "pairwise coprime leading monomials: already a Groebner basis";
    if (tooWideForF4(shape, homogenized))
        return tooWideForF4Reason;
    if (shape.largestCoefficientBits > maxInputBits)
        return "input coefficients too large for primes";
    if (shape.denseExponents > maxDenseExponents)
        return "too many variables for dense exponent vectors";
    return std::nullopt;
}

namespace {

// The basis in the system's own order: checked against the basis modulo the
// check prime, proven on the prepared (homogenized) system.
class OwnOrderRoute : public LiftedRoute {
public:
    OwnOrderRoute(const IntegerSystem& prepared, unsigned threads, const ModularRun& run,
                  Report& report, const LeadingMonomialVote& vote)
        : prepared_(prepared), threads_(threads), run_(run), report_(report), vote_(vote) {}

    const char* liftingPhase() const override { return "lifting"; }
    const char* proofPhase() const override { return "proof"; }

    std::optional<std::vector<IntegerPolynomial>> confirmed(
        std::vector<IntegerPolynomial>& lifted, const PrimeResult& check) override {
        report_.count("check primes");
        if (!agreesModulo(lifted, check.basis, check.prime, prepared_.variables))
            return std::nullopt;
        return std::move(lifted);
    }
    void checkRefused() override { report_.count("candidates refused by the check prime"); }

    Proof prove(std::vector<IntegerPolynomial>& lifted, const WorkState& state) override {
        const auto start = std::chrono::steady_clock::now();
        const CertificateReport proof = certify(prepared_, lifted, vote_.leadingMonomials(),
                                                threads_, report_.sink(), state, run_.farm);
        proofSeconds += secondsSince(start);
        report_.count("S-pairs in the proof", static_cast<std::int64_t>(proof.pairs));
        report_.count("S-pairs reduced in the proof",
                      static_cast<std::int64_t>(proof.pairsReduced));
        if (proof.proven)
            return {std::move(lifted), {}, false};
        return {std::nullopt, proof.refusal, proof.sPolynomialFailed};
    }
    void refused(const std::string& why) override {
        report_.count("candidates refused");
        report_.text("last refusal", why);
    }

    double proofSeconds = 0;

private:
    const IntegerSystem& prepared_;
    unsigned threads_;
    const ModularRun& run_;
    Report& report_;
    const LeadingMonomialVote& vote_;
};

}  // namespace

std::optional<std::vector<IntegerPolynomial>> modularBasis(const IntegerSystem& system,
                                                           const PrimeBasis& primeBasis,
                                                           const ModularRun& run) {
    Report report(run);
    const unsigned threads = threadCount(run.threads);
    // Homogenized for the proof; and always for an order that is not graded
    // (lex, block orders), where F4 on the homogenized system (degree first)
    // is much cheaper than the order directly.
    const bool homogenized = (!run.probabilistic || !system.order.isGraded()) &&
                             !isHomogeneous(system);
    const IntegerSystem prepared = homogenized ? homogenize(system) : system;
    report.text("modular engine", homogenized ? "homogenized for the proof" : "direct");

    const auto start = std::chrono::steady_clock::now();
    const auto source = imageSource(run.farm, prepared, primeBasis, ImageJob{}, threads, run.seed);
    ImageSource& runner = *source;
    LeadingMonomialVote vote(prepared.variables, prepared.order, isHomogeneous(prepared));
    OwnOrderRoute route(prepared, threads, run, report, vote);
    LiftOutcome outcome = liftAndProve(runner, vote, run.probabilistic, route, report.sink());
    if (!outcome.basis) {
        report.text("exact route", outcome.gaveUp);
        return std::nullopt;
    }
    report.count("primes used", static_cast<std::int64_t>(vote.leader().primes()));
    report.count("primes discarded as unlucky", static_cast<std::int64_t>(vote.discarded()));
    report.count("primes skipped (divide a leading coefficient)",
                 static_cast<std::int64_t>(runner.skipped()));
    report.text("proof", run.probabilistic
                             ? "skipped (--probabilistic): probable, confirmed by one more prime"
                             : "proven exactly");
    report.seconds("seconds in the proof", route.proofSeconds);
    // Nothing of the lifting is needed any more: the primes still under way
    // stop, and the residues and fractions go before the basis is
    // dehomogenized and handed on.
    runner.stop();
    vote = LeadingMonomialVote(prepared.variables, prepared.order);
    releaseCachedIntegers();
    std::optional<std::vector<IntegerPolynomial>> result = std::move(outcome.basis);
    if (homogenized)
        result = dehomogenize(std::move(*result), system.variables, system.order, threads);
    report.seconds("seconds in the modular engine", secondsSince(start));
    return result;
}

std::optional<std::vector<std::uint32_t>> probableLeadingMonomials(const IntegerSystem& system,
                                                                   const PrimeBasis& primeBasis,
                                                                   const ModularRun& run) {
    Report report(run);
    const auto source =
        imageSource(run.farm, system, primeBasis, ImageJob{}, threadCount(run.threads), run.seed);
    ImageSource& runner = *source;
    LeadingMonomialVote vote(system.variables, system.order, isHomogeneous(system));
    // The leading monomials a check prime refuted are not checked again.
    std::vector<std::vector<std::uint32_t>> refuted;
    std::size_t primes = 0;
    std::optional<std::vector<std::uint32_t>> result;
    while (!result && primes < maxLeadingMonomialPrimes) {
        {
            const PrimeResult image = runner.next();
            vote.add(image.basis, image.prime);
        }
        ++primes;
        if (std::find(refuted.begin(), refuted.end(), vote.leadingMonomials()) != refuted.end())
            continue;
        const std::vector<std::uint32_t> candidate = vote.leadingMonomials();
        if (checkPrimeConfirms(runner, vote, report, primes, [&](const PrimeResult& check) {
                return f4::leadingExponents(check.basis, system.variables) == candidate;
            })) {
            result = candidate;
            ++primes;
        } else {
            refuted.push_back(candidate);
        }
    }
    report.count("primes", static_cast<std::int64_t>(primes));
    report.count("primes discarded as unlucky", static_cast<std::int64_t>(vote.discarded()));
    report.count("primes skipped (divide a leading coefficient)",
                 static_cast<std::int64_t>(runner.skipped()));
    return result;
}

}  // namespace groebner::modular
