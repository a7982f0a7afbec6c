#include "modular/certificate.h"

#include <algorithm>
#include <memory>

#include "modular/critical_pairs.h"
#include "modular/exact_reducer.h"
#include "modular/flint_ring.h"
#include "modular/monomial_order.h"
#include "modular/parallel.h"

namespace groebner::modular {

namespace {

// One worker's scratch space for the S-polynomials of the candidate and
// their reductions by it.
class Reducer {
public:
    // `degrees`: of each element, all of whose terms have that degree.
    Reducer(const FlintRing& ring, const std::vector<FlintPolynomial>& basis,
            const std::vector<std::uint64_t>& degrees)
        : ring_(ring), basis_(basis), division_(ring, basis, degrees), left_(ring),
          right_(ring), term_(ring) {}

    bool reducesToZero(const fmpz_mpoly_t polynomial, std::uint64_t degree) {
        return division_.reducesToZero(polynomial, degree);
    }

    // S(f, g) = LC(g)·(l/LM(f))·f − LC(f)·(l/LM(g))·g with l = lcm(LM(f), LM(g)).
    // The multipliers are computed in the engine's variables and then mapped:
    // FLINT's image of an lcm is not the lcm of the images.
    bool sPolynomialReducesToZero(std::size_t i, std::size_t j,
                                  const std::vector<std::uint32_t>& leading) {
        const unsigned n = ring_.variables();
        const std::uint32_t* a = leading.data() + i * n;
        const std::uint32_t* b = leading.data() + j * n;
        std::vector<std::uint32_t> shiftF(n), shiftG(n);
        std::uint64_t lcmDegree = 0;
        for (unsigned v = 0; v < n; ++v) {
            const std::uint32_t lcm = std::max(a[v], b[v]);
            shiftF[v] = lcm - a[v];
            shiftG[v] = lcm - b[v];
            lcmDegree += lcm;
        }
        const fmpz_mpoly_struct* f = basis_[i].get();
        const fmpz_mpoly_struct* g = basis_[j].get();
        scaledShift(left_.get(), f, g->coeffs, shiftF.data());
        scaledShift(right_.get(), g, f->coeffs, shiftG.data());
        fmpz_mpoly_sub(left_.get(), left_.get(), right_.get(), ring_.context());
        return reducesToZero(left_.get(), lcmDegree);
    }

private:
    void scaledShift(fmpz_mpoly_t result, const fmpz_mpoly_t polynomial, const fmpz_t factor,
                     const std::uint32_t* shift) {
        std::vector<ulong> exponents(fmpz_mpoly_ctx_nvars(ring_.context()));
        ring_.flintExponents(exponents.data(), shift);
        fmpz_mpoly_zero(term_.get(), ring_.context());
        fmpz_mpoly_push_term_fmpz_ui(term_.get(), factor, exponents.data(), ring_.context());
        fmpz_mpoly_mul(result, polynomial, term_.get(), ring_.context());
    }

    const FlintRing& ring_;
    const std::vector<FlintPolynomial>& basis_;
    ExactReducer division_;
    FlintPolynomial left_, right_, term_;
};

// The reductions of the proof that do not depend on each other: every input
// polynomial, then every S-pair the criteria leave, each reducing to 0 by the
// candidate or refuting it. Inputs first: they are cheap and catch a
// candidate of a wrong ideal early.
class ProofReductions : public TaskSet {
public:
    ProofReductions(const IntegerSystem& input, const std::vector<IntegerPolynomial>& candidate,
                    unsigned threads)
        : ring_(input.variables, input.order), reducers_(std::max(1u, threads)) {
        const unsigned variables = input.variables;
        for (const auto& element : candidate) {
            basis_.emplace_back(ring_, element);
            degrees_.push_back(totalDegree(element.exponents.data(), variables));
            const auto monomial = ring_.leadingMonomial(basis_.back().get());
            leading_.insert(leading_.end(), monomial.begin(), monomial.end());
        }
        pairs_ = criticalPairs(leading_, variables);
        for (const auto& polynomial : input.polynomials)
            if (!polynomial.isZero()) {
                inputs_.emplace_back(ring_, polynomial);
                inputDegrees_.push_back(totalDegree(polynomial.exponents.data(), variables));
            }
    }

