#pragma once
// GMPint: the coefficient type, an owning arbitrary-precision signed integer.
// Division truncates toward zero; gcd is never negative.

#include <gmp.h>

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

namespace groebner {

class GMPint {
public:
    GMPint();
    GMPint(const GMPint& other);
    GMPint(GMPint&& other) noexcept;
    ~GMPint();

    GMPint& operator=(const GMPint& other);
    GMPint& operator=(GMPint&& other) noexcept;
    GMPint& operator=(long n);

    // The value of a non-empty run of decimal digits, converted by GMP at once.
    static GMPint fromDecimal(std::string_view digits);

    GMPint operator+(const GMPint& other) const;
    GMPint& operator-=(const GMPint& other);
    GMPint& operator*=(const GMPint& other);
    GMPint& operator/=(const GMPint& other);
    GMPint operator/(const GMPint& other) const;
    GMPint operator%(const GMPint& other) const;
    bool operator!=(const GMPint& other) const;
    GMPint operator-() const;

    GMPint operator+(long n) const;
    GMPint operator-(long n) const;
    GMPint& operator*=(long n);
    GMPint operator*(long n) const;
    bool operator==(long n) const;
    bool operator!=(long n) const;
    bool operator<(long n) const;
    bool operator>=(long n) const;

    // The GMP value, for converting to and from other integer types.
    mpz_srcptr get_mpz_t() const { return value; }
    mpz_ptr get_mpz_t() { return value; }

    // The bits of the absolute value: 0 for zero, 1 for ±1, 2 for ±2 and ±3.
    std::size_t bits() const { return mpz_sgn(value) == 0 ? 0 : mpz_sizeinbase(value, 2); }

    // The remainder in 0 .. modulus-1 of the division by a positive modulus.
    unsigned long residue(unsigned long modulus) const;

    friend std::ostream& operator<<(std::ostream& out, const GMPint& number);
    friend void appendDecimal(std::string& text, const GMPint& number);
    friend GMPint gcd(const GMPint& a, const GMPint& b);

private:
    mpz_t value;
};

std::ostream& operator<<(std::ostream& out, const GMPint& number);
// Appends the decimal digits, with a leading '-' when negative. Throws
// std::bad_alloc, owning nothing, when memory runs out (GMP's own stream
// output loses its buffers then).
void appendDecimal(std::string& text, const GMPint& number);
GMPint gcd(const GMPint& a, const GMPint& b);

}  // namespace groebner
