// The monomial orders LexLess, GrlexLess and GrevlexLess: worked pairs, the ascending
// sequence of all monomials of degree at most 2, an exhaustive check against
// the textbook definitions on exponent vectors, and stored zero exponents.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "tests/algebra/plain_orders.h"
#include "tests/algebra/test_support.h"

namespace groebner {
namespace {

using algebra_test::cached;
using algebra_test::M;
using algebra_test::str;

// Checks one strict pair in both directions, so a comparator that returns true either way round
// fails on the second expectation. M() writes exponents through operator[], so both monomials
// other than 1 arrive without a cached degree.
template <class Order>
void expectAbove(const char* greaterText, const char* smallerText) {
    const Order less;
    const Monom greater = M(greaterText);
    const Monom smaller = M(smallerText);
    EXPECT_TRUE(less(smaller, greater)) << smallerText << " should be below " << greaterText;
    EXPECT_FALSE(less(greater, smaller)) << greaterText << " should not be below " << smallerText;
}

// Each row holds a pair and, for each order, the text of the greater one. For x*z against y^2 all
// degrees are 2: lex and grlex pick x*z for its larger x exponent, while grevlex looks at z first
// and picks y^2, which has none.
TEST(OrderWorkedPairs, GreaterOfEachPair) {
    struct Row {
        const char* a;
        const char* b;
        const char* lex;
        const char* grlex;
        const char* grevlex;
    } const rows[] = {
        {"x", "y", "x", "x", "x"},
        {"x", "y^2", "x", "y^2", "y^2"},
        {"x", "y*z", "x", "y*z", "y*z"},
        {"x^2", "x*y", "x^2", "x^2", "x^2"},
        {"x^2", "y*z", "x^2", "x^2", "x^2"},
        {"x*y", "z^2", "x*y", "x*y", "x*y"},
        {"x*y", "x*z", "x*y", "x*y", "x*y"},
        {"y*z", "x*z", "x*z", "x*z", "x*z"},
        {"x*z", "y^2", "x*z", "x*z", "y^2"},
        {"x*y^2", "x^2*z", "x^2*z", "x^2*z", "x*y^2"},
        {"x*z^2", "y^3", "x*z^2", "x*z^2", "y^3"},
        {"y", "1", "y", "y", "y"},
        {"z", "1", "z", "z", "z"},
        // Further pairs whose variable sets differ.
        {"x*w", "y*z", "x*w", "x*w", "y*z"},
        {"x^2*w", "x*y*z", "x^2*w", "x^2*w", "x*y*z"},
        {"y^2*w", "y*z^2", "y^2*w", "y^2*w", "y*z^2"},
        {"x", "v2147483648^5", "x", "v2147483648^5", "v2147483648^5"},
        {"x*v2147483648", "x*v7", "x*v7", "x*v7", "x*v7"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.a) + " against " + row.b);
        auto other = [&](const char* greater) { return greater == row.a ? row.b : row.a; };
        expectAbove<LexLess>(row.lex, other(row.lex));
        expectAbove<GrlexLess>(row.grlex, other(row.grlex));
        expectAbove<GrevlexLess>(row.grevlex, other(row.grevlex));
    }
}

// Left undefined on purpose of the language rule: an order without a specialization below fails to
// compile instead of running with no expected list. The lists are written by hand and serve as
// both input and expected answer.
template <class Order>
struct AscendingDegreeTwo;
// Lex ignores the total degree, so z^2 stays below y: the y exponents 0 and 1 decide before z is
// looked at.
template <>
struct AscendingDegreeTwo<LexLess> {
    static std::vector<std::string> list() {
        return {"1", "z", "z^2", "y", "y*z", "y^2", "x", "x*z", "x*y", "x^2"};
    }
};
// Degree comes first, then lex. Among the monomials of degree 2, x*z is above y^2 because its x
// exponent is 1 against 0.
template <>
struct AscendingDegreeTwo<GrlexLess> {
    static std::vector<std::string> list() {
        return {"1", "z", "y", "x", "z^2", "y*z", "y^2", "x*z", "x*y", "x^2"};
    }
};
// Differs from the grlex list only in the places of x*z and y^2: the larger z exponent puts x*z
// below.
template <>
struct AscendingDegreeTwo<GrevlexLess> {
    static std::vector<std::string> list() {
        return {"1", "z", "y", "x", "z^2", "y*z", "x*z", "y^2", "x*y", "x^2"};
    }
};

template <class Order>
class OrderOf : public ::testing::Test {};
TYPED_TEST_SUITE(OrderOf, algebra_test::AllOrders, algebra_test::OrderNames);

// Comparing texts keeps the order under test out of the check itself and makes a failure readable.
std::vector<std::string> texts(const std::vector<Monom>& monomials) {
    std::vector<std::string> result;
    for (const Monom& m : monomials)
        result.push_back(str(m));
    return result;
}

// The whole ascending sequence, reached by sorting several permutations and
// by a map keyed under the order, as a term map is.
TYPED_TEST(OrderOf, SortsAllMonomialsOfDegreeAtMostTwo) {
    const std::vector<std::string> expected = AscendingDegreeTwo<TypeParam>::list();
    std::vector<Monom> monomials;
    for (const std::string& text : expected)
        monomials.push_back(M(text));

    // Six inputs in all: ascending, descending and four shuffles.
    std::vector<std::vector<Monom>> permutations = {monomials, monomials};
    std::reverse(permutations[1].begin(), permutations[1].end());
    // The fixed seed repeats the same shuffles on each run with a given standard library.
    std::mt19937 random(20240601);
    for (int round = 0; round < 4; ++round) {
        permutations.push_back(monomials);
        std::shuffle(permutations.back().begin(), permutations.back().end(), random);
    }
    for (std::vector<Monom>& permutation : permutations) {
        // Monomials are rebuilt from text, so the sort starts without cached degrees and the
        // permutation stays as it was for the map below.
        std::vector<Monom> fresh;
        for (const Monom& m : permutation)
            fresh.push_back(M(str(m)));  // no degrees cached
        std::sort(fresh.begin(), fresh.end(), TypeParam());
        EXPECT_EQ(texts(fresh), expected);

        // A map drops a key that is equivalent to one already present, so two monomials wrongly
        // held equivalent show up as a missing entry in the walk.
        std::map<Monom, int, TypeParam> keyed;
        for (const Monom& m : permutation)
            keyed.emplace(M(str(m)), 0);
        std::vector<Monom> walked;
        for (const auto& entry : keyed)
            walked.push_back(entry.first);
        EXPECT_EQ(texts(walked), expected);
    }
}

// Runs all 100 ordered pairs of the ten monomials, including each with itself, where i < j is
// false and the order must not put a monomial below itself.
TYPED_TEST(OrderOf, EveryPairOfDegreeAtMostTwoBothWays) {
    const std::vector<std::string> expected = AscendingDegreeTwo<TypeParam>::list();
    const TypeParam less;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        for (std::size_t j = 0; j < expected.size(); ++j) {
            const Monom a = M(expected[i]);
            // For odd i the right operand has its degree cached while the left one does not, so
            // the result must not depend on which side has a cache.
            const Monom b = i % 2 ? cached(M(expected[j])) : M(expected[j]);
            EXPECT_EQ(less(a, b), i < j) << expected[i] << " < " << expected[j];
        }
    }
}

