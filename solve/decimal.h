#pragma once
// Decimal numbers of a given count of significant digits: the correctly
// rounded decimal of an exact rational, and its text ("-1.93185165257814",
// "5.17638090205041e-1", "0").

#include <gmpxx.h>

#include <string>

namespace groebner::solve {

// sign * significand * 10^(exponent - digits + 1), the significand of exactly
// `digits` decimal digits (no leading zero); zero has significand 0. `exact`
// when that is the number itself, not only its rounding.
struct Decimal {
    bool negative = false;
    mpz_class significand;
    long exponent = 0;
    unsigned digits = 1;
    bool exact = false;

    // The same digits, exact or not.
    bool sameDigits(const Decimal& other) const {
        return negative == other.negative && significand == other.significand &&
               exponent == other.exponent && digits == other.digits;
    }
    mpq_class value() const;
    // One digit before the point, then "e" and the exponent unless it is 0:
    // "-1.93185165257814", "5.17638090205042e-1". All digits of an inexact
    // number, trailing zeros too ("1.41421356237310"); an exact one without
    // them ("0", "2.5").
    std::string text() const;
};

// `value` rounded to `digits` significant digits, halves away from zero.
Decimal roundToDigits(const mpq_class& value, unsigned digits);

}  // namespace groebner::solve
