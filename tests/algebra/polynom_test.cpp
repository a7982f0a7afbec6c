// Polynom: addNom, subtraction, primitive form, shifting by a monomial,
// scaling, equality, LM and LC under each order, and the zero polynomial.
// Expected polynomials are built with the same order as the one under test,
// and compared through their text, which follows the term map.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "algebra/polynom.h"
#include "tests/algebra/test_support.h"

namespace groebner {
namespace {

using algebra_test::cached;
using algebra_test::M;
using algebra_test::num;
using algebra_test::str;
using algebra_test::wellFormed;
using algebra_test::Z;

// The alias does not use its parameter: Poly<LexLess> and Poly<GrevlexLess> are the same type, so
// the compiler cannot catch a mix of orders. The order is a value inside the polynomial and has to
// be passed in, as P() does.
template <class Order>
using Poly = Polynom<GMPint>;

// Typed tests reach these helpers through this->, because the base class depends on the type
// parameter.
template <class Order>
class PolynomOf : public ::testing::Test {
protected:
    static Poly<Order> P(const char* text) { return algebra_test::P<Order>(text); }

    // The expected text is parsed under the same order and rendered again, so a literal may list
    // its terms in any sequence. wellFormed adds what the text cannot show, such as a term that
    // lookup no longer finds.
    static void expectPoly(const Poly<Order>& actual, const char* expected) {
        EXPECT_EQ(str(actual), str(P(expected)));
        EXPECT_TRUE(wellFormed(actual));
    }
};
TYPED_TEST_SUITE(PolynomOf, algebra_test::AllOrders, algebra_test::OrderNames);

// Pins the conventions for a polynomial without terms and checks that each operation on it leaves
// it without terms.
TYPED_TEST(PolynomOf, ZeroPolynomial) {
    const Poly<TypeParam> zero;
    EXPECT_TRUE(zero.isNull());
    EXPECT_TRUE(zero.getTerms().empty());
    // LM is the monomial 1 and LC is 1 here, the same answers as for the constant 1, so only
    // isNull() or the terms tell the two apart.
    EXPECT_TRUE(zero.LM() == Monom());
    EXPECT_EQ(zero.LM().getPower(), 0);
    EXPECT_TRUE(zero.LC() == 1L);
    EXPECT_TRUE(zero == Poly<TypeParam>());

    Poly<TypeParam> p;
    // There is no leading coefficient to take a sign from and no gcd to divide by, so this must
    // leave the polynomial null.
    p.reduce();
    EXPECT_TRUE(p.isNull());
    p *= M("x*y");
    EXPECT_TRUE(p.isNull());
    p *= num(5);
    EXPECT_TRUE(p.isNull());
    p -= zero;
    EXPECT_TRUE(p.isNull());
    EXPECT_TRUE((zero - zero).isNull());
    // The counter-check: an isNull() that returned true for everything would pass all the lines
    // above.
    EXPECT_FALSE(this->P("x").isNull());
}

// Covers an absent and a present monomial, each with zero and nonzero coefficients. A sum of zero
// must remove the entry, since a term map holds no zero coefficients.
TYPED_TEST(PolynomOf, AddNom) {
    struct Case {
        // Coefficients are texts because some results leave the 64-bit range: -9223372036854775808
        // added to itself gives -18446744073709551616.
        const char* start;
        const char* coefficient;
        const char* monomial;
        const char* result;
    } const cases[] = {
        {"0", "3", "x", "3*x"},
        {"x + 1", "2", "y", "x + 2*y + 1"},   // absent: inserted
        {"x + 1", "0", "y", "x + 1"},         // absent, zero: nothing
        {"x + 1", "0", "x", "x + 1"},         // present, zero: nothing
        {"2*x + 1", "3", "x", "5*x + 1"},     // present: summed
        {"2*x + 1", "-5", "x", "-3*x + 1"},
        {"2*x + 1", "-2", "x", "1"},          // cancelled: removed
        {"x", "-1", "x", "0"},
        {"x^2 + x + 1", "-1", "1", "x^2 + x"},
        {"x^2 + x + 1", "-1", "x^2", "x + 1"},
        {"9223372036854775807*x", "1", "x", "9223372036854775808*x"},
        {"-9223372036854775808*x", "-9223372036854775808", "x", "-18446744073709551616*x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " plus " + c.coefficient + "*" + c.monomial);
        Poly<TypeParam> p = this->P(c.start);
        p.addNom(M(c.monomial), Z(c.coefficient));
        this->expectPoly(p, c.result);
    }
}

// The rows vary where the terms of q fall among those of p: before, between, after or on the same
// monomial. In (x^2 + x + 1) - (x^2 + 1) both ends cancel and only x remains.
TYPED_TEST(PolynomOf, Subtraction) {
    struct Case {
        const char* p;
        const char* q;
        const char* difference;
    } const cases[] = {
        {"x + 1", "x - 1", "2"},
        {"x + 1", "x + 1", "0"},
        {"0", "x - 1", "-x + 1"},
        {"x + 1", "0", "x + 1"},
        {"0", "0", "0"},
        {"y + 1", "x", "-x + y + 1"},
        {"x^2 + x", "1", "x^2 + x - 1"},             // before the first term
        {"x^2 + x", "z + 3", "x^2 + x - z - 3"},
        {"x^2 + x", "x^2", "x"},                     // the leading term cancels
        {"x^2 + x + 1", "x^2 + 1", "x"},             // first and last cancel
        {"x^3 + x", "x^2 + 1", "x^3 - x^2 + x - 1"}, // interleaved
        {"x^3", "x^4 + x^2", "-x^4 + x^3 - x^2"},    // after the last and before the first
        {"x^2 + 2*x + 1", "x^2 - x + 1", "3*x"},
        {"x*y + y^2", "x*z - y^2 + 5", "x*y - x*z + 2*y^2 - 5"},
        {"x*y*z + x^2 + z", "y^3 + x^2 - z", "x*y*z - y^3 + 2*z"},
        {"9223372036854775807*x", "-x", "9223372036854775808*x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("(") + c.p + ") - (" + c.q + ")");
        const Poly<TypeParam> p = this->P(c.p);
        const Poly<TypeParam> q = this->P(c.q);

        // The binary form must give the difference and leave both operands as they were.
        this->expectPoly(p - q, c.difference);
        this->expectPoly(p, c.p);
        this->expectPoly(q, c.q);

        // The in-place form works on a copy, so p remains the reference value for the row.
        Poly<TypeParam> inPlace = p;
        inPlace -= q;
        this->expectPoly(inPlace, c.difference);
        // Full cancellation must leave no terms at all, not terms with coefficient zero.
        EXPECT_EQ(inPlace.isNull(), std::string(c.difference) == "0");
    }
}

// Primitive form: the coefficients divided by their gcd, taken with the sign
// that makes the leading coefficient positive.
TYPED_TEST(PolynomOf, ReduceToPrimitiveForm) {
    // In 12, -18, 30 the gcd is 6, which gives 2, -3, 5. In -6, 4, -2 the leading coefficient is
    // negative, so the divisor is -2 and the result is 3, -2, 1. Each row has the same leading
    // monomial under all three orders, so one expected text serves them all.
    struct Case {
        const char* before;
        const char* after;
    } const cases[] = {
        {"-4*x^2 + 6*y", "2*x^2 - 3*y"},
        {"5", "1"},
        {"-3*x", "x"},
        {"2*x + 3", "2*x + 3"},
        {"-x - 1", "x + 1"},
        {"x + 2", "x + 2"},
        {"-x + 2", "x - 2"},
        {"4*x + 6", "2*x + 3"},
        {"6*x^2 + 4*x + 2", "3*x^2 + 2*x + 1"},
        {"-6*x^2 + 4*x - 2", "3*x^2 - 2*x + 1"},
        {"6*x^2 + 10*x + 15", "6*x^2 + 10*x + 15"},  // no common factor, though pairs have one
        {"12*x^2*y - 18*x*y^2 + 30*z", "2*x^2*y - 3*x*y^2 + 5*z"},
        {"-9223372036854775808*x - 9223372036854775808", "x + 1"},
        {"-100000000000000000000*x + 50000000000000000000", "2*x - 1"},
        {"0", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        Poly<TypeParam> p = this->P(c.before);
        p.reduce();
        this->expectPoly(p, c.after);
        // A second call must change nothing: the gcd is already 1 and the leading coefficient
        // positive.
        p.reduce();
        this->expectPoly(p, c.after);
    }
}

TYPED_TEST(PolynomOf, ShiftByAMonomial) {
    this->expectPoly(this->P("x + 1") * M("x*y"), "x^2*y + x*y");
    // The same shift with the degree of the factor already cached must give the same product.
    this->expectPoly(this->P("x + 1") * cached(M("x*y")), "x^2*y + x*y");
    this->expectPoly(this->P("3*x - y + 2") * Monom(), "3*x - y + 2");
    // A factor with a stored zero acts as the monomial 1, and the expected text shows no y^0, so
    // the zero entry must not reach the products.
    this->expectPoly(this->P("3*x - y + 2") * M("y^0"), "3*x - y + 2");

    // Every monomial of degree at most 2, each with its own coefficient, so
    // that a term moved to the wrong monomial shows.
    const Poly<TypeParam> p = this->P(
        "10*x^2 + 9*x*y + 8*x*z + 7*y^2 + 6*y*z + 5*z^2 + 4*x + 3*y + 2*z + 1");
    // The factors include w, which p does not contain, and one that touches all four variables.
    for (const char* factorText : {"x", "z", "x*z", "y^2", "w", "x^3*y*z^2*w"}) {
        for (const Monom& factor : {M(factorText), cached(M(factorText))}) {
            SCOPED_TRACE(factorText);
            // The order is passed explicitly because the alias does not carry it. The braces
            // matter too: with parentheses this line would declare a function.
            Poly<TypeParam> expected{TypeParam()};
            // Builds the expected product term by term through addNom, independent of the shift
            // under test. M(str(m)) drops any degree cached in the key.
            for (const auto& [m, c] : p.getTerms())
                expected.addNom(M(str(m)) * M(factorText), c);

            Poly<TypeParam> shifted = p;
            shifted *= factor;
            EXPECT_EQ(str(shifted), str(expected));
            EXPECT_TRUE(wellFormed(shifted));
            EXPECT_TRUE(shifted == expected);
            // Compares the degree reported by each shifted key with one computed from its text,
            // which exposes a stale cache: x^2 shifted by x*z must report 4, not 2.
            for (const auto& term : shifted.getTerms())
                EXPECT_EQ(term.first.getPower(), M(str(term.first)).getPower()) << str(term.first);

            // The shifted map still serves lookups by value.
            EXPECT_TRUE((shifted - expected).isNull());
            // The binary form has to agree with the in-place one, and the next line checks that p
            // itself did not change.
            EXPECT_TRUE((p * factor - expected).isNull());
            this->expectPoly(p, "10*x^2 + 9*x*y + 8*x*z + 7*y^2 + 6*y*z + 5*z^2 + 4*x + 3*y + 2*z + 1");
        }
    }
}

// Factor 0 must empty the term map instead of leaving zero coefficients. Factor
// -9223372036854775808 on -z gives 9223372036854775808, one more than a signed 64-bit integer
// holds.
TYPED_TEST(PolynomOf, ScaleByACoefficient) {
    struct Case {
        const char* p;
        const char* factor;
        const char* product;
    } const cases[] = {
        {"x + 1", "0", "0"},
        {"2*x - 3", "-2", "-4*x + 6"},
        {"x*y - z", "1", "x*y - z"},
        {"x*y - z", "-9223372036854775808", "-9223372036854775808*x*y + 9223372036854775808*z"},
        {"0", "3", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("(") + c.p + ") * " + c.factor);
        const Poly<TypeParam> p = this->P(c.p);
        this->expectPoly(p * Z(c.factor), c.product);
        this->expectPoly(p, c.p);
        // Repeats the product in place on a copy, so both operators are held to the same expected
        // text.
        Poly<TypeParam> inPlace = p;
        inPlace *= Z(c.factor);
        this->expectPoly(inPlace, c.product);
    }
}

// Equality looks at the stored entries, not at equivalence under the order: x*y^0 and x differ
// here even for grlex, which ranks them as equivalent. The last row differs by 1 in numbers beyond
// 64 bits.
TYPED_TEST(PolynomOf, Equality) {
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    } const cases[] = {
        {"x + 1", "1 + x", true},
        {"0", "0", true},
        {"2*x + 2", "x + 1", false},
        {"x + 1", "-x - 1", false},
        {"x + 1", "x + 1 + y", false},
        {"0", "x", false},
        {"x + 1", "x + 2", false},
        {"x + 1", "y + 1", false},
        {"x^2 + y", "x^2 + z", false},
        {"x^2 + 2*y", "x^2 + 3*y", false},
        {"x*y^0", "x", false},
        {"18446744073709551616*x", "18446744073709551617*x", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(this->P(c.a) == this->P(c.b), c.equal) << c.a << " == " << c.b;
        // The swapped call catches a comparison that walks only one side and overlooks an extra
        // term on the other.
        EXPECT_EQ(this->P(c.b) == this->P(c.a), c.equal) << c.b << " == " << c.a;
    }
}

// The copy goes from x^2 - 3*y + 1 to -3*y + 1, then -6*y + 2, then -6*y*z + 2*z. The original
// must show none of these steps, so the two may not share their terms visibly.
TYPED_TEST(PolynomOf, CopiesAreIndependent) {
    const Poly<TypeParam> original = this->P("x^2 - 3*y + 1");
    Poly<TypeParam> copy(original);
    copy.addNom(M("x^2"), num(-1));
    copy *= num(2);
    copy *= M("z");
    this->expectPoly(copy, "-6*y*z + 2*z");
    this->expectPoly(original, "x^2 - 3*y + 1");

    // Assigning to an existing empty polynomial is a separate path from copy construction, so
    // independence is checked again.
    Poly<TypeParam> assigned;
    assigned = original;
    assigned -= this->P("1");
    this->expectPoly(assigned, "x^2 - 3*y");
    this->expectPoly(original, "x^2 - 3*y + 1");

    // Self-assignment through a reference must keep the terms, not clear them before copying.
    const Poly<TypeParam>& alias = assigned;
    assigned = alias;
    this->expectPoly(assigned, "x^2 - 3*y");
}

// LM and LC, and with them the sign of the primitive form, depend on the
// order.
template <class Order>
void expectLeading(const char* text, const char* lm, const char* lc, const char* primitive) {
    SCOPED_TRACE(std::string(text) + " under " + algebra_test::OrderNames::GetName<Order>(0));
    Poly<Order> p = algebra_test::P<Order>(text);
    // LM and LC are read before reduce(), which may change the size and sign of the leading
    // coefficient.
    EXPECT_EQ(str(p.LM()), lm);
    EXPECT_EQ(str(p.LC()), lc);
    p.reduce();
    // Both sides are rendered under Order, so the primitive text need not start with the leading
    // term: under lex, x*y^2 + 3*x^2 prints with 3*x^2 first.
    EXPECT_EQ(str(p), str(algebra_test::P<Order>(primitive)));
}

// Each group runs one polynomial under several orders. The leading term is the greatest under the
// order, so the sign of its coefficient decides whether reduce() flips all signs.
TEST(PolynomLeadingTerm, UnderEachOrder) {
    expectLeading<LexLess>("x*y^2 + 3*x^2", "x^2", "3", "x*y^2 + 3*x^2");
    expectLeading<GrlexLess>("x*y^2 + 3*x^2", "x*y^2", "1", "x*y^2 + 3*x^2");
    expectLeading<GrevlexLess>("x*y^2 + 3*x^2", "x*y^2", "1", "x*y^2 + 3*x^2");

    // Lex leads with x^2 and coefficient -3, so the signs flip; the other two lead with x*y^2 of
    // degree 3 and coefficient 1, so nothing changes.
    expectLeading<LexLess>("x*y^2 - 3*x^2", "x^2", "-3", "3*x^2 - x*y^2");
    expectLeading<GrlexLess>("x*y^2 - 3*x^2", "x*y^2", "1", "x*y^2 - 3*x^2");
    expectLeading<GrevlexLess>("x*y^2 - 3*x^2", "x*y^2", "1", "x*y^2 - 3*x^2");

    // Both terms have degree 2. Lex and grlex lead with x*z and divide by -2, giving x*z - 2*y^2;
    // grevlex leads with y^2 and divides by 2, giving 2*y^2 - x*z.
    expectLeading<LexLess>("-2*x*z + 4*y^2", "x*z", "-2", "x*z - 2*y^2");
    expectLeading<GrlexLess>("-2*x*z + 4*y^2", "x*z", "-2", "x*z - 2*y^2");
    expectLeading<GrevlexLess>("-2*x*z + 4*y^2", "y^2", "4", "2*y^2 - x*z");

    // Here only grevlex flips the signs: x*y^2 has no z, so it leads with coefficient -1.
    expectLeading<LexLess>("-x*y^2 + 4*x^2*z", "x^2*z", "4", "4*x^2*z - x*y^2");
    expectLeading<GrlexLess>("-x*y^2 + 4*x^2*z", "x^2*z", "4", "4*x^2*z - x*y^2");
    expectLeading<GrevlexLess>("-x*y^2 + 4*x^2*z", "x*y^2", "-1", "x*y^2 - 4*x^2*z");

    expectLeading<LexLess>("y^2 - 2*x", "x", "-2", "2*x - y^2");
    expectLeading<GrlexLess>("y^2 - 2*x", "y^2", "1", "y^2 - 2*x");
    expectLeading<GrevlexLess>("y^2 - 2*x", "y^2", "1", "y^2 - 2*x");

    // Among single variables the three orders agree, so x leads although it is written last.
    expectLeading<LexLess>("7*z + 3*y - x", "x", "-1", "x - 3*y - 7*z");
    expectLeading<GrlexLess>("7*z + 3*y - x", "x", "-1", "x - 3*y - 7*z");
    expectLeading<GrevlexLess>("7*z + 3*y - x", "x", "-1", "x - 3*y - 7*z");

    // A nonzero constant has leading monomial 1 and reduces to 1, its own sign being divided out.
    expectLeading<LexLess>("-7", "1", "-7", "1");
    expectLeading<GrevlexLess>("-7", "1", "-7", "1");
}

}  // namespace
}  // namespace groebner
