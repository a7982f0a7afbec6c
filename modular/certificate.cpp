#include "modular/certificate.h"

#include <algorithm>
#include <atomic>
#include <memory>

#include "modular/critical_pairs.h"
#include "modular/flint_ring.h"
#include "modular/monomial_order.h"
#include "modular/parallel.h"

namespace groebner::modular {

namespace {

// No term of an element is divisible by the leading monomial of another, nor
// a later term by its own leading monomial.
bool isReduced(const std::vector<IntegerPolynomial>& basis, unsigned variables) {
    for (std::size_t i = 0; i < basis.size(); ++i) {
        for (std::size_t j = 0; j < basis.size(); ++j) {
            const std::uint32_t* leading = basis[j].exponents.data();
            for (std::size_t term = i == j ? 1 : 0; term < basis[i].termCount(); ++term)
                if (divides(leading, basis[i].exponents.data() + term * variables, variables))
                    return false;
        }
    }
    return true;
}

// One worker's scratch space for reductions by the candidate.
class Reducer {
public:
    // `degrees`: of each element, all of whose terms have that degree.
    Reducer(const FlintRing& ring, const std::vector<FlintPolynomial>& basis,
            const std::vector<std::uint64_t>& degrees)
        : ring_(ring), basis_(basis), degrees_(degrees), remainder_(ring), left_(ring),
          right_(ring), term_(ring) {
        for (std::size_t i = 0; i < basis.size(); ++i)
            quotients_.emplace_back(ring);
        for (auto& quotient : quotients_)
            quotientPointers_.push_back(quotient.get());
        fmpz_init(scale_);
    }
    ~Reducer() { fmpz_clear(scale_); }

    // A homogeneous polynomial of the given degree: only elements of that
    // degree or less can divide any of its terms.
    bool reducesToZero(const fmpz_mpoly_t polynomial, std::uint64_t degree) {
        divisors_.clear();
        for (std::size_t i = 0; i < basis_.size(); ++i)
            if (degrees_[i] <= degree)
                divisors_.push_back(const_cast<fmpz_mpoly_struct*>(basis_[i].get()));
        fmpz_mpoly_quasidivrem_ideal(scale_, quotientPointers_.data(), remainder_.get(),
                                     polynomial, divisors_.data(),
                                     static_cast<slong>(divisors_.size()), ring_.context());
        return fmpz_mpoly_is_zero(remainder_.get(), ring_.context());
    }

    // S(f, g) = LC(g)·(l/LM(f))·f − LC(f)·(l/LM(g))·g with l = lcm(LM(f), LM(g)).
    bool sPolynomialReducesToZero(std::size_t i, std::size_t j, std::uint64_t lcmDegree) {
        const auto* ctx = ring_.context();
        const fmpz_mpoly_struct* f = basis_[i].get();
        const fmpz_mpoly_struct* g = basis_[j].get();
        const slong n = fmpz_mpoly_ctx_nvars(ctx);
        std::vector<ulong> a(n), b(n), shift(n);
        fmpz_mpoly_get_term_exp_ui(a.data(), f, 0, ctx);
        fmpz_mpoly_get_term_exp_ui(b.data(), g, 0, ctx);
        for (slong v = 0; v < n; ++v)
            shift[v] = std::max(a[v], b[v]) - a[v];
        scaledShift(left_.get(), f, g->coeffs, shift.data());
        for (slong v = 0; v < n; ++v)
            shift[v] = std::max(a[v], b[v]) - b[v];
        scaledShift(right_.get(), g, f->coeffs, shift.data());
        fmpz_mpoly_sub(left_.get(), left_.get(), right_.get(), ctx);
        return reducesToZero(left_.get(), lcmDegree);
    }

private:
    void scaledShift(fmpz_mpoly_t result, const fmpz_mpoly_t polynomial, const fmpz_t factor,
                     const ulong* shift) {
        fmpz_mpoly_zero(term_.get(), ring_.context());
        fmpz_mpoly_push_term_fmpz_ui(term_.get(), factor, shift, ring_.context());
        fmpz_mpoly_mul(result, polynomial, term_.get(), ring_.context());
    }

    const FlintRing& ring_;
    const std::vector<FlintPolynomial>& basis_;
    const std::vector<std::uint64_t>& degrees_;
    std::vector<fmpz_mpoly_struct*> divisors_;
    std::vector<FlintPolynomial> quotients_;
    std::vector<fmpz_mpoly_struct*> quotientPointers_;
    FlintPolynomial remainder_, left_, right_, term_;
    fmpz_t scale_;
};

}  // namespace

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
    // The reductions below rely on every polynomial being homogeneous.
    bool homogeneous = isHomogeneous(input);
    for (const auto& element : candidate)
        homogeneous = homogeneous && isHomogeneous(element, variables);
    if (!homogeneous) {
        report.refusal = "the input or the candidate is not homogeneous";
        return report;
    }
    if (!isReduced(candidate, variables)) {
        report.refusal = "the candidate is not reduced";
        return report;
    }
    const auto pairs = criticalPairs(leading, variables);
    report.pairs = pairs.size();
    std::vector<FlintPolynomial> inputs;
    std::vector<std::uint64_t> inputDegrees, degrees;
    for (const auto& polynomial : input.polynomials)
        if (!polynomial.isZero()) {
            inputs.emplace_back(ring, polynomial);
            inputDegrees.push_back(totalDegree(polynomial.exponents.data(), variables));
        }
    for (const auto& element : candidate)
        degrees.push_back(totalDegree(element.exponents.data(), variables));

    threads = std::max(1u, threads);
    std::vector<std::unique_ptr<Reducer>> reducers(threads);
    std::atomic<std::size_t> reduced{0};
    std::atomic<bool> inputFailed{false};
    // Inputs first: they are cheap and catch a candidate of a wrong ideal early.
    const bool proven = parallelFor(
        inputs.size() + pairs.size(), threads, [&](std::size_t index, unsigned worker) {
            if (!reducers[worker])
                reducers[worker] = std::make_unique<Reducer>(ring, basis, degrees);
            Reducer& reducer = *reducers[worker];
            if (index < inputs.size()) {
                const bool zero = reducer.reducesToZero(inputs[index].get(), inputDegrees[index]);
                if (!zero)
                    inputFailed = true;
                return zero;
            }
            ++reduced;
            const auto& [i, j] = pairs[index - inputs.size()];
            std::uint64_t lcmDegree = 0;
            for (unsigned v = 0; v < variables; ++v)
                lcmDegree += std::max(leading[i * variables + v], leading[j * variables + v]);
            return reducer.sPolynomialReducesToZero(i, j, lcmDegree);
        });
    report.pairsReduced = reduced;
    report.proven = proven;
    if (!proven)
        report.refusal = inputFailed ? "an input polynomial does not reduce to 0"
                                     : "an S-polynomial does not reduce to 0";
    return report;
}

}  // namespace groebner::modular
