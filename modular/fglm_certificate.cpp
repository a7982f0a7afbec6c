#include "modular/fglm_certificate.h"

#include <algorithm>
#include <memory>

#include "f4/fglm_staircase.h"
#include "modular/exact_reducer.h"
#include "modular/flint_ring.h"
#include "modular/monomial_order.h"
#include "modular/parallel.h"

namespace groebner::modular {

namespace {

// Every element's terms strictly descending, so its first term is its leading
// monomial, and the elements strictly ascending by leading monomial.
bool sorted(const std::vector<IntegerPolynomial>& basis, unsigned variables,
            f4::MonomialOrder order) {
    const auto monomial = [variables](const IntegerPolynomial& p, std::size_t term) {
        return p.exponents.data() + term * variables;
    };
    for (std::size_t k = 0; k < basis.size(); ++k) {
        for (std::size_t term = 1; term < basis[k].termCount(); ++term)
            if (order.compare(monomial(basis[k], term - 1), monomial(basis[k], term), variables) <=
                0)
                return false;
        if (k > 0 &&
            order.compare(monomial(basis[k - 1], 0), monomial(basis[k], 0), variables) >= 0)
            return false;
    }
    return true;
}

}  // namespace

// Why the checks suffice. Let I be the ideal, B its proven reduced grevlex
// basis, D = dim Q[x]/I the number of standard monomials of LM(B), and L the
// candidate under the target order.
// (a) Every element of L reduces to 0 by B, so L ⊆ I, and LM(l) lies in the
//     leading-monomial ideal LT(I) (target order) for every l in L: the
//     monomial ideal M = <LM(L)> is contained in LT(I).
// (b) M leaves exactly D standard monomials. LT(I) leaves dim Q[x]/I = D of
//     them too (under any order, the standard monomials of LT(I) are a basis
//     of the quotient), and every monomial outside LT(I) is outside M. Both
//     sets have D elements, so they are equal, and so are the monomial ideals:
//     M = LT(I).
// Then L ⊆ I and LM(L) generates LT(I): L is a Gröbner basis of I, and
// <L> = I. Every S-polynomial of L therefore reduces to 0 by L; reducing them
// would prove nothing that (a) and (b) have not. (c) L is moreover reduced
// (no term of an element is divisible by another element's leading monomial,
// nor a tail term by its own), its elements are distinct by their leading
// monomials, so L is the unique reduced basis up to the positive primitive
// scaling of its elements.
CertificateReport certifyChangeOfOrder(const std::vector<IntegerPolynomial>& grevlexBasis,
                                       std::size_t dimension,
                                       const std::vector<IntegerPolynomial>& candidate,
                                       unsigned variables, f4::MonomialOrder target,
                                       unsigned threads) {
    CertificateReport report;
    std::vector<f4::Exponents> leading;
    for (const auto& element : candidate) {
        if (element.isZero()) {
            report.refusal = "a candidate element is zero";
            return report;
        }
        leading.emplace_back(element.exponents.begin(), element.exponents.begin() + variables);
    }
    if (!sorted(candidate, variables, target) || !isReduced(candidate, variables)) {
        report.refusal = "the candidate is not reduced";
        return report;
    }
    if (f4::countStandardMonomials(variables, leading, dimension) != dimension) {  // (b)
        report.refusal = "the candidate's leading monomials leave other than D standard monomials";
        return report;
    }
    // (a), in B's ring: the reductions run under grevlex whatever the target.
    const FlintRing ring(variables, f4::MonomialOrder::grevlex);
    std::vector<FlintPolynomial> divisors;
    std::vector<std::uint64_t> degrees;
    for (const auto& element : grevlexBasis) {
        divisors.emplace_back(ring, element);
        degrees.push_back(totalDegree(element.exponents.data(), variables));
    }
    std::vector<FlintPolynomial> elements;
    for (const auto& element : candidate)
        elements.emplace_back(ring, element);
    threads = std::max(1u, threads);
    std::vector<std::unique_ptr<ExactReducer>> reducers(threads);
    report.proven = parallelFor(elements.size(), threads, [&](std::size_t index, unsigned worker) {
        if (!reducers[worker])
            reducers[worker] = std::make_unique<ExactReducer>(ring, divisors, degrees);
        const fmpz_mpoly_struct* element = elements[index].get();
        // Under grevlex no reduction step raises the degree of the element.
        return reducers[worker]->reducesToZero(
            element, fmpz_mpoly_total_degree_si(element, ring.context()));
    });
    if (!report.proven)
        report.refusal = "a candidate element does not reduce to 0 by the grevlex basis";
    return report;
}

}  // namespace groebner::modular
