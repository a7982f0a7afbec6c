// Standard monomials of monomial ideals: counted, listed, or found infinite.

#include "f4/fglm_staircase.h"

#include <algorithm>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

namespace groebner::f4 {
namespace {

struct Staircase {
    unsigned variables;
    std::vector<Exponents> generators;
    std::optional<std::size_t> count;
};

TEST(Staircase, CountsStandardMonomialsOrSaysInfinite) {
    const Staircase cases[] = {
        {2, {{2, 0}, {0, 2}}, 4},
        {2, {{2, 0}, {1, 1}, {0, 3}}, 4},           // 1, x, y, y^2
        {3, {{1, 0, 0}, {0, 2, 0}, {0, 0, 3}}, 6},  // a box 1 x 2 x 3
        {3, {{2, 0, 0}, {0, 2, 0}, {0, 0, 2}, {1, 1, 1}}, 7},
        {2, {{3, 0}, {0, 3}, {2, 0}}, 6},  // x^3 is redundant: the box 2 x 3
        {2, {{0, 0}}, 0},                  // the generator 1
        {1, {{5}}, 5},
        {0, {}, 1},  // no variables: only the monomial 1
        {2, {{1, 1}}, std::nullopt},
        {2, {{4, 0}, {1, 1}}, std::nullopt},  // y^k is standard for every k
        {2, {}, std::nullopt},
    };
    for (const Staircase& c : cases) {
        EXPECT_EQ(countStandardMonomials(c.variables, c.generators), c.count);
        EXPECT_EQ(isZeroDimensional(c.variables, c.generators), c.count.has_value());
    }
}

TEST(Staircase, ListsExactlyTheMonomialsNoGeneratorDivides) {
    const std::vector<Exponents> generators = {{3, 0, 0}, {0, 2, 0}, {0, 0, 2}, {1, 0, 1}, {2, 1, 0}};
    const auto listed = standardMonomials(3, generators, 100);
    ASSERT_TRUE(listed);
    std::vector<Exponents> expected;
    for (std::uint32_t a = 0; a < 4; ++a)
        for (std::uint32_t b = 0; b < 3; ++b)
            for (std::uint32_t c = 0; c < 3; ++c)
                if (std::none_of(generators.begin(), generators.end(), [&](const Exponents& g) {
                        return g[0] <= a && g[1] <= b && g[2] <= c;
                    }))
                    expected.push_back({a, b, c});
    std::vector<Exponents> got;
    for (std::size_t k = 0; k < listed->size(); k += 3)
        got.push_back({(*listed)[k], (*listed)[k + 1], (*listed)[k + 2]});
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, expected);
}

TEST(Staircase, StopsAtTheLimit) {
    const std::vector<Exponents> box = {{10, 0}, {0, 10}};
    EXPECT_EQ(countStandardMonomials(2, box, 99), std::nullopt);
    EXPECT_EQ(countStandardMonomials(2, box, 100), 100u);
    EXPECT_EQ(standardMonomials(2, box, 99), std::nullopt);
}

TEST(Staircase, ComparesUnderEachOrder) {
    // x*z^2 against y^3 (same degree) and against x^2 (lower degree).
    const std::uint32_t xz2[] = {1, 0, 2}, y3[] = {0, 3, 0}, x2[] = {2, 0, 0};
    EXPECT_GT(MonomialOrder::lex.compare(xz2, y3, 3), 0);
    EXPECT_GT(MonomialOrder::grlex.compare(xz2, y3, 3), 0);
    EXPECT_LT(MonomialOrder::grevlex.compare(xz2, y3, 3), 0);
    EXPECT_LT(MonomialOrder::lex.compare(xz2, x2, 3), 0);
    EXPECT_GT(MonomialOrder::grlex.compare(xz2, x2, 3), 0);
    EXPECT_GT(MonomialOrder::grevlex.compare(xz2, x2, 3), 0);
    // Homogenized grlex, z the homogenizing variable: a smaller power of z wins.
    EXPECT_LT(MonomialOrder::grlex.homogenized(2).compare(xz2, y3, 3), 0);
    EXPECT_EQ(MonomialOrder::grevlex.compare(y3, y3, 3), 0);
}

}  // namespace
}  // namespace groebner::f4
