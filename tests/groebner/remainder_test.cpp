// S-polynomials and fraction-free remainders on division by a basis.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine_support.h"

namespace groebner::engine_test {
namespace {

using P = Poly<LexLess>;
// Variables x, y, z (x the greatest); order lex unless a test says otherwise.
P lex(const std::vector<Term>& terms) { return poly<LexLess>(terms); }

struct RemainderCase {
    std::string what;
    std::vector<P> divisors;
    P dividend;
    P expected;
};

TEST(Remainder, FractionFreeDivisionByTheBasisInPositionOrder) {
    const P x = lex({{1, {1}}});
    const std::vector<RemainderCase> cases = {
        // x + 3y on [2y + 1]: 3 is no multiple of 2, so p and the term x
        // already moved to r are scaled by 2: 2(x + 3y) = 3(2y + 1) + (2x - 3).
        {"scaled remainder", {lex({{2, {0, 1}}, {1, {}}})}, lex({{1, {1}}, {3, {0, 1}}}),
         lex({{2, {1}}, {-3, {}}})},
        // The factor is LC(b)/gcd(LC(b), LC(p)) = 4/2, not LC(b) = 4.
        {"scaled by the quotient of the gcd", {lex({{4, {0, 1}}, {1, {}}})},
         lex({{1, {1}}, {6, {0, 1}}}), lex({{2, {1}}, {-3, {}}})},
        {"scaled, negative leading coefficient", {lex({{4, {0, 1}}, {1, {}}})},
         lex({{1, {1}}, {-6, {0, 1}}}), lex({{2, {1}}, {3, {}}})},
        // 2 is a multiple of 1: nothing is scaled, and the result is left
        // as it comes, not made primitive.
        {"unnormalised remainder", {lex({{1, {1}}, {1, {}}})}, lex({{2, {1}}, {4, {0, 1}}}),
         lex({{4, {0, 1}}, {-2, {}}})},
        // S(2xy - y, 3y^2 + 1) = -2x - 3y^2: x stays, y^2 goes by position 1.
        {"remainder of an S-polynomial",
         {lex({{2, {1, 1}}, {-1, {0, 1}}}), lex({{3, {0, 2}}, {1, {}}})},
         lex({{-2, {1}}, {-3, {0, 2}}}), lex({{-2, {1}}, {1, {}}})},
        // Every term is dealt with, not only the leading one:
        // xy + x + y^2 on [y - 1] leaves 2x + 1.
        {"full reduction of the lower terms", {lex({{1, {0, 1}}, {-1, {}}})},
         lex({{1, {1, 1}}, {1, {1}}, {1, {0, 2}}}), lex({{2, {1}}, {1, {}}})},
        {"first divisor x - 1 wins", {lex({{1, {1}}, {-1, {}}}), lex({{1, {1}}, {1, {}}})}, x,
         lex({{1, {}}})},
        {"first divisor x + 1 wins", {lex({{1, {1}}, {1, {}}}), lex({{1, {1}}, {-1, {}}})}, x,
         lex({{-1, {}}})},
        {"dividend equal to the first element", {lex({{1, {1}}, {1, {}}}), lex({{1, {0, 1}}})},
         lex({{1, {1}}, {1, {}}}), P()},
        // x + y is reduced by x + 1 first, not by itself.
        {"dividend equal to a later element",
         {lex({{1, {1}}, {1, {}}}), lex({{1, {1}}, {1, {0, 1}}})}, lex({{1, {1}}, {1, {0, 1}}}),
         lex({{1, {0, 1}}, {-1, {}}})},
        {"zero dividend", {lex({{1, {1}}, {1, {}}})}, P(), P()},
        {"zero dividend, empty basis", {}, P(), P()},
        // Coefficient for coefficient, common factor and sign included.
        {"empty basis", {}, lex({{-4, {1}}, {6, {0, 1}}, {2, {}}}),
         lex({{-4, {1}}, {6, {0, 1}}, {2, {}}})},
        {"no term divisible", {lex({{1, {0, 0, 1}}, {1, {}}}), lex({{1, {1, 1}}})},
         lex({{-4, {1}}, {6, {0, 2}}, {2, {}}}), lex({{-4, {1}}, {6, {0, 2}}, {2, {}}})},
        // A binomial divisor takes the leading term through its whole chain
        // at once: 2^5·x^5·y = 3^5·y + (multiple of 2x - 3), as five scaled
        // steps would leave it.
        {"binomial run, scaled", {lex({{2, {1}}, {-3, {}}})}, lex({{1, {5, 1}}}),
         lex({{243, {0, 1}}})},
        {"binomial run, leading coefficient already a multiple",
         {lex({{2, {1}}, {-3, {}}})}, lex({{4, {2}}}), lex({{9, {}}})},
        // x^3 -> 8 meets nothing; then x -> 2: x^3 + x leaves 10.
        {"binomial run, then a lower term", {lex({{1, {1}}, {-2, {}}})},
         lex({{1, {3}}, {1, {1}}}), lex({{10, {}}})},
        // x^4*y^6 -> x^2*y^4 -> y^2: both exponents end the run.
        {"binomial run ended by two variables", {lex({{1, {2, 3}}, {-1, {0, 1}}})},
         lex({{1, {4, 6}}}), lex({{1, {0, 2}}})},
        // The run x^3 -> y^3 cancels the dividend's own term.
        {"binomial run, end cancels a term", {lex({{1, {1}}, {-1, {0, 1}}})},
         lex({{1, {3}}, {-1, {0, 3}}}), P()},
        {"constant element", {lex({{1, {1}}, {1, {0, 1}}}), lex({{7, {}}})},
         lex({{3, {2, 0, 1}}, {-5, {0, 1}}, {2, {}}}), P()},
    };
    for (const RemainderCase& c : cases) {
        SCOPED_TRACE(c.what);
        Basis<LexLess> divisors = basis(c.divisors);
        ASSERT_EQ(divisors.getSize(), c.divisors.size());
        const P dividend = c.dividend;
        EXPECT_PRED_FORMAT2(samePoly, c.dividend.getRemainder(divisors), c.expected);
        EXPECT_PRED_FORMAT2(samePoly, c.dividend, dividend);
        EXPECT_PRED_FORMAT2(sameElements, divisors, elements(basis(c.divisors)));
    }
}

// The order decides which term leads: x - y^2 leads with x under lex, with
// y^2 under the graded orders.
TEST(Remainder, LeadingTermsFollowTheOrder) {
    {
        auto divisors = basis<LexLess>({poly<LexLess>({{1, {1}}, {-1, {0, 2}}})});
        EXPECT_PRED_FORMAT2(samePoly, poly<LexLess>({{1, {1}}}).getRemainder(divisors),
                            poly<LexLess>({{1, {0, 2}}}));
    }
    {
        auto divisors = basis<GrlexLess>({poly<GrlexLess>({{1, {1}}, {-1, {0, 2}}})});
        EXPECT_PRED_FORMAT2(samePoly, poly<GrlexLess>({{1, {1}}}).getRemainder(divisors),
                            poly<GrlexLess>({{1, {1}}}));
        EXPECT_PRED_FORMAT2(samePoly, poly<GrlexLess>({{1, {0, 3}}}).getRemainder(divisors),
                            poly<GrlexLess>({{1, {1, 1}}}));
    }
    {
        // x*z versus y^2: grlex leads with x*z, grevlex with y^2.
        const std::vector<Term> terms = {{1, {1, 0, 1}}, {-1, {0, 2}}};
        auto grlex = basis<GrlexLess>({poly<GrlexLess>(terms)});
        auto grevlex = basis<GrevlexLess>({poly<GrevlexLess>(terms)});
        EXPECT_PRED_FORMAT2(samePoly, poly<GrlexLess>({{1, {1, 0, 1}}}).getRemainder(grlex),
                            poly<GrlexLess>({{1, {0, 2}}}));
        EXPECT_PRED_FORMAT2(samePoly, poly<GrevlexLess>({{1, {0, 2}}}).getRemainder(grevlex),
                            poly<GrevlexLess>({{1, {1, 0, 1}}}));
    }
}

struct SCase {
    std::string what;
    P f;
    P g;
    P expected;
};

TEST(SPolynomial, CancelsTheLeadingTermsWithWholeLeadingCoefficients) {
    const P f = lex({{2, {1, 1}}, {-1, {0, 1}}});  // 2xy - y
    const P g = lex({{3, {0, 2}}, {1, {}}});        // 3y^2 + 1
    const std::vector<SCase> cases = {
        {"worked example", f, g, lex({{-2, {1}}, {-3, {0, 2}}})},
        {"swapped arguments negate", g, f, lex({{2, {1}}, {3, {0, 2}}})},
        {"equal arguments", f, f, P()},
        // Not divided by gcd(2, 4) first: 4(2x + 1) - 2(4x + 3) = -2.
        {"leading coefficients used whole", lex({{2, {1}}, {1, {}}}), lex({{4, {1}}, {3, {}}}),
         lex({{-2, {}}})},
        {"coprime leading monomials", lex({{1, {1}}, {1, {}}}), lex({{1, {0, 1}}, {1, {}}}),
         lex({{-1, {1}}, {1, {0, 1}}})},
        {"zero second argument", f, P(), f},
        {"zero first argument", P(), g, lex({{-3, {0, 2}}, {-1, {}}})},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        const P f0 = c.f;
        const P g0 = c.g;
        EXPECT_PRED_FORMAT2(samePoly, S(c.f, c.g), c.expected);
        EXPECT_PRED_FORMAT2(samePoly, c.f, f0);
        EXPECT_PRED_FORMAT2(samePoly, c.g, g0);
    }
}

}  // namespace
}  // namespace groebner::engine_test