    std::size_t size() const override { return inputs_.size() + pairs_.size(); }
    std::size_t inputs() const { return inputs_.size(); }
    std::size_t pairs() const { return pairs_.size(); }
    const std::vector<std::uint32_t>& leadingMonomials() const { return leading_; }
    void showProgress(UnitCounter* counter) { pairsDone_ = counter; }

    bool run(std::size_t task, unsigned worker) override {
        if (!reducers_[worker])
            reducers_[worker] = std::make_unique<Reducer>(ring_, basis_, degrees_);
        Reducer& reducer = *reducers_[worker];
        if (task < inputs_.size())
            return reducer.reducesToZero(inputs_[task].get(), inputDegrees_[task]);
        const auto& [i, j] = pairs_[task - inputs_.size()];
        const bool zero = reducer.sPolynomialReducesToZero(i, j, leading_);
        if (pairsDone_)
            pairsDone_->advance();
        return zero;
    }

    void ranElsewhere(std::size_t tasks) override {
        if (pairsDone_)
            for (std::size_t k = 0; k < tasks; ++k)
                pairsDone_->advance();
    }

private:
    FlintRing ring_;
    std::vector<FlintPolynomial> basis_;
    std::vector<std::uint64_t> degrees_;
    std::vector<std::uint32_t> leading_;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs_;
    std::vector<FlintPolynomial> inputs_;
    std::vector<std::uint64_t> inputDegrees_;
    std::vector<std::unique_ptr<Reducer>> reducers_;
    UnitCounter* pairsDone_ = nullptr;
};

}  // namespace

std::unique_ptr<TaskSet> proofTasks(const IntegerSystem& input,
                                    const std::vector<IntegerPolynomial>& candidate,
                                    unsigned threads) {
    return std::make_unique<ProofReductions>(input, candidate, threads);
}

CertificateReport certify(const IntegerSystem& input,
                          const std::vector<IntegerPolynomial>& candidate,
                          const std::vector<std::uint32_t>& modularLeadingMonomials,
                          unsigned threads, Progress& progress, const WorkState& state,
                          Farm* farm) {
    CertificateReport report;
    const unsigned variables = input.variables;
    for (const auto& element : candidate)
        if (element.isZero()) {
            report.refusal = "a candidate element is zero";
            return report;
        }
    threads = std::max(1u, threads);
    if (farm)
        farm->proofAhead(ProofJob{input, candidate}, threads);
    ProofReductions tasks(input, candidate, threads);
    // (c), also guarding that the exact ring orders terms as the lifting did.
    if (tasks.leadingMonomials() != modularLeadingMonomials) {
        report.refusal = "the leading monomials differ from those modulo the primes";
        return report;
    }
    // The reductions below rely on every polynomial being homogeneous.
    bool homogeneous = isHomogeneous(input);
    for (const auto& element : candidate)
        homogeneous = homogeneous && isHomogeneous(element, variables);
    if (!homogeneous) {
        report.refusal = "the input or the candidate is not homogeneous";
        return report;
    }
    if (!isReduced(candidate, variables, threads)) {
        report.refusal = "the candidate is not reduced";
        return report;
    }
    report.pairs = tasks.pairs();
    UnitCounter pairsDone(progress, state, "S-pairs", tasks.pairs());
    tasks.showProgress(&pairsDone);
    const TaskVerdict verdict = farm ? farm->prove(ProofJob{input, candidate}, tasks, threads)
                                     : runOnThreads(tasks, threads);
    const bool inputFailed = !verdict.passed && verdict.refutedBy < tasks.inputs();
    report.pairsReduced =
        verdict.tasksRun > tasks.inputs() ? verdict.tasksRun - tasks.inputs() : 0;
    report.proven = verdict.passed;
    report.sPolynomialFailed = !verdict.passed && !inputFailed;
    if (!verdict.passed)
        report.refusal = inputFailed ? "an input polynomial does not reduce to 0"
                                     : "an S-polynomial does not reduce to 0";
    return report;
}

}  // namespace groebner::modular
