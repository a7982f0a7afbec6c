// The reference engine's shortcuts give the plain completion's basis: the
// completion of the homogenized system under orders that are not graded,
// and the minimal elements of monomials alone.

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "algebra/modint.h"
#include "algebra/monomial_order.h"
#include "algebra/orders.h"
#include "algebra/statistics.h"
#include "engine_support.h"
#include "groebner/homogenized_completion.h"
#include "groebner/monomial_basis.h"
#include "random_systems.h"

namespace groebner::engine_test {
namespace {

// The order is a value here, not a type, because block orders differ only in their run-time
// contents. Polynomials stay as generated, without the primitive form and the removal of
// duplicates that basis() brings.
std::vector<Poly<>> polynomials(const System& system, const MonomLess& order) {
    std::vector<Poly<>> result;
    for (const auto& terms : system.polynomials)
        result.push_back(poly(terms, order));
    return result;
}

// Completes each system that the guard accepts by both routes. sameElements compares position by
// position, so the sequence of the elements must agree too, not just the set.
void expectHomogenizedAsPlain(const MonomLess& order) {
    Statistics statistics;
    int homogenized = 0;
    for (const System& system : randomSystems()) {
        const auto in = polynomials(system, order);
        if (!completesHomogenized(in))
            continue;
        ++homogenized;
        SCOPED_TRACE(show(in));
        EXPECT_PRED_FORMAT2(sameElements, basis(homogenizedBasis(in, noProgress(), statistics)),
                            elements(basis(in).makeBasis()));
    }
    // Without this count a guard that refused every system would let the loop pass with nothing
    // compared; at least 51 of the 100 systems must get through.
    EXPECT_GT(homogenized, 50);  // the table is mostly inhomogeneous
}

TEST(HomogenizedCompletion, GivesThePlainCompletionsBasisUnderLex) {
    expectHomogenizedAsPlain(LexLess());
}

// A random system has 2 to 4 variables. The first two orders cover four; the third covers three,
// so in a system with four variables w lies outside its blocks.
TEST(HomogenizedCompletion, GivesThePlainCompletionsBasisUnderBlockOrders) {
    using Kind = MonomialOrder::Kind;
    // t comes after the blocks, and after variables that the blocks leave out.
    for (const MonomialOrder& order :
         {MonomialOrder::ofBlocks({{Kind::grevlex, 2}, {Kind::lex, 2}}),
          MonomialOrder::ofBlocks({{Kind::lex, 1}, {Kind::grevlex, 3}}),
          MonomialOrder::ofBlocks({{Kind::grlex, 2}, {Kind::grlex, 1}})}) {
        SCOPED_TRACE(order.name());
        expectHomogenizedAsPlain(order);
    }
}

TEST(HomogenizedCompletion, OnlyForInhomogeneousInputsUnderOrdersNotGraded) {
    // Homogeneity counts per polynomial: x^2 - y*z has degree 2 and x degree 1, yet the list
    // qualifies. In x^2 - y below, degrees 2 and 1 meet in one polynomial.
    const std::vector<Poly<>> homogeneous = {poly<LexLess>({{1, {2}}, {-1, {0, 1, 1}}}),
                                             poly<LexLess>({{1, {1}}})};
    const std::vector<Poly<>> inhomogeneous = {poly<LexLess>({{1, {2}}, {-1, {0, 1}}})};
    EXPECT_FALSE(completesHomogenized(homogeneous));
    EXPECT_TRUE(completesHomogenized(inhomogeneous));
    EXPECT_FALSE(completesHomogenized(
        std::vector<Poly<>>{poly<GrlexLess>({{1, {2}}, {-1, {0, 1}}})}));
}

// Monomial sets: duplicates, multiples of others, a scaled copy, the constant.
template <class Order>
void expectMinimalMonomials(const std::vector<std::vector<Term>>& monomials) {
    std::vector<Poly<>> in;
    for (const auto& terms : monomials)
        in.push_back(poly<Order>(terms));
    // minimalMonomialBasis is called only on input that this check accepts; a failure leaves the
    // helper here.
    ASSERT_TRUE(monomialsAlone(in));
    Statistics statistics;
    EXPECT_PRED_FORMAT2(sameElements, basis(minimalMonomialBasis(in, statistics)),
                        elements(basis(in).makeBasis()));
}

TEST(MonomialBasis, IsTheMinimalMonomialsAsTheCompletionGivesThem) {
    const std::vector<std::vector<std::vector<Term>>> cases = {
        {{{1, {2}}}, {{3, {1, 1}}}, {{-2, {2, 1}}}, {{1, {1, 1}}}, {{5, {0, 3}}}},
        {{{2, {0, 0, 1}}}, {{1, {}}}, {{1, {4, 4}}}},
        {{{1, {1}}}, {{1, {0, 1}}}, {{1, {0, 0, 1}}}, {{1, {1, 1, 1}}}},
        {{{7, {3, 0, 2}}}},
    };
    // In the first case x^2*y is a multiple of x^2 and the two x*y coincide once primitive. The
    // rest, smallest first, is y^3, x*y, x^2 under lex but x*y, x^2, y^3 under grevlex.
    for (const auto& monomials : cases) {
        expectMinimalMonomials<LexLess>(monomials);
        expectMinimalMonomials<GrevlexLess>(monomials);
    }
    // Random sets in 70 variables, past the 64 bits that fold the variables.
    std::mt19937 random(7);
    for (int set = 0; set < 20; ++set) {
        std::vector<std::vector<Term>> monomials;
        for (int k = 0; k < 30; ++k) {
            std::vector<std::uint32_t> exponents(70, 0);
            // Every monomial gets total degree 3, so one divides another only if they are equal.
            // Even sets use 4 variables, which have just 20 such monomials, so 30 draws must
            // repeat some.
            for (int factor = 0; factor < 3; ++factor)
                ++exponents[random() % (set % 2 == 0 ? 4 : 70)];
            monomials.push_back({{1 + static_cast<long>(random() % 3), exponents}});
        }
        expectMinimalMonomials<GrlexLess>(monomials);
    }
}

// Each polynomial needs exactly one term, and an empty list does not qualify either; a single x +
// 1 beside x rules out the whole list.
TEST(MonomialBasis, NotForOtherInputs) {
    EXPECT_FALSE(monomialsAlone(std::vector<Poly<>>{}));
    EXPECT_FALSE(monomialsAlone(std::vector<Poly<>>{Poly<>(LexLess())}));
    EXPECT_FALSE(monomialsAlone(std::vector<Poly<>>{poly<LexLess>({{1, {1}}}),
                                                    poly<LexLess>({{1, {1}}, {1, {}}})}));
}

}  // namespace
}  // namespace groebner::engine_test
