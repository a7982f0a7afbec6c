/*
 * Rounds an exact rational to a fixed count of significant digits and prints the result, in GMP
 * integers and rationals throughout except for a first guess at the exponent. roundToDigits fills
 * a Decimal, and value() turns one back into a rational, which also settles whether the rounding
 * lost anything. text() relies on that answer to decide about trailing zeros.
 */
#include "solve/decimal.h"

namespace groebner::solve {

namespace {

mpz_class powerOfTen(unsigned long exponent) {
    mpz_class result;
    mpz_ui_pow_ui(result.get_mpz_t(), 10, exponent);
    return result;
}

// value * 10^shift, exactly.
mpq_class scaled(const mpq_class& value, long shift) {
    mpq_class result = value;
    if (shift >= 0)
        result *= mpq_class(powerOfTen(static_cast<unsigned long>(shift)));
    else
        result /= mpq_class(powerOfTen(static_cast<unsigned long>(-shift)));
    return result;
}

}  // namespace

mpq_class Decimal::value() const {
    mpq_class result = scaled(mpq_class(significand), exponent - static_cast<long>(digits) + 1);
    return negative ? mpq_class(-result) : result;
}

std::string Decimal::text() const {
    if (significand == 0)
        return "0";
    std::string digitsText = significand.get_str();
    // With 3 digits, an exact 5/2 has significand 250 and prints "2.5"; an inexact number keeps
    // its zeros because they are digits of the rounding.
    while (exact && digitsText.size() > 1 && digitsText.back() == '0')
        digitsText.pop_back();
    std::string result = negative ? "-" : "";
    result += digitsText[0];
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on
    // "." + string here.
    if (digitsText.size() > 1)
        result.append(".").append(digitsText, 1);
    if (exponent != 0)
        result.append("e").append(std::to_string(exponent));
    return result;
}

Decimal roundToDigits(const mpq_class& value, unsigned digits) {
    Decimal result;
    result.digits = digits;
    result.exact = value == 0;
    if (value == 0)
        return result;
    result.negative = value < 0;
    const mpq_class magnitude = abs(value);
    // 10^exponent <= magnitude < 10^(exponent+1), from an estimate by bit sizes.
    long exponent = static_cast<long>(
        (static_cast<double>(mpz_sizeinbase(magnitude.get_num_mpz_t(), 2)) -
         static_cast<double>(mpz_sizeinbase(magnitude.get_den_mpz_t(), 2))) *
        0.30102999566398120);
    // The floating-point estimate may miss in either direction; these two exact loops settle it.
    while (scaled(magnitude, -exponent) >= 10)
        ++exponent;
    while (scaled(magnitude, -exponent) < 1)
        --exponent;
    const mpq_class shifted = scaled(magnitude, static_cast<long>(digits) - 1 - exponent);
    // Working on the magnitude sends halves away from zero for both signs: 2.5 gives (2*5 + 2) /
    // (2*2) = 3.
    mpz_class twice = 2 * shifted.get_num() + shifted.get_den();  // floor(shifted + 1/2)
    mpz_fdiv_q(result.significand.get_mpz_t(), twice.get_mpz_t(),
               mpz_class(2 * shifted.get_den()).get_mpz_t());
    // Rounding up can add a digit: 999.96 to 4 digits gives 10000, stored as 1000 with exponent 3
    // instead of 2.
    if (result.significand == powerOfTen(digits)) {
        result.significand /= 10;
        ++exponent;
    }
    result.exponent = exponent;
    result.exact = result.value() == value;
    return result;
}

}  // namespace groebner::solve
