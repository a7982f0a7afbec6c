#include "modular/certificate.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>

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

// The polynomials to check, degree by degree (ascending), the inputs of a
// degree before its S-polynomials.
std::map<std::uint64_t, std::vector<ProofCheck>> checksByDegree(
    const ProofBasis& basis, const ProofBasis& inputs,
    const std::vector<std::pair<std::uint32_t, std::uint32_t>>& pairs) {
    std::map<std::uint64_t, std::vector<ProofCheck>> checks;
    for (std::uint32_t k = 0; k < inputs.size(); ++k)
        checks[inputs.degree(k)].push_back(ProofCheck{k, 0, true});
    const unsigned n = basis.variables();
    for (const auto& [i, j] : pairs) {
        std::uint64_t degree = 0;
        for (unsigned v = 0; v < n; ++v)
            degree += std::max(basis.exponents(i)[v], basis.exponents(j)[v]);
        checks[degree].push_back(ProofCheck{i, j, false});
    }
    return checks;
}

}  // namespace

CertificateReport certify(const IntegerSystem& input,
                          const std::vector<IntegerPolynomial>& candidate,
                          const std::vector<std::uint32_t>& modularLeadingMonomials,
                          unsigned threads, Progress& progress, const WorkState& state) {
    CertificateReport report;
    const unsigned variables = input.variables;
    std::vector<std::uint32_t> leading;
    for (const auto& element : candidate) {
        if (element.isZero()) {
            report.refusal = "a candidate element is zero";
            return report;
        }
        leading.insert(leading.end(), element.exponents.begin(),
                       element.exponents.begin() + variables);
    }
    // The rows below are led by each element's first term.
    if (!termsDescend(candidate, variables, input.order)) {
        report.refusal = "the candidate's terms are not in descending order";
        return report;
    }
    // (c)
    if (leading != modularLeadingMonomials) {
        report.refusal = "the leading monomials differ from those modulo the primes";
        return report;
    }
    // The matrices below are of one degree each: every polynomial homogeneous.
    bool homogeneous = isHomogeneous(input);
    for (const auto& element : candidate)
        homogeneous = homogeneous && isHomogeneous(element, variables);
    if (!homogeneous) {
        report.refusal = "the input or the candidate is not homogeneous";
        return report;
    }
    threads = std::max(1u, threads);
    if (!isReduced(candidate, variables, threads)) {
        report.refusal = "the candidate is not reduced";
        return report;
    }
    const auto pairs = criticalPairs(leading, variables);
    report.pairs = pairs.size();
    UnitCounter pairsDone(progress, state, "S-pairs", pairs.size());
    const ProofBasis basis(candidate, variables, input.order);
    const ProofBasis inputs(input.polynomials, variables, input.order);

    std::vector<std::unique_ptr<RowAccumulator>> accumulators(threads);
    std::size_t reduced = 0;
    bool inputFailed = false;
    bool proven = true;
    // Degree by degree, one matrix shared by the polynomials of the degree,
    // reduced on the threads; the inputs of a degree come first, since they
    // are cheap and catch a candidate of a wrong ideal early.
    for (auto& [degree, checks] : checksByDegree(basis, inputs, pairs)) {
        const ProofMatrix matrix(basis, inputs, std::move(checks), degree);
        std::atomic<std::size_t> pairsOfDegree{0};
        std::atomic<bool> failedInput{false};
        proven = parallelFor(matrix.checks(), threads, [&](std::size_t index, unsigned worker) {
            if (!accumulators[worker])
                accumulators[worker] = std::make_unique<RowAccumulator>();
            const bool isInput = matrix.check(index).input;
            const bool zero = accumulators[worker]->reducesToZero(matrix, index);
            if (isInput) {
                if (!zero)
                    failedInput = true;
            } else {
                ++pairsOfDegree;
                pairsDone.advance();
            }
            return zero;
        });
        reduced += pairsOfDegree;
        inputFailed = failedInput;
        if (!proven)
            break;
    }
    report.pairsReduced = reduced;
    report.proven = proven;
    report.sPolynomialFailed = !proven && !inputFailed;
    if (!proven)
        report.refusal = inputFailed ? "an input polynomial does not reduce to 0"
                                     : "an S-polynomial does not reduce to 0";
    return report;
}

}  // namespace groebner::modular
