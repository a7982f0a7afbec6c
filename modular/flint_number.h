#pragma once
// Owning wrappers of FLINT's integer and rational (movable, so that they can
// live in vectors) and of its univariate polynomials over Q and Z/p.

#include <flint/fmpq.h>
#include <flint/fmpq_poly.h>
#include <flint/fmpz.h>
#include <flint/nmod_poly.h>

#include <cstdint>
#include <utility>

namespace groebner::modular {

class Fmpz {
public:
    Fmpz() { fmpz_init(value_); }
    Fmpz(const Fmpz& other) { fmpz_init_set(value_, other.value_); }
    Fmpz(Fmpz&& other) noexcept {
        *value_ = *other.value_;
        *other.value_ = 0;  // a small zero owns nothing
    }
    Fmpz& operator=(Fmpz other) noexcept {
        std::swap(*value_, *other.value_);
        return *this;
    }
    ~Fmpz() { fmpz_clear(value_); }

    fmpz* get() { return value_; }
    const fmpz* get() const { return value_; }

private:
    fmpz_t value_;
};

class Fmpq {
public:
    Fmpq() { fmpq_init(value_); }
    Fmpq(const Fmpq& other) {
        fmpq_init(value_);
        fmpq_set(value_, other.value_);
    }
    Fmpq(Fmpq&& other) noexcept {
        *value_ = *other.value_;
        fmpz_init(fmpq_numref(other.value_));
        fmpz_init_set_ui(fmpq_denref(other.value_), 1);
    }
    Fmpq& operator=(Fmpq other) noexcept {
        std::swap(*value_, *other.value_);
        return *this;
    }
    ~Fmpq() { fmpq_clear(value_); }

    fmpq* get() { return value_; }
    const fmpq* get() const { return value_; }

private:
    fmpq_t value_;
};

class RationalPolynomial {
public:
    RationalPolynomial() { fmpq_poly_init(value_); }
    ~RationalPolynomial() { fmpq_poly_clear(value_); }
    RationalPolynomial(const RationalPolynomial&) = delete;
    RationalPolynomial& operator=(const RationalPolynomial&) = delete;
    fmpq_poly_struct* get() { return value_; }
    const fmpq_poly_struct* get() const { return value_; }

private:
    fmpq_poly_t value_;
};

class ModularUnivariate {
public:
    explicit ModularUnivariate(std::uint32_t prime) { nmod_poly_init(value_, prime); }
    ~ModularUnivariate() { nmod_poly_clear(value_); }
    ModularUnivariate(const ModularUnivariate&) = delete;
    ModularUnivariate& operator=(const ModularUnivariate&) = delete;
    nmod_poly_struct* get() { return value_; }
    const nmod_poly_struct* get() const { return value_; }

private:
    nmod_poly_t value_;
};

// FLINT keeps the integers a thread frees, their digits included, for reuse by
// that thread, so that a phase's integers stay allocated after it ends; this
// gives back what the calling thread keeps. Called once a phase has released
// many integers and the next one makes few of FLINT's.
inline void releaseCachedIntegers() { _fmpz_cleanup_mpz_content(); }

}  // namespace groebner::modular
