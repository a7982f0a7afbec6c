/*
 * Wraps GMP's mpz calls so that each object owns one initialised integer from construction to
 * destruction. Binary operators write into a fresh local result and return it, while the compound
 * ones write into the left operand, which GMP permits even when both operands are the same object.
 * Operands of type long go to GMP's word-sized routines without building a temporary integer.
 * Decimal reading and writing each have a short path for values that fit a machine word.
 */
#include "algebra/gmpint.h"

#include <gmpxx.h>

#include <charconv>
#include <cstdint>
#include <ostream>
#include <string>

namespace groebner {

namespace {

// |n| as an unsigned long; exact for the most negative long too, since the
// negation is done in unsigned arithmetic.
unsigned long magnitude(long n) {
    return n < 0 ? 0UL - static_cast<unsigned long>(n) : static_cast<unsigned long>(n);
}

}  // namespace

GMPint::GMPint() { mpz_init(value); }

GMPint::GMPint(const GMPint& other) { mpz_init_set(value, other.value); }

// mpz_init does not allocate, so a move is a swap with an empty integer.
GMPint::GMPint(GMPint&& other) noexcept {
    mpz_init(value);
    mpz_swap(value, other.value);
}

GMPint::~GMPint() { mpz_clear(value); }

GMPint GMPint::fromDecimal(std::string_view digits) {
    GMPint number;
    // Up to 19 digits fit an unsigned 64-bit word: read without a copy.
    constexpr std::size_t wordDigits = 19;
    // Nineteen nines are still below 2^64, about 1.8 * 10^19, while twenty digits may not be.
    // Where unsigned long is narrower than 64 bits, even short input takes the string path, since
    // mpz_set_ui would cut the word.
    if (digits.size() <= wordDigits && sizeof(unsigned long) >= sizeof(std::uint64_t)) {
        std::uint64_t word = 0;
        // Horner's rule: "407" gives 4, then 40, then 407. Characters are not checked, so the
        // caller must pass digits only.
        for (const char digit : digits)
            word = word * 10 + static_cast<std::uint64_t>(digit - '0');
        mpz_set_ui(number.value, static_cast<unsigned long>(word));
        return number;
    }
    const std::string text(digits);  // mpz_set_str reads a terminated string
    mpz_set_str(number.value, text.c_str(), 10);
    return number;
}

GMPint& GMPint::operator=(const GMPint& other) {
    mpz_set(value, other.value);
    return *this;
}

GMPint& GMPint::operator=(GMPint&& other) noexcept {
    // The source leaves with the old value and frees it in its own destructor; moving an object
    // onto itself changes nothing.
    mpz_swap(value, other.value);
    return *this;
}

GMPint& GMPint::operator=(long n) {
    mpz_set_si(value, n);
    return *this;
}

GMPint GMPint::operator+(const GMPint& other) const {
    GMPint sum;
    mpz_add(sum.value, value, other.value);
    return sum;
}

GMPint& GMPint::operator-=(const GMPint& other) {
    mpz_sub(value, value, other.value);
    return *this;
}

GMPint& GMPint::operator*=(const GMPint& other) {
    mpz_mul(value, value, other.value);
    return *this;
}

GMPint& GMPint::operator/=(const GMPint& other) {
    // The divisor must not be zero, here and in the two operators below. -7 / 2 gives -3.
    mpz_tdiv_q(value, value, other.value);
    return *this;
}

GMPint GMPint::operator/(const GMPint& other) const {
    GMPint quotient;
    mpz_tdiv_q(quotient.value, value, other.value);
    return quotient;
}

GMPint GMPint::operator%(const GMPint& other) const {
    GMPint remainder;
    // The remainder takes the sign of the dividend, matching the truncated quotient: -7 % 2 is -1,
    // as -3 * 2 - 1 = -7.
    mpz_tdiv_r(remainder.value, value, other.value);
    return remainder;
}

bool GMPint::operator!=(const GMPint& other) const { return mpz_cmp(value, other.value) != 0; }

GMPint GMPint::operator-() const {
    GMPint negated;
    mpz_neg(negated.value, value);
    return negated;
}

GMPint GMPint::operator+(long n) const {
    GMPint sum;
    // GMP's word routines take unsigned operands, so the sign of n picks the operation: adding -3
    // subtracts 3.
    if (n >= 0)
        mpz_add_ui(sum.value, value, magnitude(n));
    else
        mpz_sub_ui(sum.value, value, magnitude(n));
    return sum;
}

GMPint GMPint::operator-(long n) const {
    GMPint difference;
    if (n >= 0)
        mpz_sub_ui(difference.value, value, magnitude(n));
    else
        mpz_add_ui(difference.value, value, magnitude(n));
    return difference;
}

GMPint& GMPint::operator*=(long n) {
    mpz_mul_si(value, value, n);
    return *this;
}

GMPint GMPint::operator*(long n) const {
    GMPint product;
    mpz_mul_si(product.value, value, n);
    return product;
}

bool GMPint::operator==(long n) const { return mpz_cmp_si(value, n) == 0; }
bool GMPint::operator!=(long n) const { return mpz_cmp_si(value, n) != 0; }
bool GMPint::operator<(long n) const { return mpz_cmp_si(value, n) < 0; }
bool GMPint::operator>=(long n) const { return mpz_cmp_si(value, n) >= 0; }

// Floor division keeps the result non-negative: -7 modulo 5 gives 3, where operator% would give
// -2.
unsigned long GMPint::residue(unsigned long modulus) const { return mpz_fdiv_ui(value, modulus); }

std::ostream& operator<<(std::ostream& out, const GMPint& number) {
    std::string text;
    appendDecimal(text, number);
    return out << text;
}

void appendDecimal(std::string& text, const GMPint& number) {
    if (mpz_fits_slong_p(number.value)) {
        char digits[24];  // a sign and the 19 digits of a long
        const auto end = std::to_chars(digits, digits + sizeof digits, mpz_get_si(number.value)).ptr;
        text.append(digits, end);
        return;
    }
    // Room for every digit, the sign and GMP's terminating zero.
    const std::size_t start = text.size();
    // In base 10 mpz_sizeinbase may report one digit too many, so the text can end before the
    // reserved room does; the last resize cuts it at the terminating zero.
    text.resize(start + mpz_sizeinbase(number.value, 10) + 2);
    mpz_get_str(text.data() + start, 10, number.value);
    text.resize(text.find('\0', start));
}

GMPint gcd(const GMPint& a, const GMPint& b) {
    GMPint divisor;
    // A zero operand yields the other's absolute value, and two zeros yield 0.
    mpz_gcd(divisor.value, a.value, b.value);
    return divisor;
}

}  // namespace groebner
