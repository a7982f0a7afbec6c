#include "modular/certificate.h"

#include <algorithm>
#include <atomic>
#include <memory>

#include "modular/critical_pairs.h"
#include "modular/exact_reducer.h"
#include "modular/flint_ring.h"
#include "modular/parallel.h"

namespace groebner::modular {

CertificateReport certify(const IntegerSystem& input,
                          const std::vector<IntegerPolynomial>& candidate,
                          const std::vector<std::uint32_t>& modularLeadingMonomials,
                          unsigned threads) {
    CertificateReport report;
    const unsigned variables = input.variables;
    const FlintRing ring(variables, input.order);
    std::vector<FlintPolynomial> basis;
    std::vector<std::uint32_t> leading;
    for (const auto& element : candidate) {
        basis.emplace_back(ring, element);
        if (element.isZero()) {
            report.refusal = "a candidate element is zero";
            return report;
        }
        const auto monomial = ring.leadingMonomial(basis.back().get());
        leading.insert(leading.end(), monomial.begin(), monomial.end());
    }
    // (c), also guarding that the exact ring orders terms as the lifting did.
    if (leading != modularLeadingMonomials) {
        report.refusal = "the leading monomials differ from those modulo the primes";
        return report;
    }
    if (!isReduced(candidate, variables)) {
        report.refusal = "the candidate is not reduced";
        return report;
    }
    const auto pairs = criticalPairs(leading, variables);
    report.pairs = pairs.size();
    std::vector<FlintPolynomial> inputs;
    for (const auto& polynomial : input.polynomials)
        if (!polynomial.isZero())
            inputs.emplace_back(ring, polynomial);

    threads = std::max(1u, threads);
    std::vector<std::unique_ptr<Reducer>> reducers(threads);
    std::atomic<std::size_t> reduced{0};
    std::atomic<bool> inputFailed{false};
    // Inputs first: they are cheap and catch a candidate of a wrong ideal early.
    const bool proven = parallelFor(
        inputs.size() + pairs.size(), threads, [&](std::size_t index, unsigned worker) {
            if (!reducers[worker])
                reducers[worker] = std::make_unique<Reducer>(ring, basis);
            Reducer& reducer = *reducers[worker];
            if (index < inputs.size()) {
                const bool zero = reducer.reducesToZero(inputs[index].get());
                if (!zero)
                    inputFailed = true;
                return zero;
            }
            ++reduced;
            const auto& [i, j] = pairs[index - inputs.size()];
            return reducer.sPolynomialReducesToZero(i, j);
        });
    report.pairsReduced = reduced;
    report.proven = proven;
    if (!proven)
        report.refusal = inputFailed ? "an input polynomial does not reduce to 0"
                                     : "an S-polynomial does not reduce to 0";
    return report;
}

}  // namespace groebner::modular
