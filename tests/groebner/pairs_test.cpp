// The critical-pair queue: selection order, membership, duplicate pairs and
// pair keys beyond 16-bit positions.

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine_support.h"

namespace groebner::engine_test {
namespace {

const char* const duplicateLine = "AAAAA!!!!!!!!!11\n";

struct Taken {
    unsigned i;
    unsigned j;
    std::string lcm;
    bool operator==(const Taken&) const = default;
};

void PrintTo(const Taken& t, std::ostream* out) {
    *out << "(" << t.i << ", " << t.j << ") " << t.lcm;
}

std::vector<Taken> drain(Pairs& pairs) {
    std::vector<Taken> taken;
    while (!pairs.empty()) {
        taken.push_back({pairs.getfirstI(), pairs.getfirstJ(), show(pairs.getfirstM())});
        pairs.removefirst();
    }
    return taken;
}

TEST(Pairs, NewQueueIsEmptyAndRemovingFromItDoesNothing) {
    Pairs pairs;
    EXPECT_TRUE(pairs.empty());
    EXPECT_FALSE(pairs.contains(0, 1));
    pairs.removefirst();
    EXPECT_TRUE(pairs.empty());
    pairs.add(0, 1, mono({1}));
    EXPECT_FALSE(pairs.empty());
}

// Each row: two lcms where the second is the smaller one under grevlex, added
// in this order. Several of them are ordered the other way under lex or
// grlex, so the queue must not follow the order of the basis.
TEST(Pairs, TakesTheSmallestLcmUnderGrevlex) {
    struct Row {
        std::vector<std::uint32_t> later, sooner;
    };
    const std::vector<Row> rows = {
        {{0, 2}, {1}},           // y^2 after x: lex would take y^2 first
        {{0, 2}, {1, 0, 1}},     // y^2 after x*z: lex and grlex would take y^2 first
        {{1, 2}, {2, 0, 1}},     // x*y^2 after x^2*z: lex and grlex would take x*y^2 first
        {{0, 0, 3}, {0, 1, 1}},  // z^3 after y*z, lower degree first
        {{1}, {}},               // x after 1
        {{0, 3}, {1, 0, 2}},     // y^3 after x*z^2: lex and grlex would take y^3 first
    };
    for (const Row& row : rows) {
        const Monom later = mono(row.later);
        const Monom sooner = mono(row.sooner);
        SCOPED_TRACE(show(sooner) + " before " + show(later));
        ASSERT_TRUE(GrevlexLess()(sooner, later));
        Pairs pairs;
        pairs.add(0, 1, later);
        pairs.add(2, 3, sooner);
        const std::vector<Taken> expected = {{2, 3, show(sooner)}, {0, 1, show(later)}};
        EXPECT_EQ(drain(pairs), expected);
    }
}

// All pairs of positions 0 ... 24 in three sequences: the completion's two
// patterns, one position fixed while the other counts up (first fixed, then
// second fixed), and a shuffle, in which runs break off and change direction.
std::vector<std::vector<std::pair<unsigned, unsigned>>> pairSequences(std::mt19937& random) {
    std::vector<std::pair<unsigned, unsigned>> firstFixed, secondFixed;
    for (unsigned i = 0; i < 25; ++i)
        for (unsigned j = i + 1; j < 25; ++j)
            firstFixed.emplace_back(i, j);
    for (unsigned j = 1; j < 25; ++j)
        for (unsigned i = 0; i < j; ++i)
            secondFixed.emplace_back(i, j);
    auto shuffled = firstFixed;
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    return {firstFixed, secondFixed, shuffled};
}

// A stable sort by grevlex of everything added is the order of the queue:
// smallest lcm first, among equal lcms the one added first.
TEST(Pairs, TakesPairsInStableGrevlexOrder) {
    std::mt19937 random(20240611u);
    struct Added {
        unsigned i, j;
        Monom lcm;
    };
    const auto exponent = [&random](unsigned bound) {
        return static_cast<std::uint32_t>(random() % bound);
    };
    for (const auto& sequence : pairSequences(random)) {
        // One lcm for all, or few distinct ones, so that many lcms are equal.
        for (const bool oneLcm : {true, false}) {
            std::vector<Added> added;
            Pairs pairs;
            for (const auto& [i, j] : sequence) {
                const Monom lcm =
                    oneLcm ? mono({1}) : mono({exponent(3), exponent(2), exponent(3)});
                added.push_back({i, j, lcm});
                pairs.add(i, j, lcm);
            }
            std::stable_sort(added.begin(), added.end(), [](const Added& a, const Added& b) {
                return GrevlexLess()(a.lcm, b.lcm);
            });
            std::vector<Taken> expected;
            for (const Added& a : added)
                expected.push_back({a.i, a.j, show(a.lcm)});
            EXPECT_EQ(drain(pairs), expected);
        }
    }
}

// The lcm of two monomials within the degree limit may lie beyond it; the
// queue orders it by its full degree without an error.
TEST(Pairs, QueuesAnLcmOfDegreeBeyondTheLimit) {
    Pairs pairs;
    pairs.add(0, 1, mono({2000000000, 2000000000}));
    pairs.add(2, 3, mono({2000000000, 1}));
    pairs.add(4, 5, mono({1, 2000000000}));
    EXPECT_EQ(pairs.getfirstI(), 4u);  // x*y^2000000001 before x^2000000000*y under grevlex
    pairs.removefirst();
    EXPECT_EQ(pairs.getfirstI(), 2u);
    pairs.removefirst();
    EXPECT_EQ(pairs.getfirstI(), 0u);
    EXPECT_TRUE(pairs.contains(0, 1));
    EXPECT_EQ(pairs.getfirstM().degree(), 4000000000);
}

TEST(Pairs, ContainsAPairOnlyWhilePending) {
    Pairs pairs;
    pairs.add(1, 2, mono({1}));
    pairs.add(0, 3, mono({0, 2}));
    EXPECT_TRUE(pairs.contains(1, 2));
    EXPECT_FALSE(pairs.contains(2, 1));  // the smaller position comes first
    EXPECT_TRUE(pairs.contains(0, 3));
    EXPECT_FALSE(pairs.contains(0, 2));

    pairs.removefirst();  // (1, 2) first: x is smaller than y^2
    EXPECT_FALSE(pairs.contains(1, 2));
    EXPECT_TRUE(pairs.contains(0, 3));
    EXPECT_FALSE(pairs.empty());
    pairs.removefirst();
    EXPECT_FALSE(pairs.contains(0, 3));
    EXPECT_TRUE(pairs.empty());
}

TEST(Pairs, QueuingAPairTwiceIsReportedAndChangesNothing) {
    Pairs pairs;
    ::testing::internal::CaptureStdout();
    pairs.add(0, 1, mono({1}));
    const std::string afterFirst = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(afterFirst, "");

    ::testing::internal::CaptureStdout();
    pairs.add(0, 1, mono({0, 1}));  // another lcm: the positions alone make it a duplicate
    const std::string afterSecond = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(afterSecond, duplicateLine);

    const std::vector<Taken> expected = {{0, 1, "x"}};
    EXPECT_EQ(drain(pairs), expected);
    EXPECT_FALSE(pairs.contains(0, 1));
}

// With 16-bit halves (i * 65536 + j, modulo 2^32) (1, 2) and (0, 65538) would
// share a key, and so would (1, 65536) and (0, 131072), and (65536, 65537) and
// (0, 65537). Every one of these pairs is its own.
TEST(Pairs, PositionsFrom65536OnDoNotCollide) {
    const std::vector<std::pair<unsigned, unsigned>> positions = {
        {1, 2},     {0, 65538},     {1, 65536},     {0, 131072},
        {0, 65537}, {65536, 65537}, {65537, 65538}, {0, 65536}};
    Pairs pairs;
    ::testing::internal::CaptureStdout();
    unsigned degree = 1;
    for (const auto& [i, j] : positions)
        pairs.add(i, j, mono({degree++}));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");

    for (const auto& [i, j] : positions)
        EXPECT_TRUE(pairs.contains(i, j)) << i << ", " << j;
    EXPECT_FALSE(pairs.contains(65538, 0));
    EXPECT_FALSE(pairs.contains(0, 2));

    // Taken in the order of their lcms x, x^2, ...; each leaves alone.
    for (const auto& [i, j] : positions) {
        ASSERT_FALSE(pairs.empty());
        EXPECT_EQ(pairs.getfirstI(), i);
        EXPECT_EQ(pairs.getfirstJ(), j);
        pairs.removefirst();
        EXPECT_FALSE(pairs.contains(i, j));
    }
    EXPECT_TRUE(pairs.empty());

    // A real duplicate at large positions is still reported.
    ::testing::internal::CaptureStdout();
    pairs.add(0, 65538, mono({1}));
    pairs.add(0, 65538, mono({1}));
    pairs.add(1, 2, mono({1}));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), duplicateLine);
}

}  // namespace
}  // namespace groebner::engine_test
