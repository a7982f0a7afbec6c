#include "modular/exact_reducer.h"

#include "algebra/cancellation.h"
#include "modular/monomial_order.h"

namespace groebner::modular {

bool isReduced(const std::vector<IntegerPolynomial>& basis, unsigned variables) {
    for (const auto& divisor : basis)
        for (const auto& element : basis) {
            checkCancelled();
            for (std::size_t term = &divisor == &element ? 1 : 0; term < element.termCount();
                 ++term)
                if (divides(divisor.exponents.data(), element.exponents.data() + term * variables,
                            variables))
                    return false;
        }
    return true;
}

ExactReducer::ExactReducer(const FlintRing& ring, const std::vector<FlintPolynomial>& basis,
                           const std::vector<std::uint64_t>& degrees)
    : ring_(ring), basis_(basis), degrees_(degrees), remainder_(ring) {
    quotients_.reserve(basis.size());
    for (std::size_t i = 0; i < basis.size(); ++i)
        quotients_.emplace_back(ring);
    for (auto& quotient : quotients_)
        quotientPointers_.push_back(quotient.get());
    fmpz_init(scale_);
}

ExactReducer::~ExactReducer() { fmpz_clear(scale_); }

bool ExactReducer::reducesToZero(const fmpz_mpoly_t polynomial, std::uint64_t degree) {
    divisors_.clear();
    for (std::size_t i = 0; i < basis_.size(); ++i)
        if (degrees_[i] <= degree)
            divisors_.push_back(const_cast<fmpz_mpoly_struct*>(basis_[i].get()));
    divide(polynomial);
    return fmpz_mpoly_is_zero(remainder_.get(), ring_.context());
}

const fmpz_mpoly_struct* ExactReducer::remainder(const fmpz_mpoly_t polynomial) {
    divisors_.clear();
    for (const auto& element : basis_)
        divisors_.push_back(const_cast<fmpz_mpoly_struct*>(element.get()));
    divide(polynomial);
    return remainder_.get();
}

void ExactReducer::divide(const fmpz_mpoly_t polynomial) {
    fmpz_mpoly_quasidivrem_ideal(scale_, quotientPointers_.data(), remainder_.get(), polynomial,
                                 divisors_.data(), static_cast<slong>(divisors_.size()),
                                 ring_.context());
}

}  // namespace groebner::modular
