#include "modular/exact_reducer.h"

#include <algorithm>

#include "modular/monomial_order.h"

namespace groebner::modular {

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

Reducer::Reducer(const FlintRing& ring, const std::vector<FlintPolynomial>& basis)
    : ring_(ring), basis_(basis), remainder_(ring), left_(ring), right_(ring), term_(ring) {
    for (const auto& element : basis)
        divisors_.push_back(const_cast<fmpz_mpoly_struct*>(element.get()));
    for (std::size_t i = 0; i < basis.size(); ++i)
        quotients_.emplace_back(ring);
    for (auto& quotient : quotients_)
        quotientPointers_.push_back(quotient.get());
    fmpz_init(scale_);
}

Reducer::~Reducer() { fmpz_clear(scale_); }

bool Reducer::reducesToZero(const fmpz_mpoly_t polynomial) {
    fmpz_mpoly_quasidivrem_ideal(scale_, quotientPointers_.data(), remainder_.get(), polynomial,
                                 divisors_.data(), static_cast<slong>(divisors_.size()),
                                 ring_.context());
    return fmpz_mpoly_is_zero(remainder_.get(), ring_.context());
}

bool Reducer::sPolynomialReducesToZero(std::size_t i, std::size_t j) {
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
    return reducesToZero(left_.get());
}

void Reducer::scaledShift(fmpz_mpoly_t result, const fmpz_mpoly_t polynomial, const fmpz_t factor,
                          const ulong* shift) {
    fmpz_mpoly_zero(term_.get(), ring_.context());
    fmpz_mpoly_push_term_fmpz_ui(term_.get(), factor, shift, ring_.context());
    fmpz_mpoly_mul(result, polynomial, term_.get(), ring_.context());
}

}  // namespace groebner::modular
