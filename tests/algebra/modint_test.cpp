// The prime field coefficients: residues, arithmetic at the edges of 32 bits,
// inverses, the scope of a prime, and the normal form that the engine's
// primitive form gives over a field.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <stdexcept>
#include <thread>

#include "algebra/modint.h"
#include "algebra/modular_reduction.h"
#include "test_support.h"

namespace groebner::algebra_test {
namespace {

constexpr std::uint32_t largestPrime = 2147483647;  // 2^31 - 1

// Assigning a long needs a live PrimeScope on the calling thread; without one this throws
// std::logic_error, which the nesting test relies on.
ModInt residue(long n) {
    ModInt value;
    value = n;
    return value;
}

TEST(ModInt, ResiduesLieBetweenZeroAndThePrime) {
    const PrimeScope field(7);
    // C++ remainders take the sign of the dividend, so the expected value for a negative n is
    // lifted by 7: -15 % 7 is -1, and -1 + 7 gives 6.
    const struct {
        long n;
        std::uint32_t residue;
    } cases[] = {{0, 0}, {6, 6}, {7, 0}, {15, 1}, {-1, 6}, {-7, 0}, {-15, 6},
                 {LONG_MIN, static_cast<std::uint32_t>((LONG_MIN % 7 + 7) % 7)}};
    for (const auto& c : cases) {
        EXPECT_EQ(residue(c.n).residue(), c.residue) << c.n;
        // The plain integer need not be reduced first: the residue 1 equals 15 modulo 7.
        EXPECT_TRUE(residue(c.n) == c.n) << c.n;
        EXPECT_FALSE(residue(c.n) < 0) << c.n;
    }
}

TEST(ModInt, ArithmeticNearTheLargestPrimeDoesNotOverflow) {
    const PrimeScope field(largestPrime);
    const ModInt top = residue(-1);  // p - 1
    // The raw sum 2p - 2 is 4294967292, too large for a signed 32-bit integer; one subtraction of
    // p leaves p - 2.
    EXPECT_EQ((top + top).residue(), largestPrime - 2);
    EXPECT_EQ((top * top).residue(), 1u);  // (-1)^2
    ModInt difference = residue(1);
    // 1 - (p - 1) is 2 - p, below zero, and has to wrap round by p to 2.
    difference -= top;
    EXPECT_EQ(difference.residue(), 2u);
    EXPECT_EQ((-top).residue(), 1u);
    // Zero is its own negative; a bare p - 0 would give p, which is outside the range of residues.
    EXPECT_EQ((-ModInt()).residue(), 0u);
    ModInt scaled = residue(1 << 30);
    scaled *= 4L;  // 2^32 = 2 (mod 2^31 - 1)
    EXPECT_EQ(scaled.residue(), 2u);
}

TEST(ModInt, EveryNonZeroElementHasAnInverse) {
    for (const std::uint32_t p : {2u, 3u, 7u, 65521u, largestPrime}) {
        const PrimeScope field(p);
        for (const long n : {1L, 2L, 3L, 5L, 1000003L, -1L, -2L}) {
            const ModInt a = residue(n);
            // Some of these integers vanish modulo a small p, such as 2 and -2 modulo 2, or 3
            // modulo 3, and zero has no inverse.
            if (a == 0)
                continue;
            EXPECT_EQ((a * a.inverse()).residue(), 1u) << n << " mod " << p;
            EXPECT_EQ((a / a).residue(), 1u) << n << " mod " << p;
            EXPECT_TRUE(residue(12) % a == 0) << "every non-zero element divides";
        }
        EXPECT_THROW(ModInt().inverse(), std::domain_error);
        EXPECT_THROW(residue(1) / ModInt(), std::domain_error);
    }
}

TEST(PrimeScope, OnlyPrimesFromTwoTo2Pow31Minus1AreSupported) {
    // The candidates are 64 bits wide so that values past 32 bits can be asked about; 4294967311
    // would turn into 15 if cut to 32 bits.
    const struct {
        std::uint64_t p;
        bool supported;
    } cases[] = {{0, false},          {1, false},           {2, true},
                 {4, false},          {65521, true},        {65523, false},
                 {largestPrime, true}, {2147483648u, false}, {4294967311u, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(PrimeScope::isSupported(c.p), c.supported) << c.p;
        if (c.p <= UINT32_MAX && !c.supported) {
            EXPECT_THROW(PrimeScope(static_cast<std::uint32_t>(c.p)), std::invalid_argument);
        }
    }
}

TEST(PrimeScope, ScopesNestAndBelongToTheirThread) {
    EXPECT_EQ(ModInt::prime(), 0u);
    EXPECT_THROW(residue(1), std::logic_error) << "no residue outside a field";
    {
        const PrimeScope outer(5);
        {
            // The inner prime hides the outer one until this block ends: 12 is 1 modulo 11, then 2
            // modulo 5 again.
            const PrimeScope inner(11);
            EXPECT_EQ(residue(12).residue(), 1u);
            // Starts at 1 so that the 0 expected below can only have been written by the thread.
            std::uint32_t seenByOtherThread = 1;
            // The join comes before the read, so the captured local outlives the thread and the
            // two accesses do not race.
            std::thread([&] { seenByOtherThread = ModInt::prime(); }).join();
            EXPECT_EQ(seenByOtherThread, 0u);
        }
        EXPECT_EQ(ModInt::prime(), 5u);
        EXPECT_EQ(residue(12).residue(), 2u);
    }
    EXPECT_EQ(ModInt::prime(), 0u);
}

// Polynomials over Z/7, built from integer ones through reduceModulo.
Polynom<ModInt> modSeven(std::string_view text) { return reduceModulo(P<LexLess>(text)); }

// The call is qualified because this overload hides the enclosing namespace's str from plain
// lookup.
std::string str(const Polynom<ModInt>& p) { return algebra_test::str(residuesAsIntegers(p)); }

TEST(ModularPolynomial, ReductionModuloDropsMultiplesOfThePrime) {
    // The field must be open before modSeven builds any coefficient.
    const PrimeScope field(7);
    const struct {
        const char* integers;
        const char* residues;
    } cases[] = {
        {"-x^2 + 14*x*y - 8", "6*x^2 + 6"},
        {"7*x - 21", "0"},
        {"-123456789012345678901234567891*x + 1", "6*x + 1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(str(modSeven(c.integers)), c.residues) << c.integers;
}

TEST(ModularPolynomial, PrimitiveFormIsTheMonicForm) {
    const PrimeScope field(7);
    const struct {
        const char* integers;
        const char* monic;
    } cases[] = {
        {"3*x^2 + 2*y", "x^2 + 3*y"},  // 2/3 = 2*5 = 3
        {"x - 1", "x + 6"},
        {"-y + 2", "y + 5"},  // the leading coefficient 6 is no negative number
        {"5", "1"},
    };
    for (const auto& c : cases) {
        Polynom<ModInt> p = modSeven(c.integers);
        // Scales by the inverse of the leading coefficient: -y + 2 is 6*y + 2, 6 is its own
        // inverse, and 2*6 = 12 = 5.
        p.reduce();
        EXPECT_EQ(str(p), c.monic) << c.integers;
    }
}

}  // namespace
}  // namespace groebner::algebra_test
