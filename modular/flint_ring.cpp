#include "modular/flint_ring.h"

#include <gmpxx.h>

#include <algorithm>
#include <cstdint>

namespace groebner::modular {

namespace {

constexpr unsigned noVariable = UINT32_MAX;

}  // namespace

// The weights that make FLINT's lex on (weights, exponents) compare as the
// order: total degree first if the order does; then the weighted degree if
// the order has weights; then per block, a lex block
// its exponents one by one, a grlex block its degree and then its exponents
// but the last, and a grevlex block over x_1 .. x_m its degree D and then
// D - e_m, D - e_(m-1), ..., D - e_2 (the larger, the smaller that exponent).
// The weights of each block fix all its exponents. The engine's exponents
// follow the weights in their own sequence, so single exponents after the
// last sum need no weights.
FlintRing::FlintRing(unsigned variables, f4::MonomialOrder order) : variables_(variables) {
    ordering_t ordering = ORD_LEX;
    if (order.isPlain()) {
        switch (order.plainKind()) {
        case f4::MonomialOrder::Kind::lex: ordering = ORD_LEX; break;
        case f4::MonomialOrder::Kind::grlex: ordering = ORD_DEGLEX; break;
        case f4::MonomialOrder::Kind::grevlex: ordering = ORD_DEGREVLEX; break;
        }
    } else {
        if (order.degreeFirst())
            weights_.push_back({0, variables, noVariable});
        orderWeights_ = order.weights();
        if (!orderWeights_.empty()) {
            orderWeights_.resize(variables, 0);  // variables beyond the weights weigh nothing
            weights_.push_back({0, variables, noVariable, true});
        }
        std::size_t decisive = weights_.size();  // up to the last sum of several
        unsigned first = 0;
        for (const auto& block : order.blocks(variables)) {
            const unsigned end = std::min(variables, first + block.count);
            if (block.kind != f4::MonomialOrder::Kind::lex) {
                weights_.push_back({first, end, noVariable});
                decisive = weights_.size();
            }
            if (block.kind == f4::MonomialOrder::Kind::grevlex) {
                for (unsigned v = end; v-- > first + 1;)
                    weights_.push_back({first, end, v});
                decisive = weights_.size();
            } else {
                // Lex, or grlex after the degree: the exponents in sequence
                // (the last of a grlex block is fixed by the degree).
                const unsigned last = block.kind == f4::MonomialOrder::Kind::lex ? end : end - 1;
                for (unsigned v = first; v < last; ++v)
                    weights_.push_back({v, v + 1, noVariable});
            }
            first = end;
        }
        // The single exponents after the last sum are compared as well by
        // the engine's exponents themselves, all before them being fixed.
        weights_.resize(decisive);
    }
    // FLINT wants at least one variable; an unused one changes nothing.
    const slong flintVariables = static_cast<slong>(variables + weights_.size());
    fmpz_mpoly_ctx_init(context_, flintVariables > 0 ? flintVariables : 1, ordering);
}

FlintRing::~FlintRing() { fmpz_mpoly_ctx_clear(context_); }

void FlintRing::toFlint(fmpz_mpoly_t result, const IntegerPolynomial& polynomial) const {
    const slong flintVariables = fmpz_mpoly_ctx_nvars(context_);
    std::vector<ulong> exponents(flintVariables, 0);
    fmpz_mpoly_zero(result, context_);
    fmpz_t coefficient;
    fmpz_init(coefficient);
    for (std::size_t term = 0; term < polynomial.termCount(); ++term) {
        flintExponents(exponents.data(), polynomial.exponents.data() + term * variables_);
        fmpz_set_mpz(coefficient, polynomial.coefficients[term].get_mpz_t());
        fmpz_mpoly_push_term_fmpz_ui(result, coefficient, exponents.data(), context_);
    }
    fmpz_clear(coefficient);
    fmpz_mpoly_sort_terms(result, context_);
    fmpz_mpoly_combine_like_terms(result, context_);
}

void FlintRing::flintExponents(ulong* result, const std::uint32_t* exponents) const {
    const std::size_t shift = weights_.size();
    for (std::size_t w = 0; w < shift; ++w) {
        ulong sum = 0;
        for (unsigned v = weights_[w].first; v < weights_[w].end; ++v)
            if (v != weights_[w].minus)
                sum += weights_[w].weighted ? static_cast<ulong>(orderWeights_[v]) * exponents[v]
                                            : exponents[v];
        result[w] = sum;
    }
    for (unsigned v = 0; v < variables_; ++v)
        result[v + shift] = exponents[v];
}

void FlintRing::engineExponents(std::uint32_t* exponents, const fmpz_mpoly_t polynomial,
                                slong term) const {
    std::vector<ulong> flintExponents(fmpz_mpoly_ctx_nvars(context_));
    fmpz_mpoly_get_term_exp_ui(flintExponents.data(), polynomial, term, context_);
    const std::size_t shift = weights_.size();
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
