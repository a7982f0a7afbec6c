#include "modular/flint_ring.h"

#include <gmpxx.h>

namespace groebner::modular {

namespace {

ordering_t flintOrdering(f4::MonomialOrder order) {
    switch (order) {
    case f4::MonomialOrder::grlex: return ORD_DEGLEX;
    case f4::MonomialOrder::grevlex: return ORD_DEGREVLEX;
    case f4::MonomialOrder::lex:
    case f4::MonomialOrder::grlexHomogenized: break;
    }
    return ORD_LEX;
}

}  // namespace

FlintRing::FlintRing(unsigned variables, f4::MonomialOrder order)
    : variables_(variables), degreeVariable_(order == f4::MonomialOrder::grlexHomogenized) {
    // FLINT wants at least one variable; an unused one changes nothing.
    const slong flintVariables = variables + (degreeVariable_ ? 1 : 0);
    fmpz_mpoly_ctx_init(context_, flintVariables > 0 ? flintVariables : 1, flintOrdering(order));
}

FlintRing::~FlintRing() { fmpz_mpoly_ctx_clear(context_); }

void FlintRing::toFlint(fmpz_mpoly_t result, const IntegerPolynomial& polynomial) const {
    const slong flintVariables = fmpz_mpoly_ctx_nvars(context_);
    std::vector<ulong> exponents(flintVariables, 0);
    const unsigned shift = degreeVariable_ ? 1 : 0;
    fmpz_mpoly_zero(result, context_);
    fmpz_t coefficient;
    fmpz_init(coefficient);
    for (std::size_t term = 0; term < polynomial.termCount(); ++term) {
        const std::uint32_t* monomial = polynomial.exponents.data() + term * variables_;
        ulong degree = 0;
        for (unsigned v = 0; v < variables_; ++v) {
            exponents[v + shift] = monomial[v];
            if (v + 1 < variables_)
                degree += monomial[v];
        }
        if (degreeVariable_)
            exponents[0] = degree;
        fmpz_set_mpz(coefficient, polynomial.coefficients[term].get_mpz_t());
        fmpz_mpoly_push_term_fmpz_ui(result, coefficient, exponents.data(), context_);
    }
    fmpz_clear(coefficient);
    fmpz_mpoly_sort_terms(result, context_);
    fmpz_mpoly_combine_like_terms(result, context_);
}

void FlintRing::engineExponents(std::uint32_t* exponents, const fmpz_mpoly_t polynomial,
                                slong term) const {
    std::vector<ulong> flintExponents(fmpz_mpoly_ctx_nvars(context_));
    fmpz_mpoly_get_term_exp_ui(flintExponents.data(), polynomial, term, context_);
    const unsigned shift = degreeVariable_ ? 1 : 0;
    for (unsigned v = 0; v < variables_; ++v)
        exponents[v] = static_cast<std::uint32_t>(flintExponents[v + shift]);
}

IntegerPolynomial FlintRing::fromFlint(const fmpz_mpoly_t polynomial) const {
    IntegerPolynomial result;
    const slong length = fmpz_mpoly_length(polynomial, context_);
    result.exponents.resize(static_cast<std::size_t>(length) * variables_);
    result.coefficients.resize(static_cast<std::size_t>(length));
    for (slong term = 0; term < length; ++term) {
        engineExponents(result.exponents.data() + term * variables_, polynomial, term);
        fmpz_get_mpz(result.coefficients[term].get_mpz_t(), polynomial->coeffs + term);
    }
    return result;
}

std::vector<std::uint32_t> FlintRing::leadingMonomial(const fmpz_mpoly_t polynomial) const {
    std::vector<std::uint32_t> exponents(variables_, 0);
    if (fmpz_mpoly_length(polynomial, context_) > 0)
        engineExponents(exponents.data(), polynomial, 0);
    return exponents;
}

}  // namespace groebner::modular