// Textbook definitions on dense exponent vectors, read from variable 0 on.
using Vector = std::vector<std::uint32_t>;

int degree(const Vector& v) { return static_cast<int>(std::accumulate(v.begin(), v.end(), 0u)); }

// The first parameter is only a tag that selects the overload. Both vectors must have the same
// length, since only a.size() bounds the loop.
bool textbookLess(LexLess, const Vector& a, const Vector& b) {
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return a[i] < b[i];
    return false;
}

// Calls the lex overload only between equal degrees, so y^2 is above x because 2 > 1, whatever the
// variables.
bool textbookLess(GrlexLess, const Vector& a, const Vector& b) {
    if (degree(a) != degree(b))
        return degree(a) < degree(b);
    return textbookLess(LexLess(), a, b);
}

// On equal degrees the last differing variable decides, and the larger exponent there is the
// smaller monomial. For x*z = (1,0,1) and y^2 = (0,2,0), position 2 gives 1 > 0, so x*z is less.
bool textbookLess(GrevlexLess, const Vector& a, const Vector& b) {
    if (degree(a) != degree(b))
        return degree(a) < degree(b);
    // The test runs before the decrement, so the body sees size - 1 down to 0 and the unsigned
    // index is never used after wrapping.
    for (std::size_t i = a.size(); i-- > 0;)
        if (a[i] != b[i])
            return a[i] > b[i];
    return false;
}

