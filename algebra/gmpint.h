#pragma once
// GMPint: the coefficient type, an owning arbitrary-precision signed integer.
// Division truncates toward zero; gcd is never negative.

#include <gmp.h>

#include <iosfwd>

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

    friend std::ostream& operator<<(std::ostream& out, const GMPint& number);
    friend GMPint gcd(const GMPint& a, const GMPint& b);

private:
    mpz_t value;
};

std::ostream& operator<<(std::ostream& out, const GMPint& number);
GMPint gcd(const GMPint& a, const GMPint& b);

}  // namespace groebner
