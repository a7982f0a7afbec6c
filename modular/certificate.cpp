/*
 * Checks over Z, by exact reductions, a candidate basis whose leading monomials are known from
 * computations modulo primes. certify first runs the tests that need no polynomial reduction
 * (nonzero elements, matching leading monomials, homogeneity, reducedness) and returns at the
 * first that fails. It then gives parallelFor the nonzero inputs and the critical pairs as one
 * index range, and each of them must reduce to 0 by the candidate. Every worker has its own
 * Reducer, whose scratch polynomials are overwritten from pair to pair, while the ring, basis and
 * degrees are shared by reference and must outlive it.
 */
#include "modular/certificate.h"

#include <algorithm>
#include <atomic>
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

    // The degree must not be below that of any term: elements of higher degree are left out of the
    // division, so too low a value could make a reducible polynomial look irreducible.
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
        // For exponents (2,1) and (1,3) the lcm is (2,3), so f is shifted by (0,2), g by (1,0),
        // and lcmDegree is 5.
        for (unsigned v = 0; v < n; ++v) {
            const std::uint32_t lcm = std::max(a[v], b[v]);
            shiftF[v] = lcm - a[v];
            shiftG[v] = lcm - b[v];
            lcmDegree += lcm;
        }
        const fmpz_mpoly_struct* f = basis_[i].get();
        const fmpz_mpoly_struct* g = basis_[j].get();
        // FLINT keeps terms in descending order, so coeffs points at the leading coefficient. Each
        // side is scaled by the other's, which gives both products the same leading term for the
        // subtraction to cancel.
        scaledShift(left_.get(), f, g->coeffs, shiftF.data());
        scaledShift(right_.get(), g, f->coeffs, shiftG.data());
        fmpz_mpoly_sub(left_.get(), left_.get(), right_.get(), ring_.context());
        // As f and g are homogeneous, every term of both products has the degree of the lcm, even
        // after the leading terms cancel.
        return reducesToZero(left_.get(), lcmDegree);
    }

private:
    void scaledShift(fmpz_mpoly_t result, const fmpz_mpoly_t polynomial, const fmpz_t factor,
                     const std::uint32_t* shift) {
        // Sized by the FLINT context's variable count, not the engine's, because flintExponents
        // writes the mapped vector here.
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

}  // namespace

CertificateReport certify(const IntegerSystem& input,
                          const std::vector<IntegerPolynomial>& candidate,
                          const std::vector<std::uint32_t>& modularLeadingMonomials,
                          unsigned threads, Progress& progress, const WorkState& state) {
    CertificateReport report;
    const unsigned variables = input.variables;
    const FlintRing ring(variables, input.order);
    std::vector<FlintPolynomial> basis;
    std::vector<std::uint32_t> leading;
    for (const auto& element : candidate) {
        basis.emplace_back(ring, element);
        // Tested before leadingMonomial is asked for, since a zero polynomial has no leading term.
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
    // The reductions below rely on every polynomial being homogeneous.
    bool homogeneous = isHomogeneous(input);
    for (const auto& element : candidate)
        homogeneous = homogeneous && isHomogeneous(element, variables);
    if (!homogeneous) {
        report.refusal = "the input or the candidate is not homogeneous";
        return report;
    }
    // Zero threads would leave the vector of reducers, indexed by worker, without a slot.
    threads = std::max(1u, threads);
    if (!isReduced(candidate, variables, threads)) {
        report.refusal = "the candidate is not reduced";
        return report;
    }
    const auto pairs = criticalPairs(leading, variables);
    report.pairs = pairs.size();
    UnitCounter pairsDone(progress, state, "S-pairs", pairs.size());
    std::vector<FlintPolynomial> inputs;
    std::vector<std::uint64_t> inputDegrees, degrees;
    // A zero input lies in every ideal and has no first term to take a degree from. Skipping it in
    // both vectors keeps inputs and inputDegrees aligned; the first term's degree stands for all,
    // by homogeneity.
    for (const auto& polynomial : input.polynomials)
        if (!polynomial.isZero()) {
            inputs.emplace_back(ring, polynomial);
            inputDegrees.push_back(totalDegree(polynomial.exponents.data(), variables));
        }
    for (const auto& element : candidate)
        degrees.push_back(totalDegree(element.exponents.data(), variables));

    // Each slot is filled on its worker's first task, so the scratch space needs no lock and an
    // idle worker builds nothing.
    std::vector<std::unique_ptr<Reducer>> reducers(threads);
    std::atomic<std::size_t> reduced{0};
    std::atomic<bool> inputFailed{false};
    // Inputs first: they are cheap and catch a candidate of a wrong ideal early.
    const bool proven = parallelFor(
        inputs.size() + pairs.size(), threads, [&](std::size_t index, unsigned worker) {
            if (!reducers[worker])
                reducers[worker] = std::make_unique<Reducer>(ring, basis, degrees);
            Reducer& reducer = *reducers[worker];
            // With 3 inputs and 5 pairs, indices 0 to 2 are inputs and 3 to 7 are pairs: index 4
            // is pairs[1].
            if (index < inputs.size()) {
                const bool zero = reducer.reducesToZero(inputs[index].get(), inputDegrees[index]);
                if (!zero)
                    inputFailed = true;
                return zero;
            }
            ++reduced;
            const auto& [i, j] = pairs[index - inputs.size()];
            const bool zero = reducer.sPolynomialReducesToZero(i, j, leading);
            pairsDone.advance();
            return zero;
        });
    // Counts the pairs taken up, including one whose reduction failed, so after a refusal it may
    // be below report.pairs.
    report.pairsReduced = reduced;
    report.proven = proven;
    // A failed input takes precedence: when both kinds fail, the report blames the input and
    // leaves this flag false.
    report.sPolynomialFailed = !proven && !inputFailed;
    if (!proven)
        report.refusal = inputFailed ? "an input polynomial does not reduce to 0"
                                     : "an S-polynomial does not reduce to 0";
    return report;
}

}  // namespace groebner::modular