// All monomials of degree at most 3 in four variables stored at sparse,
// widely spaced indices (the last one above 2^31), compared pair by pair.
TYPED_TEST(OrderOf, AgreesWithTheTextbookOrder) {
    // Position i of a vector stands for variable indices[i]. The indices must stay ascending, or
    // the vector positions would no longer follow the variable order. The last one does not fit a
    // signed 32-bit integer.
    const std::uint32_t indices[] = {0, 2, 7, 0x80000000u};
    std::vector<Vector> vectors;
    // The nested bounds yield 35 vectors, hence 1225 ordered pairs.
    for (std::uint32_t a = 0; a <= 3; ++a)
        for (std::uint32_t b = 0; a + b <= 3; ++b)
            for (std::uint32_t c = 0; a + b + c <= 3; ++c)
                for (std::uint32_t d = 0; a + b + c + d <= 3; ++d)
                    vectors.push_back({a, b, c, d});
    // Zeros are skipped because a stored zero is an entry that can change a comparison, which the
    // dense definitions cannot express.
    auto build = [&](const Vector& v) {
        Monom m;
        for (std::size_t i = 0; i < v.size(); ++i)
            if (v[i] != 0)
                m[indices[i]] = v[i];
        return m;
    };
    const TypeParam less;
    for (const Vector& a : vectors) {
        for (const Vector& b : vectors) {
            const bool expected = textbookLess(TypeParam(), a, b);
            // The texts are built only for a mismatch, and each comparison gets newly built
            // monomials.
            if (less(build(a), build(b)) != expected)
                ADD_FAILURE() << str(build(a)) << " < " << str(build(b)) << " should be "
                              << expected;
        }
    }
}

// Equivalent means that neither is below the other; the two may still hold different entries, as
// x^0 and 1 do under grlex.
enum class Relation { below, above, equivalent };

template <class Order>
Relation relate(const char* a, const char* b) {
    const Order less;
    const bool below = less(M(a), M(b));
    const bool above = less(M(b), M(a));
    // Both directions true would break the strict weak ordering that sorting and maps rely on. The
    // failure is recorded and the function still returns a relation.
    EXPECT_FALSE(below && above) << a << " and " << b << " are each below the other";
    return below ? Relation::below : above ? Relation::above : Relation::equivalent;
}

// A stored zero exponent takes part in the comparisons like any entry.
TEST(OrderStoredZeros, Table) {
    // The three orders may disagree on one pair: x*y^0 against x is above under lex, equivalent
    // under grlex and below under grevlex. Under grlex a map would therefore treat these two as
    // the same key.
    struct Row {
        const char* a;
        const char* b;
        Relation lex;
        Relation grlex;
        Relation grevlex;
    } const rows[] = {
        {"x^0", "1", Relation::above, Relation::equivalent, Relation::equivalent},
        {"x*y^0", "x", Relation::above, Relation::equivalent, Relation::below},
        {"x*y^0", "x*z", Relation::above, Relation::below, Relation::below},
        {"x*y^0", "x*y", Relation::below, Relation::below, Relation::below},
        {"x*z^0", "x", Relation::above, Relation::equivalent, Relation::below},
        {"x*z^0", "x*y^0", Relation::below, Relation::below, Relation::below},
        {"x^0*z", "z", Relation::above, Relation::above, Relation::equivalent},
        {"y^0*z", "z", Relation::above, Relation::above, Relation::equivalent},
        {"y^0*z", "x^0*z", Relation::below, Relation::below, Relation::below},
        {"x*y^0", "x*y^0", Relation::equivalent, Relation::equivalent, Relation::equivalent},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.a) + " against " + row.b);
        // The trace names only the pair, so the label tells which order failed.
        EXPECT_EQ(relate<LexLess>(row.a, row.b), row.lex) << "lex";
        EXPECT_EQ(relate<GrlexLess>(row.a, row.b), row.grlex) << "grlex";
        EXPECT_EQ(relate<GrevlexLess>(row.a, row.b), row.grevlex) << "grevlex";
    }
}

}  // namespace
}  // namespace groebner
