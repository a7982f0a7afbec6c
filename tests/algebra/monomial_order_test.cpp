// MonomialOrder, the definition of every order: worked pairs under block
// orders, the forms it takes (plain, restricted, homogenized), and the
// reference engine's comparators pinned to it on random monomials.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "algebra/monomial_order.h"
#include "tests/algebra/plain_orders.h"
#include "tests/algebra/random_orders.h"
#include "tests/algebra/test_support.h"

namespace groebner {
namespace {

using Kind = MonomialOrder::Kind;
using Vector = std::vector<std::uint32_t>;

MonomialOrder blocks(std::vector<MonomialOrder::Block> list) {
    return MonomialOrder::ofBlocks(std::move(list));
}

// Variables x, y, z, w (and t for a homogenized order); greater, then smaller.
TEST(MonomialOrder, WorkedPairsUnderBlockOrders) {
    struct Row {
        MonomialOrder order;
        Vector greater;
        Vector smaller;
    } const rows[] = {
        // grevlex(2),grevlex(2): the first block's degree outweighs the rest.
        {blocks({{Kind::grevlex, 2}, {Kind::grevlex, 2}}), {1, 0, 0, 0}, {0, 0, 5, 5}},
        // ... and within it grevlex: x beats y.
        {blocks({{Kind::grevlex, 2}, {Kind::grevlex, 2}}), {1, 0, 0, 0}, {0, 1, 1, 0}},
        // lex(1),grevlex(3): equal in x, then grevlex on y, z, w.
        {blocks({{Kind::lex, 1}, {Kind::grevlex, 3}}), {1, 0, 0, 9}, {1, 1, 0, 0}},
        {blocks({{Kind::lex, 1}, {Kind::grevlex, 3}}), {0, 0, 2, 0}, {0, 1, 0, 1}},
        // grlex(3),lex(1): the degree in x, y, z first.
        {blocks({{Kind::grlex, 3}, {Kind::lex, 1}}), {0, 2, 0, 0}, {1, 0, 0, 3}},
        {blocks({{Kind::grlex, 3}, {Kind::lex, 1}}), {1, 0, 0, 0}, {0, 0, 1, 4}},
        // Homogenized grevlex(2),lex(2), t last: total degree, then the blocks.
        {blocks({{Kind::grevlex, 2}, {Kind::lex, 2}}).homogenized(4), {0, 0, 0, 0, 3},
         {0, 0, 1, 1, 0}},
        {blocks({{Kind::grevlex, 2}, {Kind::lex, 2}}).homogenized(4), {1, 0, 0, 0, 1},
         {0, 0, 2, 0, 0}},
        // weights(1,2,1,0),grevlex: y^2 (weight 4) beats x^3 (weight 3);
        // x^2 and y weigh 2, and grevlex breaks the tie by degree; w weighs
        // nothing, and x*w beats z by the tie.
        {MonomialOrder::weighted({1, 2, 1, 0}, MonomialOrder::grevlex), {0, 2, 0, 0},
         {3, 0, 0, 0}},
        {MonomialOrder::weighted({1, 2, 1, 0}, MonomialOrder::grevlex), {2, 0, 0, 0},
         {0, 1, 0, 0}},
        {MonomialOrder::weighted({1, 2, 1, 0}, MonomialOrder::grevlex), {1, 0, 0, 1},
         {0, 0, 1, 0}},
        // weights(1,1,1,3),lex(2),grevlex(2): equal weights, then the blocks.
        {MonomialOrder::weighted({1, 1, 1, 3}, blocks({{Kind::lex, 2}, {Kind::grevlex, 2}})),
         {0, 1, 0, 0}, {0, 0, 1, 0}},
        // Homogenized weights(2,1),lex, t last: total degree, then the
        // weights (t weighs nothing), then lex.
        {MonomialOrder::weighted({2, 1}, MonomialOrder::lex).homogenized(2), {1, 0, 0},
         {0, 1, 0}},
        {MonomialOrder::weighted({2, 1}, MonomialOrder::lex).homogenized(2), {1, 0, 1},
         {0, 2, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.order.name());
        const auto n = static_cast<unsigned>(row.greater.size());
        EXPECT_GT(row.order.compare(row.greater.data(), row.smaller.data(), n), 0);
        EXPECT_LT(row.order.compare(row.smaller.data(), row.greater.data(), n), 0);
        EXPECT_EQ(row.order.compare(row.greater.data(), row.greater.data(), n), 0);
    }
}

TEST(MonomialOrder, NormalFormsRestrictionAndHomogenization) {
    // Adjacent lex blocks are lex, and so is a block of one variable; a
    // single block is its plain order.
    EXPECT_EQ(blocks({{Kind::lex, 2}, {Kind::lex, 3}}), MonomialOrder::lex);
    EXPECT_EQ(blocks({{Kind::grevlex, 1}, {Kind::lex, 3}}), MonomialOrder::lex);
    EXPECT_EQ(blocks({{Kind::grevlex, 5}}), MonomialOrder::grevlex);
    EXPECT_FALSE(blocks({{Kind::grevlex, 2}, {Kind::grevlex, 3}}).isPlain());
    EXPECT_EQ(blocks({{Kind::grevlex, 2}, {Kind::lex, 3}}).name(), "grevlex(2),lex(3)");
    EXPECT_THROW(blocks({{Kind::lex, 0}}), std::invalid_argument);

    // Each block keeps its remaining variables; an emptied block goes.
    const MonomialOrder order = blocks({{Kind::grevlex, 2}, {Kind::grlex, 1}, {Kind::lex, 2}});
    EXPECT_EQ(order.restricted({false, true, true, true, true}), MonomialOrder::lex);
    EXPECT_EQ(order.restricted({true, true, false, true, true}).name(), "grevlex(2),lex(2)");
    EXPECT_EQ(order.restricted({true, true, true, true, false}).name(), "grevlex(2),lex(2)");
    EXPECT_EQ(order.restricted({false, false, false, true, true}), MonomialOrder::lex);
    EXPECT_EQ(MonomialOrder::grlex.restricted({true, false}), MonomialOrder::grlex);

    EXPECT_EQ(MonomialOrder::lex.homogenized(3), MonomialOrder::grlex);
    EXPECT_EQ(MonomialOrder::grevlex.homogenized(3), MonomialOrder::grevlex);
    EXPECT_TRUE(MonomialOrder::grlex.homogenized(3).degreeFirst());
    EXPECT_TRUE(order.homogenized(5).isGraded());
    EXPECT_FALSE(order.isGraded());

    // Weights: restricted with their variables, kept first after the degree
    // of a homogenized order, never plain, and bounded in sum so that a
    // weighted degree fits in 64 bits.
    const MonomialOrder weighted = MonomialOrder::weighted({3, 1, 4}, MonomialOrder::grevlex);
    EXPECT_EQ(weighted.name(), "weights(3,1,4),grevlex");
    EXPECT_EQ(weighted.restricted({true, false, true}).name(), "weights(3,4),grevlex");
    EXPECT_EQ(weighted.homogenized(3).name(), "degree,weights(3,1,4),grevlex(3)");
    EXPECT_EQ(weighted.withoutWeights(), MonomialOrder::grevlex);
    EXPECT_FALSE(weighted.isPlain());
    EXPECT_FALSE(weighted.isGraded());
    EXPECT_NE(weighted, MonomialOrder::weighted({3, 1, 5}, MonomialOrder::grevlex));
    EXPECT_THROW(MonomialOrder::weighted({0xffffffffu, 1}, MonomialOrder::lex),
                 std::invalid_argument);
    EXPECT_THROW(MonomialOrder::weighted({1}, weighted), std::invalid_argument);
}

// On random monomials the restricted order compares as the order does on
// monomials free of the dropped variables.
TEST(MonomialOrder, RestrictionKeepsEveryComparison) {
    std::mt19937 random(15);
    for (int round = 0; round < 200; ++round) {
        const unsigned n = 2 + random() % 5;
        const MonomialOrder order = algebra_test::randomOrder(random, n);
        std::vector<bool> kept(n);
        unsigned count = 0;
        for (unsigned v = 0; v < n; ++v)
            count += (kept[v] = random() % 3 != 0) ? 1 : 0;
        if (count == 0)
            continue;
        const MonomialOrder restricted = order.restricted(kept);
        for (int pair = 0; pair < 20; ++pair) {
            Vector a = algebra_test::randomExponentVector(random, n, 3);
            Vector b = algebra_test::randomExponentVector(random, n, 3);
            Vector shortA, shortB;
            for (unsigned v = 0; v < n; ++v) {
                if (kept[v]) {
                    shortA.push_back(a[v]);
                    shortB.push_back(b[v]);
                } else {
                    a[v] = b[v] = 0;
                }
            }
            ASSERT_EQ(restricted.compare(shortA.data(), shortB.data(), count),
                      order.compare(a.data(), b.data(), n))
                << order.name() << " restricted to " << restricted.name();
        }
    }
}

// The reference engine's comparator is the definition, in fast forms for the
// plain orders.
void expectComparatorFollowsTheDefinition(const MonomialOrder& order, std::mt19937& random,
                                          unsigned n) {
    const MonomLess less(order);
    for (int pair = 0; pair < 200; ++pair) {
        const Vector a = algebra_test::randomExponentVector(random, n, 4);
        const Vector b = algebra_test::randomExponentVector(random, n, 4);
        Monom left, right;
        for (unsigned v = 0; v < n; ++v) {
            if (a[v] != 0)
                left[v] = a[v];
            if (b[v] != 0)
                right[v] = b[v];
        }
        ASSERT_EQ(less(left, right), order.compare(a.data(), b.data(), n) < 0)
            << order.name() << ": " << algebra_test::str(left) << " < "
            << algebra_test::str(right);
    }
}

TEST(MonomialOrder, ReferenceComparatorsFollowTheDefinition) {
    std::mt19937 random(1515);
    for (unsigned n = 1; n <= 6; ++n) {
        expectComparatorFollowsTheDefinition(MonomialOrder::lex, random, n);
        expectComparatorFollowsTheDefinition(MonomialOrder::grlex, random, n);
        expectComparatorFollowsTheDefinition(MonomialOrder::grevlex, random, n);
        for (int round = 0; round < 10; ++round)
            expectComparatorFollowsTheDefinition(algebra_test::randomOrder(random, n), random, n);
    }
}

}  // namespace
}  // namespace groebner
