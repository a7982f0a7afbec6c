#pragma once
// The exact polynomial ring of FLINT (fmpz_mpoly) that mirrors one of the
// engine's orders, for the exact reductions of the proof and the final
// interreduction. lex, grlex and grevlex are FLINT's own orders. For
// grlexHomogenized, which FLINT lacks, a new greatest variable s carries the
// degree of the monomial outside t, under lex: x^a t^e becomes s^|a| x^a t^e.
// That map is multiplicative and keeps divisibility both ways, and on
// homogeneous polynomials lex on the images compares |a|, then a by lex, then
// e: exactly grlexHomogenized. So reductions of homogeneous polynomials run
// step for step as they would in the engine's order.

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
    IntegerPolynomial fromFlint(const fmpz_mpoly_t polynomial) const;
    // The exponents of the leading monomial, in the engine's variables.
    std::vector<std::uint32_t> leadingMonomial(const fmpz_mpoly_t polynomial) const;

private:
    void engineExponents(std::uint32_t* exponents, const fmpz_mpoly_t polynomial,
                         slong term) const;

    unsigned variables_;
    bool degreeVariable_;  // the extra variable s of grlexHomogenized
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
