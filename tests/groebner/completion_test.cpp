// Buchberger completion and the chain criterion.

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine_support.h"

namespace groebner::engine_test {
namespace {

using P = Poly<LexLess>;
P lex(const std::vector<Term>& terms) { return poly<LexLess>(terms); }

struct CompletionCase {
    std::string what;
    std::vector<P> input;
    std::vector<P> expected;  // sorted by leading monomial
};

TEST(Completion, ReducedBasisUnderLex) {
    const P x = lex({{1, {1}}});
    const P y = lex({{1, {0, 1}}});
    const std::vector<CompletionCase> cases = {
        {"empty", {}, {}},
        {"one element, made primitive", {lex({{-4, {1}}, {6, {0, 1}}})},
         {lex({{2, {1}}, {-3, {0, 1}}})}},
        // S = -2y is appended as y; x - y then vanishes and x + y becomes x.
        {"x - y, x + y", {lex({{1, {1}}, {-1, {0, 1}}}), lex({{1, {1}}, {1, {0, 1}}})}, {y, x}},
        // Coprime leading monomials: no S-polynomial, only interreduction.
        {"coprime leading monomials", {lex({{1, {1}}, {1, {0, 1}}}), lex({{1, {0, 1}}, {1, {}}})},
         {lex({{1, {0, 1}}, {1, {}}}), lex({{1, {1}}, {-1, {}}})}},
        // The product of the leading monomials lies beyond the degree limit;
        // the pair is settled without forming it.
        {"coprime leading monomials beyond the degree limit",
         {lex({{1, {2000000000}}, {-1, {}}}), lex({{1, {0, 2000000000}}, {-1, {}}})},
         {lex({{1, {0, 2000000000}}, {-1, {}}}), lex({{1, {2000000000}}, {-1, {}}})}},
        {"already reduced", {lex({{1, {1}}, {-1, {0, 2}}}), lex({{1, {0, 3}}, {-1, {}}})},
         {lex({{1, {0, 3}}, {-1, {}}}), lex({{1, {1}}, {-1, {0, 2}}})}},
        {"already reduced, up to factors",
         {lex({{-2, {1}}, {2, {0, 2}}}), lex({{3, {0, 3}}, {-3, {}}}),
          lex({{2, {0, 3}}, {-2, {}}})},
         {lex({{1, {0, 3}}, {-1, {}}}), lex({{1, {1}}, {-1, {0, 2}}})}},
        // x^2 + y + z - 1, x + y^2 + z - 1, x + y + z^2 - 1.
        {"three quadrics",
         {lex({{1, {2}}, {1, {0, 1}}, {1, {0, 0, 1}}, {-1, {}}}),
          lex({{1, {1}}, {1, {0, 2}}, {1, {0, 0, 1}}, {-1, {}}}),
          lex({{1, {1}}, {1, {0, 1}}, {1, {0, 0, 2}}, {-1, {}}})},
         {lex({{1, {0, 0, 6}}, {-4, {0, 0, 4}}, {4, {0, 0, 3}}, {-1, {0, 0, 2}}}),
          lex({{2, {0, 1, 2}}, {1, {0, 0, 4}}, {-1, {0, 0, 2}}}),
          lex({{1, {0, 2}}, {-1, {0, 1}}, {-1, {0, 0, 2}}, {1, {0, 0, 1}}}),
          lex({{1, {1}}, {1, {0, 1}}, {1, {0, 0, 2}}, {-1, {}}})}},
        // (x^2, x*y + y^2) needs y^3, the remainder of their S-polynomial.
        {"appended element", {lex({{1, {2}}}), lex({{1, {1, 1}}, {1, {0, 2}}})},
         {lex({{1, {0, 3}}}), lex({{1, {1, 1}}, {1, {0, 2}}}), lex({{1, {2}}})}},
    };
    for (const CompletionCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Basis<LexLess> input = basis(c.input);
        const std::vector<P> before = elements(input);
        const Basis<LexLess> result = input.makeBasis();
        EXPECT_PRED_FORMAT2(sameElements, result, c.expected);
        EXPECT_PRED_FORMAT2(sameElements, input, before);
    }
}

template <class Order>
void expectConstantGivesOne(const char* order) {
    SCOPED_TRACE(order);
    const Basis<Order> input =
        basis<Order>({poly<Order>({{1, {1}}, {-1, {0, 2}}}), poly<Order>({{1, {0, 1, 1}}, {2, {}}}),
                      poly<Order>({{-6, {}}}), poly<Order>({{1, {0, 0, 3}}, {1, {1}}})});
    const std::vector<Poly<Order>> one = {poly<Order>({{1, {}}})};
    EXPECT_PRED_FORMAT2(sameElements, input.makeBasis(), one);
    // A constant that only a completion reveals: x, x + 1.
    const Basis<Order> hidden =
        basis<Order>({poly<Order>({{1, {1}}}), poly<Order>({{1, {1}}, {1, {}}})});
    EXPECT_PRED_FORMAT2(sameElements, hidden.makeBasis(), one);
}

TEST(Completion, ConstantGivesOneUnderEveryOrder) {
    expectConstantGivesOne<LexLess>("lex");
    expectConstantGivesOne<GrlexLess>("grlex");
    expectConstantGivesOne<GrevlexLess>("grevlex");
}

// The same generators x*z - y^2, y^3 - x under each order; the reduced bases
// differ, each sorted by its own order.
TEST(Completion, LeadingTermsFollowTheOrder) {
    const std::vector<Term> first = {{1, {1, 0, 1}}, {-1, {0, 2}}};
    const std::vector<Term> second = {{1, {0, 3}}, {-1, {1}}};
    {
        const auto result =
            basis<GrevlexLess>({poly<GrevlexLess>(first), poly<GrevlexLess>(second)}).makeBasis();
        // y^2 leads the first; y^3 - x reduces by it to x*y*z - x.
        const std::vector<Poly<GrevlexLess>> expected = {
            poly<GrevlexLess>({{1, {0, 2}}, {-1, {1, 0, 1}}}),
            poly<GrevlexLess>({{1, {1, 1, 1}}, {-1, {1}}}),
            poly<GrevlexLess>({{1, {2, 0, 2}}, {-1, {1, 1}}})};
        EXPECT_PRED_FORMAT2(sameElements, result, expected);
    }
    {
        const auto result = basis<LexLess>({poly<LexLess>(first), poly<LexLess>(second)}).makeBasis();
        // x = y^3 eliminates x: x - y^3 and y^3*z - y^2.
        const std::vector<P> expected = {poly<LexLess>({{1, {0, 3, 1}}, {-1, {0, 2}}}),
                                         poly<LexLess>({{1, {1}}, {-1, {0, 3}}})};
        EXPECT_PRED_FORMAT2(sameElements, result, expected);
    }
}

// The chain criterion on single-term elements, so each element is its own
// leading monomial. The pair (i, j) has lcm(LM(f_i), LM(f_j)).
struct CriterionCase {
    std::string what;
    std::vector<std::vector<std::uint32_t>> leading;
    unsigned i, j;
    std::vector<std::pair<unsigned, unsigned>> pending;
    bool expected;
};

TEST(ChainCriterion, SkipsAPairOnlyWhenAThirdElementsPairsAreSettled) {
    const std::vector<std::uint32_t> xy = {1, 1}, yz = {0, 1, 1}, y = {0, 1}, z = {0, 0, 1},
                                     x2 = {2};
    const std::vector<CriterionCase> cases = {
        {"two elements", {xy, yz}, 0, 1, {}, false},
        {"third after both, none pending", {xy, yz, y}, 0, 1, {}, true},
        {"third after both, (0, 2) pending", {xy, yz, y}, 0, 1, {{0, 2}}, false},
        {"third after both, (1, 2) pending", {xy, yz, y}, 0, 1, {{1, 2}}, false},
        {"third after both, both pending", {xy, yz, y}, 0, 1, {{0, 2}, {1, 2}}, false},
        {"third before both, none pending", {y, xy, yz}, 1, 2, {}, true},
        {"third before both, (0, 1) pending", {y, xy, yz}, 1, 2, {{0, 1}}, false},
        {"third before both, (0, 2) pending", {y, xy, yz}, 1, 2, {{0, 2}}, false},
        {"third between, none pending", {xy, y, yz}, 0, 2, {}, true},
        {"third between, (0, 1) pending", {xy, y, yz}, 0, 2, {{0, 1}}, false},
        {"third between, (1, 2) pending", {xy, y, yz}, 0, 2, {{1, 2}}, false},
        {"only unrelated pairs pending", {xy, yz, y, z}, 0, 1, {{0, 1}, {2, 3}}, true},
        {"third does not divide the lcm", {xy, yz, x2}, 0, 1, {}, false},
        {"a later third element serves", {xy, yz, y, z}, 0, 1, {{0, 2}}, true},
        {"every third element blocked", {xy, yz, y, z}, 0, 1, {{0, 2}, {1, 3}}, false},
    };
    for (const CriterionCase& c : cases) {
        SCOPED_TRACE(c.what);
        Basis<LexLess> b;
        for (const auto& exps : c.leading)
            b.addPolynom(lex({{1, exps}}));
        ASSERT_EQ(b.getSize(), c.leading.size());
        Pairs pairs;
        for (const auto& [k, l] : c.pending)
            pairs.add(k, l, LCM(mono(c.leading[k]), mono(c.leading[l])));
        const Monom lcm = LCM(mono(c.leading[c.i]), mono(c.leading[c.j]));
        EXPECT_EQ(criterion(c.i, c.j, pairs, b, lcm), c.expected);
    }
}

// A pair taken from the queue no longer blocks, whether it was used or not.
TEST(ChainCriterion, TakenPairsAreNoLongerPending) {
    Basis<LexLess> b = basis<LexLess>({lex({{1, {1, 1}}}), lex({{1, {0, 1, 1}}}), lex({{1, {0, 1}}})});
    const Monom lcm = mono({1, 1, 1});
    Pairs pairs;
    pairs.add(1, 2, mono({0, 1, 1}));  // lcm y*z, taken first
    pairs.add(0, 2, mono({1, 1}));
    EXPECT_FALSE(criterion(0u, 1u, pairs, b, lcm));
    pairs.removefirst();
    EXPECT_FALSE(criterion(0u, 1u, pairs, b, lcm));
    pairs.removefirst();
    EXPECT_TRUE(criterion(0u, 1u, pairs, b, lcm));
}

}  // namespace
}  // namespace groebner::engine_test
