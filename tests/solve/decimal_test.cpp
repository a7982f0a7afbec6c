// Rounding exact rationals to significant digits and the text of the result:
// halves away from zero, the carry into a new decade, exact values without
// trailing zeros, inexact ones with all their digits.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "solve/decimal.h"

namespace {

using groebner::solve::roundToDigits;

struct Case {
    const char* value;  // a rational mpq_class reads
    unsigned digits;
    const char* text;
};

TEST(Decimal, RoundsToSignificantDigits) {
    const std::vector<Case> cases = {
        {"0", 15, "0"},
        {"1", 15, "1"},
        {"-5/2", 15, "-2.5"},
        {"1/3", 5, "3.3333e-1"},
        {"2/3", 5, "6.6667e-1"},
        {"-2/3", 5, "-6.6667e-1"},
        {"1/8", 2, "1.3e-1"},     // halfway, away from zero
        {"-1/8", 2, "-1.3e-1"},
        {"1/8", 3, "1.25e-1"},    // exact
        {"9995/1000", 3, "1.00e1"},  // carries into the next decade
        {"99999/10", 2, "1.0e4"},
        {"1/100000000000000", 15, "1e-14"},
        {"123456789/1", 4, "1.235e8"},
        {"12/10", 1, "1"},        // 1.2 rounds to 1, which is not exact
        {"1000000000000000000000001/1000000000000000000000000", 15, "1.00000000000000"},
        {"1000000000000000000000001/1000000000000000000000000", 30,
         "1.000000000000000000000001"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.value) + " to " + std::to_string(test.digits));
        mpq_class value(test.value);
        value.canonicalize();
        EXPECT_EQ(roundToDigits(value, test.digits).text(), test.text);
    }
}

TEST(Decimal, ValueIsTheRoundedNumber) {
    const mpq_class third(1, 3);
    const auto rounded = roundToDigits(third, 4);
    EXPECT_EQ(rounded.value(), mpq_class(3333, 10000));
    EXPECT_FALSE(rounded.exact);
    EXPECT_TRUE(roundToDigits(mpq_class(3, 4), 4).exact);
}

}  // namespace
