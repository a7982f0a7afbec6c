#include "modular/certificate.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>

#include "modular/critical_pairs.h"
#include "modular/exact_reducer.h"
#include "modular/monomial_order.h"
#include "modular/parallel.h"
#include "modular/proof_matrix.h"

namespace groebner::modular {

namespace {

// Whether every element's terms descend strictly in the order and its
// leading coefficient is not 0: the reducer rows are then triangular, each
// led by its first term.
bool termsDescend(const std::vector<IntegerPolynomial>& elements, unsigned variables,
                  const f4::MonomialOrder& order) {
    for (const auto& element : elements) {
        if (sgn(element.coefficients.front()) == 0)
            return false;
        for (std::size_t t = 1; t < element.termCount(); ++t)
            if (order.compare(element.exponents.data() + (t - 1) * variables,
                              element.exponents.data() + t * variables, variables) <= 0)
                return false;
    }
    return true;
}

// The reductions of the proof that do not depend on each other: every input
// polynomial and every S-pair the criteria leave, each reducing to 0 by the
// candidate or refuting it. They stand degree by degree, ascending, the
// inputs of a degree before its S-pairs (cheap, they catch a candidate of a
// wrong ideal early); a degree's matrix is built by the first task that needs
// it and released when the degree's last task is done.
class ProofReductions : public TaskSet {
public:
    ProofReductions(const IntegerSystem& input, const std::vector<IntegerPolynomial>& candidate,
                    unsigned threads)
        : basis_(candidate, input.variables, input.order),
          inputs_(input.polynomials, input.variables, input.order),
          accumulators_(std::max(1u, threads)) {
        // Built ahead of certify's checks on another process: a candidate
        // with a zero element, which certify refuses, has no tasks.
        for (const auto& element : candidate)
            if (element.isZero())
                return;
        const auto pairs = criticalPairs(f4::leadingExponents(candidate, input.variables),
                                         input.variables);
        pairs_ = pairs.size();
        std::map<std::uint64_t, std::vector<ProofCheck>> byDegree;
        for (std::uint32_t k = 0; k < inputs_.size(); ++k)
            byDegree[inputs_.degree(k)].push_back(ProofCheck{k, 0, true});
        for (const auto& [i, j] : pairs) {
            std::uint64_t degree = 0;
            for (unsigned v = 0; v < input.variables; ++v)
                degree += std::max(basis_.exponents(i)[v], basis_.exponents(j)[v]);
            byDegree[degree].push_back(ProofCheck{i, j, false});
        }
        degrees_ = std::vector<Degree>(byDegree.size());
        std::size_t d = 0, first = 0;
        for (auto& [degree, checks] : byDegree) {
            Degree& group = degrees_[d++];
            group.degree = degree;
            group.first = first;
            group.remaining = checks.size();
            group.inputs = static_cast<std::size_t>(
                std::count_if(checks.begin(), checks.end(), [](const ProofCheck& c) { return c.input; }));
            first += checks.size();
            group.checks = std::move(checks);
        }
        tasks_ = first;
    }

    std::size_t size() const override { return tasks_; }
    std::size_t pairs() const { return pairs_; }
    bool isInput(std::size_t task) const {
        const Degree& group = degreeOf(task);
        return task - group.first < group.inputs;
    }
    void showProgress(UnitCounter* counter) { pairsDone_ = counter; }

    bool run(std::size_t task, unsigned worker) override {
        Degree& group = degreeOf(task);
        const ProofMatrix& matrix = matrixOf(group);
        const std::size_t index = task - group.first;
        if (!accumulators_[worker])
            accumulators_[worker] = std::make_unique<RowAccumulator>();
        const bool zero = accumulators_[worker]->reducesToZero(matrix, index);
        if (!matrix.check(index).input && pairsDone_)
            pairsDone_->advance();
        if (--group.remaining == 0) {
            const std::lock_guard<std::mutex> lock(group.building);
            group.matrix.reset();
        }
        return zero;
    }

    void ranElsewhere(std::size_t tasks) override {
        if (pairsDone_)
            for (std::size_t k = 0; k < tasks; ++k)
                pairsDone_->advance();
    }

private:
    struct Degree {
        std::uint64_t degree = 0;
        std::size_t first = 0;   // its first task
        std::size_t inputs = 0;  // its first tasks are the inputs
        std::vector<ProofCheck> checks;  // until the matrix takes them
        std::unique_ptr<ProofMatrix> matrix;
        std::mutex building;
        std::atomic<std::size_t> remaining{0};
    };

    Degree& degreeOf(std::size_t task) {
        return const_cast<Degree&>(std::as_const(*this).degreeOf(task));
    }
    const Degree& degreeOf(std::size_t task) const {
        const auto after = std::upper_bound(
            degrees_.begin(), degrees_.end(), task,
            [](std::size_t t, const Degree& group) { return t < group.first; });
        return *(after - 1);
    }
    const ProofMatrix& matrixOf(Degree& group) {
        const std::lock_guard<std::mutex> lock(group.building);
        // The checks are copied: should the building fail (out of memory),
        // another task of the degree builds the matrix from them.
        if (!group.matrix) {
            group.matrix =
                std::make_unique<ProofMatrix>(basis_, inputs_, group.checks, group.degree);
            std::vector<ProofCheck>().swap(group.checks);
        }
        return *group.matrix;
    }

    const ProofBasis basis_;
    const ProofBasis inputs_;
    std::size_t pairs_ = 0;
    std::size_t tasks_ = 0;
    std::vector<Degree> degrees_;
    std::vector<std::unique_ptr<RowAccumulator>> accumulators_;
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
    // The matrices' rows are led by each element's first term.
    if (!termsDescend(candidate, variables, input.order)) {
        report.refusal = "the candidate's terms are not in descending order";
        return report;
    }
    // (c)
    if (f4::leadingExponents(candidate, variables) != modularLeadingMonomials) {
        report.refusal = "the leading monomials differ from those modulo the primes";
        return report;
    }
    // The matrices are of one degree each: every polynomial homogeneous.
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
    ProofReductions tasks(input, candidate, threads);
    report.pairs = tasks.pairs();
    UnitCounter pairsDone(progress, state, "S-pairs", tasks.pairs());
    tasks.showProgress(&pairsDone);
    const TaskVerdict verdict = farm ? farm->prove(ProofJob{input, candidate}, tasks, threads)
                                     : runOnThreads(tasks, threads);
    const bool inputFailed = !verdict.passed && tasks.isInput(verdict.refutedBy);
    const std::size_t inputs = tasks.size() - tasks.pairs();
    report.pairsReduced = verdict.passed ? tasks.pairs()
                          : verdict.tasksRun > inputs ? verdict.tasksRun - inputs
                                                      : 0;
    report.proven = verdict.passed;
    report.sPolynomialFailed = !verdict.passed && !inputFailed;
    if (!verdict.passed)
        report.refusal = inputFailed ? "an input polynomial does not reduce to 0"
                                     : "an S-polynomial does not reduce to 0";
    return report;
}

}  // namespace groebner::modular
