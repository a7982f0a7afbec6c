#pragma once
// Monom: a monomial over the variables of the run, stored sparsely as an
// ordered map from variable index to exponent, with its total degree cached.

#include <cstdint>
#include <map>

namespace groebner {

class Monom {
public:
    using Exponents = std::map<std::uint32_t, std::uint32_t>;

    // The monomial 1.
    Monom() = default;

    // The exponent of a variable, created as 0 when absent; for writing.
    // Invalidates the cached degree.
    std::uint32_t& operator[](std::uint32_t index) {
        power = notCached;
        return exponents[index];
    }

    // Sets the exponent, not 0, of a variable above every one held, without a
    // search: a monomial built in ascending variable index costs a constant
    // per variable.
    void appendVariable(std::uint32_t index, std::uint32_t exponent) {
        power = notCached;
        exponents.emplace_hint(exponents.end(), index, exponent);
    }

    // Entries in ascending variable index; only non-zero exponents unless a
    // caller wrote a 0 through operator[].
    const Exponents& getExponents() const { return exponents; }

    // The largest total degree a monomial may have.
    static constexpr std::int64_t maxPower = INT32_MAX;

    // Total degree, summed on first use and then cached. Throws
    // std::overflow_error when it exceeds maxPower: the graded orders compare
    // degrees, and a degree that wrapped around would give wrong results.
    std::int32_t getPower() const { return checkedPower(degree()); }

    // Total degree without the limit, for a monomial that is only compared,
    // such as the lcm of a queued pair; cached when it is within the limit.
    std::int64_t degree() const {
        if (power != notCached)
            return power;
        std::int64_t sum = 0;
        for (const auto& entry : exponents)
            sum += entry.second;
        if (sum <= maxPower)
            power = static_cast<std::int32_t>(sum);
        return sum;
    }

    // Same stored entries.
    bool operator==(const Monom& other) const {
        return degree() == other.degree() && exponents == other.exponents;
    }

    // Does d divide this monomial? Never fails on the degree.
    bool divisible(const Monom& d) const;

    // Throws std::overflow_error when the product's degree exceeds maxPower.
    Monom& operator*=(const Monom& other);
    Monom operator*(const Monom& other) const {
        Monom product(*this);
        return product *= other;
    }

    // Exact quotient when d divides this monomial; otherwise nothing changes.
    Monom& operator/=(const Monom& d);
    Monom operator/(const Monom& d) const {
        Monom quotient(*this);
        return quotient /= d;
    }

    friend Monom LCM(const Monom& a, const Monom& b);

private:
    static constexpr std::int32_t notCached = -1;

    static std::int32_t checkedPower(std::int64_t degree);

    Exponents exponents;
    // The cache is not part of the value: read-only operations fill it in.
    mutable std::int32_t power = 0;
};

// Least common multiple: the larger exponent of every variable. Its degree
// may exceed maxPower; only getPower reports that.
Monom LCM(const Monom& a, const Monom& b);

// Whether a and b share no variable, so that their lcm is their product.
bool coprime(const Monom& a, const Monom& b);

}  // namespace groebner
