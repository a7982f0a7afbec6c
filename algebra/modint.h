#pragma once
// ModInt: an element of the prime field Z/p, the coefficient type of the
// reference engine when it computes over Z/p. The prime is the one a
// PrimeScope puts in force on the calling thread; every value is a
// residue in 0 .. p-1.
//
// The engine is written for integer coefficients, with a primitive form
// reached through gcd and a sign test. Over a field those answer so that the
// same code paths give the monic form: no residue is negative, the gcd of a
// non-zero a with anything is a itself (a unit, so the primitive form divides
// by the leading coefficient), and every non-zero element divides every other
// (a % b is 0), so the remainder never scales.

#include <cstdint>
#include <iosfwd>

namespace groebner {

class ModInt {
public:
    // Zero.
    ModInt() = default;

    // The residue of n modulo the prime in force.
    ModInt& operator=(long n);

    // The residue r, which must already lie in 0 .. p-1.
    static ModInt fromResidue(std::uint32_t r) {
        ModInt value;
        value.residue_ = r;
        return value;
    }

    std::uint32_t residue() const { return residue_; }

    // The prime in force on this thread; 0 outside any PrimeScope.
    static std::uint32_t prime() { return currentPrime; }

    ModInt operator+(const ModInt& other) const {
        const std::uint32_t sum = residue_ + other.residue_;  // below 2^32
        return fromResidue(sum >= currentPrime ? sum - currentPrime : sum);
    }
    ModInt& operator-=(const ModInt& other) {
        residue_ = residue_ >= other.residue_ ? residue_ - other.residue_
                                              : residue_ + (currentPrime - other.residue_);
        return *this;
    }
    ModInt operator-() const { return fromResidue(residue_ == 0 ? 0 : currentPrime - residue_); }
    ModInt& operator*=(const ModInt& other) {
        residue_ = static_cast<std::uint32_t>(static_cast<std::uint64_t>(residue_) *
                                              other.residue_ % currentPrime);
        return *this;
    }
    ModInt operator*(const ModInt& other) const {
        ModInt product(*this);
        return product *= other;
    }
    ModInt& operator*=(long n);

    // Division by a non-zero element; throws std::domain_error for zero.
    ModInt& operator/=(const ModInt& other) { return *this *= other.inverse(); }
    ModInt operator/(const ModInt& other) const {
        ModInt quotient(*this);
        return quotient /= other;
    }
    // 0 for a non-zero divisor: in a field every non-zero element divides.
    ModInt operator%(const ModInt& other) const;

    bool operator==(const ModInt& other) const { return residue_ == other.residue_; }
    bool operator!=(const ModInt& other) const { return residue_ != other.residue_; }
    // Against an integer n, taken modulo the prime.
    bool operator==(long n) const;
    bool operator!=(long n) const { return !(*this == n); }
    // No residue is negative: the primitive form never flips the sign.
    bool operator<(long n) const { return n > 0 && residue_ < static_cast<unsigned long>(n); }

    // The multiplicative inverse of a non-zero element; throws
    // std::domain_error for zero.
    ModInt inverse() const;

private:
    friend class PrimeScope;
    inline static thread_local std::uint32_t currentPrime = 0;

    std::uint32_t residue_ = 0;
};

std::ostream& operator<<(std::ostream& out, const ModInt& number);

// a when a is non-zero, else b: a unit generates the same ideal as any gcd, and
// the choice makes the primitive form of a polynomial its monic form.
inline ModInt gcd(const ModInt& a, const ModInt& b) { return a != 0 ? a : b; }

// Puts a prime in force for ModInt on the calling thread for the scope's
// lifetime; the previous one comes back at its end, so scopes may nest and
// threads may each work over their own prime.
class PrimeScope {
public:
    // The primes a run may compute over: 2 .. 2^31 - 1, so that a sum of two
    // residues fits in 32 bits.
    static bool isSupported(std::uint64_t p);

    // Throws std::invalid_argument when p is not a supported prime.
    explicit PrimeScope(std::uint32_t p);
    ~PrimeScope() { ModInt::currentPrime = previous; }
    PrimeScope(const PrimeScope&) = delete;
    PrimeScope& operator=(const PrimeScope&) = delete;

private:
    std::uint32_t previous;
};

}  // namespace groebner
