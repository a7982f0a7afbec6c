#pragma once
// PrimeField: arithmetic in Z/p for a prime p below 2^31, on FLINT's
// single-word primitives with a precomputed inverse of p.

#include <cstdint>

#include <flint/ulong_extras.h>

namespace groebner::f4 {

// Single operations modulo p, where no field with its precomputed inverse is
// at hand; a must not be zero modulo p for the inverse.
inline std::uint32_t inverseModulo(std::uint32_t a, std::uint32_t p) {
    return static_cast<std::uint32_t>(n_invmod(a, p));
}
inline std::uint32_t negateModulo(std::uint32_t a, std::uint32_t p) { return a == 0 ? 0 : p - a; }
inline std::uint32_t productModulo(std::uint32_t a, std::uint32_t b, std::uint32_t p) {
    return static_cast<std::uint32_t>(std::uint64_t{a} * b % p);
}

class PrimeField {
public:
    explicit PrimeField(std::uint32_t prime)
        : prime_(prime),
          square_(std::uint64_t{prime} * prime),
          inverse_(n_preinvert_limb(prime)),
          reciprocal_(~std::uint64_t{0} / prime) {}

    // p^2: below 2^62, so every value of the delayed reduction fits in int64.
    std::int64_t square() const { return static_cast<std::int64_t>(square_); }

    // value mod p, inline for the reduction's inner loop: with
    // r = floor((2^64 - 1) / p), the estimate floor(value * r / 2^64) of the
    // quotient falls short by at most one, so one subtraction corrects it.
    std::uint32_t reduce(std::uint64_t value) const {
        const auto quotient =
            static_cast<std::uint64_t>((static_cast<unsigned __int128>(value) * reciprocal_) >> 64);
        std::uint64_t remainder = value - quotient * prime_;
        if (remainder >= prime_)
            remainder -= prime_;
        return static_cast<std::uint32_t>(remainder);
    }
    std::uint32_t multiply(std::uint32_t a, std::uint32_t b) const {
        return static_cast<std::uint32_t>(n_mulmod2_preinv(a, b, prime_, inverse_));
    }
    // a must not be zero modulo p.
    std::uint32_t invert(std::uint32_t a) const { return inverseModulo(a, prime_); }

private:
    std::uint32_t prime_;
    std::uint64_t square_;
    mp_limb_t inverse_;
    std::uint64_t reciprocal_;
};

}  // namespace groebner::f4
