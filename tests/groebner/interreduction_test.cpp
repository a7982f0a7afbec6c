// Interreduction: every element reduced by the others until nothing changes.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine_support.h"

namespace groebner::engine_test {
namespace {

using P = Poly<LexLess>;
P lex(const std::vector<Term>& terms) { return poly<LexLess>(terms); }

struct ReduceCase {
    std::string what;
    std::vector<P> input;
    std::vector<P> expected;  // at their positions; no sorting is involved
};

TEST(Interreduction, ReducesEachElementByTheOthersInPlace) {
    const P x = lex({{1, {1}}});
    const P y = lex({{1, {0, 1}}});
    const P one = lex({{1, {}}});
    const P xMinusY = lex({{1, {1}}, {-1, {0, 1}}});
    const P xPlusY = lex({{1, {1}}, {1, {0, 1}}});
    const std::vector<ReduceCase> cases = {
        {"empty", {}, {}},
        {"one element", {xMinusY}, {xMinusY}},
        {"nothing reducible", {lex({{1, {1}}, {2, {}}}), lex({{3, {0, 2}}, {-1, {0, 1}}})},
         {lex({{1, {1}}, {2, {}}}), lex({{3, {0, 2}}, {-1, {0, 1}}})}},
        // x - y vanishes by the others; x + y, moved up to position 0, then
        // reduces to x; y stays.
        {"x - y, x + y, y", {xMinusY, xPlusY, y}, {x, y}},
        // x - y reduces by x + y to -2y, stored as y; x + y then reduces by
        // that y, rewritten in the same pass, to x.
        {"x - y, x + y", {xMinusY, xPlusY}, {y, x}},
        {"x + y, x - y", {xPlusY, xMinusY}, {y, x}},
        {"x, 1", {x, one}, {one}},
        {"1, x", {one, x}, {one}},
        {"the last element vanishes", {x, y, lex({{1, {1, 1}}, {1, {0, 1}}})}, {x, y}},
        // x + y is irreducible until x*y + y^2 + y, after it, becomes y: the
        // second pass rewrites it.
        {"rewritten in a later pass", {xPlusY, lex({{1, {1, 1}}, {1, {0, 2}}, {1, {0, 1}}})},
         {x, y}},
        // x^2 + 2y + 3 by x - 1 leaves 2y + 4, stored as y + 2.
        {"remainder made primitive",
         {lex({{1, {1}}, {-1, {}}}), lex({{1, {2}}, {2, {0, 1}}, {3, {}}})},
         {lex({{1, {1}}, {-1, {}}}), lex({{1, {0, 1}}, {2, {}}})}},
        // x^2 - 2y + 3 by x - 1 leaves -2y + 4, stored as y - 2.
        {"remainder with a negative leading coefficient",
         {lex({{1, {1}}, {-1, {}}}), lex({{1, {2}}, {-2, {0, 1}}, {3, {}}})},
         {lex({{1, {1}}, {-1, {}}}), lex({{1, {0, 1}}, {-2, {}}})}},
    };
    for (const ReduceCase& c : cases) {
        SCOPED_TRACE(c.what);
        Basis<LexLess> b = basis(c.input);
        ASSERT_EQ(b.getSize(), c.input.size());
        b.reduce();
        EXPECT_PRED_FORMAT2(sameElements, b, c.expected);
    }
}

// The constant absorbs everything under every order.
template <class Order>
void expectConstantAbsorbs(const char* order) {
    SCOPED_TRACE(order);
    Basis<Order> b = basis<Order>({poly<Order>({{2, {1, 1}}, {1, {0, 0, 1}}}),
                                   poly<Order>({{3, {0, 2}}, {-1, {1}}}), poly<Order>({{5, {}}}),
                                   poly<Order>({{1, {0, 1}}, {1, {2}}})});
    b.reduce();
    const std::vector<Poly<Order>> one = {poly<Order>({{1, {}}})};
    EXPECT_PRED_FORMAT2(sameElements, b, one);
}

TEST(Interreduction, ConstantAbsorbsEveryElement) {
    expectConstantAbsorbs<LexLess>("lex");
    expectConstantAbsorbs<GrlexLess>("grlex");
    expectConstantAbsorbs<GrevlexLess>("grevlex");
}

// Under grevlex x*z - y^2 leads with y^2, and y^3 + 1 reduces by it to
// x*y*z + 1; under lex x*z leads and nothing is reducible.
TEST(Interreduction, LeadingTermsFollowTheOrder) {
    const std::vector<Term> binomial = {{1, {1, 0, 1}}, {-1, {0, 2}}};
    const std::vector<Term> cube = {{1, {0, 3}}, {1, {}}};
    {
        Basis<GrevlexLess> b = basis<GrevlexLess>({poly<GrevlexLess>(binomial), poly<GrevlexLess>(cube)});
        b.reduce();
        const std::vector<Poly<GrevlexLess>> expected = {
            poly<GrevlexLess>({{1, {0, 2}}, {-1, {1, 0, 1}}}),
            poly<GrevlexLess>({{1, {1, 1, 1}}, {1, {}}})};
        EXPECT_PRED_FORMAT2(sameElements, b, expected);
    }
    {
        Basis<LexLess> b = basis<LexLess>({poly<LexLess>(binomial), poly<LexLess>(cube)});
        b.reduce();
        const std::vector<P> unchanged = {poly<LexLess>(binomial), poly<LexLess>(cube)};
        EXPECT_PRED_FORMAT2(sameElements, b, unchanged);
    }
}

}  // namespace
}  // namespace groebner::engine_test
