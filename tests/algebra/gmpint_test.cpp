// GMPint: truncating division, gcd, the exact mixed operations with a signed
// long, comparisons, output and value semantics.

#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <string>
#include <vector>

#include "algebra/gmpint.h"
#include "tests/algebra/test_support.h"

namespace groebner {
namespace {

using algebra_test::num;
using algebra_test::str;
using algebra_test::Z;

// Exact reference arithmetic for operands around the long range.
using Wide = __int128;

// Decimal text of a 128-bit value, which std::to_string does not take. The digits come off the low
// end and go in at the front: 42 gives "2", then "42". Zero is handled first, since the loop would
// leave it with no digit at all.
std::string wideText(Wide value) {
    if (value == 0)
        return "0";
    const bool negative = value < 0;
    // The conversion to unsigned comes before the negation, so that the negation wraps in a
    // defined way; negating the smallest Wide as a signed value would overflow.
    unsigned __int128 magnitude =
        negative ? -static_cast<unsigned __int128>(value) : static_cast<unsigned __int128>(value);
    std::string digits;
    while (magnitude != 0) {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(magnitude % 10)));
        magnitude /= 10;
    }
    return negative ? "-" + digits : digits;
}

// The operands of the mixed operations. LONG_MIN matters most: its magnitude 2^63 does not fit in
// a long, so an operator that simply negates its operand goes wrong there.
const std::vector<long> kLongs = {0, 1, -1, 3, -3, 42, LONG_MAX, LONG_MAX - 1, LONG_MIN, LONG_MIN + 1};

// Values in and just outside the long range, with their exact reference.
struct Sample {
    GMPint value;
    Wide exact;
};

// The values of kLongs and three more from just beyond both ends of the range. These three are
// built with the mixed operators themselves, so a fault in +, - or * with a long shows up in each
// test that uses the samples.
std::vector<Sample> samples() {
    std::vector<Sample> result;
    for (long n : kLongs)
        result.push_back({num(n), n});
    // The reference is widened before 1 is added, because LONG_MAX + 1 would overflow as a long.
    result.push_back({num(LONG_MAX) + 1L, static_cast<Wide>(LONG_MAX) + 1});
    result.push_back({num(LONG_MIN) - 1L, static_cast<Wide>(LONG_MIN) - 1});
    // This is 2^63 again, now as a product instead of a sum, so the list holds two equal values of
    // different origin.
    result.push_back({num(LONG_MIN) * -1L, -static_cast<Wide>(LONG_MIN)});
    return result;
}

TEST(GMPintBasics, DefaultIsZero) {
    const GMPint zero;
    EXPECT_TRUE(zero == 0L);
    EXPECT_FALSE(zero != 0L);
    EXPECT_TRUE(zero >= 0L);
    EXPECT_FALSE(zero < 0L);
    EXPECT_EQ(str(zero), "0");
}

TEST(GMPintBasics, StreamOutputWritesDecimalAndReturnsTheStream) {
    std::ostringstream out;
    // The last insertion in the chain is that of a GMPint, so the address compared below is the
    // one its operator returned.
    std::ostream& returned = out << num(-17) << '|' << num(0) << '|' << Z("123456789012345678901234567890");
    EXPECT_EQ(&returned, &out);
    EXPECT_EQ(out.str(), "-17|0|123456789012345678901234567890");
}

// Decimal text both ways, across the word sizes where the conversions take
// shortcuts: a long's 19 digits, an unsigned 64-bit word's 19 and 20.
TEST(GMPintBasics, DecimalTextBothWays) {
    std::vector<Sample> values = samples();
    // In turn the largest number of 19 digits, 2^64 - 1 with 20 digits, 2^64 as the first value
    // beyond a 64-bit word, and 10^20 with 21 digits.
    for (const Wide exact : {Wide{9999999999999999999ULL}, Wide{18446744073709551615ULL},
                             Wide{18446744073709551615ULL} + 1, Wide{1000000000000000000} * 100})
        values.push_back({Z(wideText(exact)), exact});
    for (const Sample& sample : values) {
        const std::string expected = wideText(sample.exact);
        // The text starts out non-empty, so that overwriting it instead of appending would be
        // noticed.
        std::string text = "x";
        appendDecimal(text, sample.value);
        EXPECT_EQ(text, "x" + expected);
        // fromDecimal is given digits without a sign here, so a negative sample is read back as
        // its magnitude: "-42" would be read as "42".
        const std::string digits = sample.exact < 0 ? expected.substr(1) : expected;
        const GMPint read = GMPint::fromDecimal(digits);
        EXPECT_EQ(str(read), digits);
    }
}

TEST(GMPintBasics, NegationOfZeroHasNoSign) {
    EXPECT_EQ(str(-GMPint()), "0");
    EXPECT_EQ(str(num(0) * -1L), "0");
    GMPint zero;
    zero *= -1L;
    EXPECT_EQ(str(zero), "0");
    EXPECT_EQ(str(num(-5) * -1L), "5");
}

