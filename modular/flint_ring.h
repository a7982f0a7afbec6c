#pragma once
// The exact polynomial ring of FLINT (fmpz_mpoly) that mirrors one of the
// engine's orders, for the exact reductions of the proof and the final
// interreduction. The plain lex, grlex and grevlex are FLINT's own orders.
// Any other order is mapped onto FLINT's lex: before the engine's variables
// come weight variables, each a sum of some of the exponents, as many as the
// order compares before the exponents themselves decide (see weightsOf).
// x^a becomes w^(W a) x^a. That map is multiplicative, and it keeps
// divisibility both ways since the x^a are among the image's exponents and W
// has non-negative entries; lex on the images compares the weights in turn,
// then the exponents, which is exactly the engine's order. So every reduction
// runs step for step as it would in the engine's order, and the images of
// products, quotients and lcms are the products, quotients and lcms of the
// images.

#include <flint/fmpz_mpoly.h>

#include <cstdint>
#include <vector>

#include "f4/modular_polynomial.h"
#include "modular/integer_polynomial.h"

namespace groebner::modular {

class FlintRing {
public:
    FlintRing(unsigned variables, f4::MonomialOrder order);
    ~FlintRing();
    FlintRing(const FlintRing&) = delete;
    FlintRing& operator=(const FlintRing&) = delete;

    const fmpz_mpoly_ctx_struct* context() const { return context_; }
    unsigned variables() const { return variables_; }

    void toFlint(fmpz_mpoly_t result, const IntegerPolynomial& polynomial) const;
    // The image of one monomial: `result` holds FLINT's variables.
    void flintExponents(ulong* result, const std::uint32_t* exponents) const;
    IntegerPolynomial fromFlint(const fmpz_mpoly_t polynomial) const;
    // The exponents of the leading monomial, in the engine's variables.
    std::vector<std::uint32_t> leadingMonomial(const fmpz_mpoly_t polynomial) const;

private:
    void engineExponents(std::uint32_t* exponents, const fmpz_mpoly_t polynomial,
                         slong term) const;

    unsigned variables_;
    // The weight variables, FLINT's first: each the sum of the exponents of
    // the engine's variables [first, end), minus the one of `minus` (or none),
    // each exponent times the order's weight of its variable when `weighted`.
    struct Weight {
        unsigned first;
        unsigned end;
        unsigned minus;
        bool weighted = false;
    };
    std::vector<Weight> weights_;
    std::vector<std::uint32_t> orderWeights_;  // the order's weights, if any
    fmpz_mpoly_ctx_t context_;
};

// An owning fmpz_mpoly of one ring.
class FlintPolynomial {
public:
    explicit FlintPolynomial(const FlintRing& ring) : ring_(&ring) {
        fmpz_mpoly_init(value_, ring.context());
    }
    FlintPolynomial(const FlintRing& ring, const IntegerPolynomial& polynomial)
        : FlintPolynomial(ring) {
        ring.toFlint(value_, polynomial);
    }
    FlintPolynomial(FlintPolynomial&& other) noexcept : ring_(other.ring_) {
        *value_ = *other.value_;
        fmpz_mpoly_init(other.value_, ring_->context());
    }
    FlintPolynomial(const FlintPolynomial&) = delete;
    FlintPolynomial& operator=(const FlintPolynomial&) = delete;
    ~FlintPolynomial() { fmpz_mpoly_clear(value_, ring_->context()); }

    fmpz_mpoly_struct* get() { return value_; }
    const fmpz_mpoly_struct* get() const { return value_; }

private:
    const FlintRing* ring_;
    fmpz_mpoly_t value_;
};

}  // namespace groebner::modular