TEST(GMPintBasics, UnaryMinusIsExactAndLeavesTheOperand) {
    // The negation of LONG_MIN is 2^63, one more than LONG_MAX, so the result has to leave the
    // range of a long.
    const GMPint smallest = num(LONG_MIN);
    EXPECT_EQ(str(-smallest), "9223372036854775808");
    EXPECT_EQ(str(smallest), "-9223372036854775808");
    EXPECT_EQ(str(-Z("-100000000000000000000")), "100000000000000000000");
}

// Quotients truncate toward zero; the remainder is 0 or has the dividend's
// sign, and dividend = quotient * divisor + remainder.
TEST(GMPintDivision, TruncatesTowardZero) {
    // Operands and results are text because several exceed a long. For 7 by -2 the quotient is -3
    // with remainder 1; rounding down would give -4 and -1 instead.
    struct Case {
        const char* dividend;
        const char* divisor;
        const char* quotient;
        const char* remainder;
    } const cases[] = {
        {"7", "-2", "-3", "1"},
        {"-7", "2", "-3", "-1"},
        {"-7", "-2", "3", "-1"},
        {"7", "2", "3", "1"},
        {"-6", "3", "-2", "0"},
        {"0", "-5", "0", "0"},
        {"1", "-5", "0", "1"},
        {"-1", "5", "0", "-1"},
        {"-9223372036854775808", "-1", "9223372036854775808", "0"},
        {"-9223372036854775808", "3", "-3074457345618258602", "-2"},
        {"85070591730234615865843651857942052864", "-9223372036854775808", "-9223372036854775808",
         "0"},
        {"-85070591730234615865843651857942052865", "9223372036854775808", "-9223372036854775808",
         "-1"},
        {"-100000000000000000000", "7", "-14285714285714285714", "-2"},
        {"100000000000000000003", "-10000000000", "-10000000000", "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dividend) + " by " + c.divisor);
        const GMPint a = Z(c.dividend);
        const GMPint b = Z(c.divisor);

        const GMPint q = a / b;
        const GMPint r = a % b;
        EXPECT_EQ(str(q), c.quotient);
        EXPECT_EQ(str(r), c.remainder);

        // The compound form works on a copy, since a is still needed as the dividend in the checks
        // below.
        GMPint inPlace = a;
        inPlace /= b;
        EXPECT_EQ(str(inPlace), c.quotient);

        // Rebuilds the dividend from the computed results, so that they must fit each other as
        // well as the table: -3 * -2 + 1 = 7.
        GMPint back = q;
        back *= b;
        EXPECT_FALSE(back + r != a) << "quotient * divisor + remainder is not the dividend";

        // Read only after all the operations, so that a change to either operand by any of them is
        // seen.
        EXPECT_EQ(str(a), c.dividend);
        EXPECT_EQ(str(b), c.divisor);
    }
}

// Zero is neutral, so gcd(0, -5) is 5 and gcd(0, 0) is 0. With LONG_MIN and 0 the result is 2^63,
// which no longer fits in a long although both operands do.
TEST(GMPintGcd, IsNeverNegative) {
    struct Case {
        const char* a;
        const char* b;
        const char* gcd;
    } const cases[] = {
        {"-4", "6", "2"},
        {"-12", "-18", "6"},
        {"17", "5", "1"},
        {"0", "-5", "5"},
        {"0", "0", "0"},
        {"-7", "-7", "7"},
        {"-9223372036854775808", "0", "9223372036854775808"},
        {"-9223372036854775808", "-9223372036854775808", "9223372036854775808"},
        {"-9223372036854775808", "9223372036854775807", "1"},
        {"85070591730234615865843651857942052864", "-18446744073709551616", "18446744073709551616"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("gcd(") + c.a + ", " + c.b + ")");
        const GMPint a = Z(c.a);
        const GMPint b = Z(c.b);
        EXPECT_EQ(str(gcd(a, b)), c.gcd);
        // The swapped call must agree, also where only one operand is zero, negative or larger
        // than a word.
        EXPECT_EQ(str(gcd(b, a)), c.gcd);
        EXPECT_EQ(str(a), c.a);
        EXPECT_EQ(str(b), c.b);
    }
}

// +, - and * with a long are exact for every pair, the extremes included.
TEST(GMPintMixedLong, SumDifferenceAndProductAreExact) {
    for (const Sample& a : samples()) {
        for (long n : kLongs) {
            SCOPED_TRACE(wideText(a.exact) + " and " + std::to_string(n));
            EXPECT_EQ(str(a.value + n), wideText(a.exact + n));
            EXPECT_EQ(str(a.value - n), wideText(a.exact - n));
            // The reference cannot overflow: the largest product in magnitude, (LONG_MIN - 1) *
            // LONG_MIN, is 2^126 + 2^63, below the 2^127 limit of Wide.
            EXPECT_EQ(str(a.value * n), wideText(a.exact * n));
            GMPint product = a.value;
            product *= n;
            EXPECT_EQ(str(product), wideText(a.exact * n));
            EXPECT_EQ(str(a.value), wideText(a.exact)) << "operand changed";
        }
    }
}

TEST(GMPintMixedLong, AddingANegativeIsSubtractingItsMagnitude) {
    EXPECT_FALSE(num(10) + -3L != num(10) - 3L);
    EXPECT_FALSE(num(10) - -3L != num(10) + 3L);
    // Adding LONG_MIN cannot be done by subtracting -LONG_MIN, which does not exist as a long; its
    // magnitude has to be formed as an unsigned number.
    EXPECT_EQ(str(num(0) + LONG_MIN), "-9223372036854775808");
    EXPECT_EQ(str(num(0) - LONG_MIN), "9223372036854775808");
    EXPECT_EQ(str(num(LONG_MIN) + LONG_MIN), "-18446744073709551616");
    EXPECT_EQ(str(num(LONG_MAX) - LONG_MIN), "18446744073709551615");
}

TEST(GMPintMixedLong, ComparisonsAreSigned) {
    for (const Sample& a : samples()) {
        for (long n : kLongs) {
            SCOPED_TRACE(wideText(a.exact) + " against " + std::to_string(n));
            // On the reference side n is widened to 128 bits, so samples outside the long range
            // are compared by their true value: 2^63 is above LONG_MAX, not equal to LONG_MIN.
            EXPECT_EQ(a.value == n, a.exact == n);
            EXPECT_EQ(a.value != n, a.exact != n);
            EXPECT_EQ(a.value < n, a.exact < n);
            EXPECT_EQ(a.value >= n, a.exact >= n);
        }
    }
    EXPECT_TRUE(num(-1) < 0L);
    EXPECT_FALSE(num(-1) >= 0L);
}

TEST(GMPintBasics, InequalityOfTwoValues) {
    const std::vector<Sample> all = samples();
    // Every ordered pair is compared, each sample with itself included, so both equal and unequal
    // outcomes occur in both orders.
    for (const Sample& a : all)
        for (const Sample& b : all)
            EXPECT_EQ(a.value != b.value, a.exact != b.exact)
                << wideText(a.exact) << " against " << wideText(b.exact);
    // The same value reached by different roads.
    EXPECT_FALSE(num(LONG_MAX) + 1L != num(LONG_MIN) * -1L);
    // 2^64 and 2^64 + 1 differ only in the lowest bit, and neither fits in a 64-bit word.
    EXPECT_TRUE(Z("18446744073709551616") != Z("18446744073709551617"));
}

TEST(GMPintBasics, ArithmeticWithTwoValues) {
    EXPECT_EQ(str(Z("9223372036854775807") + Z("9223372036854775807")), "18446744073709551614");
    // Operands of opposite sign, both near 2^64 in magnitude, cancel down to -1.
    EXPECT_EQ(str(Z("-18446744073709551616") + Z("18446744073709551615")), "-1");

    GMPint a = Z("-18446744073709551616");
    a -= Z("-18446744073709551616");
    EXPECT_EQ(str(a), "0");
    // The assignment replaces the old value by a small one, and the subtraction then leads below
    // LONG_MIN: -5 - (2^63 - 1).
    a = -5L;
    a -= num(LONG_MAX);
    EXPECT_EQ(str(a), "-9223372036854775812");

    GMPint square = Z("9223372036854775807");
    square *= Z("9223372036854775807");
    EXPECT_EQ(str(square), "85070591730234615847396907784232501249");
    square *= Z("-1");
    EXPECT_EQ(str(square), "-85070591730234615847396907784232501249");
}

TEST(GMPintValueSemantics, CopiesAreIndependent) {
    const GMPint original = Z("-123456789012345678901");

    GMPint copy(original);
    // Several operators that modify their left side run on the copy in turn; the final assignment
    // leaves 7, and none of these steps may reach the original.
    copy *= num(3);
    copy -= num(1);
    copy /= num(2);
    copy = 7L;
    EXPECT_EQ(str(copy), "7");
    EXPECT_EQ(str(original), "-123456789012345678901");

    GMPint assigned;
    assigned = original;
    assigned *= -1L;
    EXPECT_EQ(str(assigned), "123456789012345678901");
    EXPECT_EQ(str(original), "-123456789012345678901");

    // The source of an assignment may change afterwards without effect.
    GMPint source = num(11);
    GMPint target;
    target = source;
    source = 12L;
    EXPECT_EQ(str(target), "11");
}

TEST(GMPintValueSemantics, SelfAssignmentKeepsTheValue) {
    // The value is wider than 64 bits, so an assignment that gave up the old number before reading
    // the source would lose it.
    GMPint a = Z("-98765432109876543210");
    const GMPint& alias = a;
    a = alias;
    EXPECT_EQ(str(a), "-98765432109876543210");

    // Operands that are the object itself.
    a *= alias;
    EXPECT_EQ(str(a), "9754610579850632525677488187778997104100");
    // alias refers to a itself and so already sees the square; the difference is therefore 0.
    a -= alias;
    EXPECT_EQ(str(a), "0");
}

}  // namespace
}  // namespace groebner
