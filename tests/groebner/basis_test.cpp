// Polynombasis: what addPolynom stores and refuses, membership up to a
// constant factor, positions, value semantics, and sorting by leading
// monomial with pComp under each order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "groebner/basis.h"
#include "tests/algebra/test_support.h"

namespace groebner {
namespace {

using algebra_test::str;

// Typed fixture that runs each of its tests once per monomial order. The helpers read polynomials
// from text under Order, fill a basis through addPolynom, and turn both the stored elements and
// the expected ones into strings, so a test compares contents and positions together.
template <class Order>
class BasisOf : public ::testing::Test {
protected:
    using Poly = Polynom<GMPint>;
    using Basis = Polynombasis<GMPint>;

    // Polynombasis and pComp are given no order here, so the order reaches them through the
    // polynomials: the same text read under another Order may have another leading monomial.
    static Poly P(const char* text) { return algebra_test::P<Order>(text); }

    // The result can be shorter than the list, since addPolynom drops zero and constant multiples
    // of what is already stored.
    static Basis basisOf(const std::vector<const char*>& texts) {
        Basis basis;
        for (const char* text : texts)
            basis.addPolynom(P(text));
        return basis;
    }

    // The elements from position 0 up, each as text.
    static std::vector<std::string> elements(const Basis& basis) {
        std::vector<std::string> result;
        for (unsigned i = 0; i < basis.getSize(); ++i)
            result.push_back(str(basis[i]));
        return result;
    }

    // Expected texts do not pass through a basis, so they must be written in the stored form: "2*x
    // - 3*y", not "4*x - 6*y".
    static std::vector<std::string> texts(const std::vector<const char*>& polynomials) {
        std::vector<std::string> result;
        for (const char* text : polynomials)
            result.push_back(str(P(text)));
        return result;
    }
};
// The fixture is a dependent base class in each test, hence this-> and typename TestFixture:: in
// the bodies.
TYPED_TEST_SUITE(BasisOf, algebra_test::AllOrders, algebra_test::OrderNames);

TYPED_TEST(BasisOf, EmptyBasis) {
    // Zero is not a member even of the empty basis, and sorting nothing is allowed.
    typename TestFixture::Basis basis;
    EXPECT_EQ(basis.getSize(), 0u);
    EXPECT_FALSE(basis.contains(this->P("x + 1")));
    EXPECT_FALSE(basis.contains(this->P("0")));
    basis.sort();
    EXPECT_EQ(basis.getSize(), 0u);
}

// The stored form has its content divided out and a positive leading coefficient: -6*x^2*y + 9*z -
// 3 has content 3 and a negative lead, so dividing by -3 gives 2*x^2*y - 3*z + 1. A nonzero
// constant becomes 1.
TYPED_TEST(BasisOf, StoresThePrimitiveFormAndLeavesTheArgument) {
    const auto p = this->P("4*x - 6*y");
    typename TestFixture::Basis basis;
    basis.addPolynom(p);
    basis.addPolynom(this->P("-3"));
    basis.addPolynom(this->P("-6*x^2*y + 9*z - 3"));
    EXPECT_EQ(this->elements(basis), this->texts({"2*x - 3*y", "1", "2*x^2*y - 3*z + 1"}));
    EXPECT_EQ(str(p), str(this->P("4*x - 6*y")));
}

// Multiples are recognised by their primitive form: -3*x + 6 is stored as x - 2, and -5*x + 10
// then reduces to the same element. The constant 18446744073709551616 is 2^64, one more than 64
// unsigned bits can hold.
TYPED_TEST(BasisOf, RefusesZeroAndConstantMultiples) {
    struct Case {
        std::vector<const char*> added;
        std::vector<const char*> stored;
    } const cases[] = {
        {{"0"}, {}},
        {{"x + 1", "0"}, {"x + 1"}},
        {{"x + 1", "2*x + 2"}, {"x + 1"}},
        {{"x + 1", "-x - 1"}, {"x + 1"}},
        {{"x", "-x"}, {"x"}},
        {{"-3*x + 6", "x - 2", "-5*x + 10"}, {"x - 2"}},
        {{"x + 1", "x + 1"}, {"x + 1"}},
        {{"7", "-1", "18446744073709551616"}, {"1"}},
        // Same leading monomial, other polynomials: both kept.
        {{"x + 1", "x + 2", "x", "x + y"}, {"x + 1", "x + 2", "x", "x + y"}},
        {{"x + 1", "x - 1"}, {"x + 1", "x - 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.added));
        EXPECT_EQ(this->elements(this->basisOf(c.added)), this->texts(c.stored));
    }
}

// Positions follow the successful additions: a refused polynomial takes no
// position.
TYPED_TEST(BasisOf, PositionsAfterARefusal) {
    // x - y takes position 0; 3*x - 3*y is refused; x + y takes 1; 0 and y - x, the negative of
    // the first, are refused; y takes 2.
    const auto basis = this->basisOf({"x - y", "3*x - 3*y", "x + y", "0", "y - x", "y"});
    ASSERT_EQ(basis.getSize(), 3u);
    EXPECT_EQ(str(basis[0]), str(this->P("x - y")));
    EXPECT_EQ(str(basis[1]), str(this->P("x + y")));
    EXPECT_EQ(str(basis[2]), str(this->P("y")));
}

// The query need not be primitive, and its factor may be negative or exceed 64 bits. Zero is not
// contained, although it is zero times any element.
TYPED_TEST(BasisOf, ContainsUpToAConstantFactor) {
    const auto basis = this->basisOf({"x + 1", "2*x*y - 3*z"});
    struct Case {
        const char* polynomial;
        bool contained;
    } const cases[] = {
        {"x + 1", true},
        {"-2*x - 2", true},
        {"-x - 1", true},
        {"18446744073709551616*x + 18446744073709551616", true},
        {"2*x*y - 3*z", true},
        {"-4*x*y + 6*z", true},
        {"x", false},
        {"x + 2", false},
        {"x - 1", false},
        {"x + 1 + y", false},
        {"2*x*y + 3*z", false},
        {"0", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(basis.contains(this->P(c.polynomial)), c.contained) << c.polynomial;
}

TYPED_TEST(BasisOf, CopiesAreIndependent) {
    const auto original = this->basisOf({"x + 1", "y"});
    typename TestFixture::Basis copy(original);
    // Both adding to the copy and reordering it must leave the original's elements and positions
    // as they were.
    copy.addPolynom(this->P("z"));
    copy.sort();
    EXPECT_EQ(this->elements(copy), this->texts({"z", "y", "x + 1"}));
    EXPECT_EQ(this->elements(original), this->texts({"x + 1", "y"}));

    // Starting from a nonempty basis shows that assignment replaces the old contents: x^2 must be
    // gone afterwards.
    typename TestFixture::Basis assigned = this->basisOf({"x^2"});
    assigned = original;
    EXPECT_EQ(this->elements(assigned), this->texts({"x + 1", "y"}));
    assigned.addPolynom(this->P("x - 1"));
    EXPECT_EQ(original.getSize(), 2u);

    // alias refers to assigned itself, so the next line is a self-assignment, which has to keep
    // all three elements.
    const typename TestFixture::Basis& alias = assigned;
    assigned = alias;
    EXPECT_EQ(this->elements(assigned), this->texts({"x + 1", "y", "x - 1"}));
}

// The variables rank x > y > z under each order, and a constant precedes them. The 5 is stored as
// 1, so it comes out first as 1.
TYPED_TEST(BasisOf, SortPutsVariablesAndConstantsInOrder) {
    auto basis = this->basisOf({"x", "y"});
    basis.sort();
    EXPECT_EQ(this->elements(basis), this->texts({"y", "x"}));

    basis = this->basisOf({"z + 1", "5", "x"});
    basis.sort();
    EXPECT_EQ(this->elements(basis), this->texts({"1", "z + 1", "x"}));

    basis = this->basisOf({"x*y - 2"});
    basis.sort();
    EXPECT_EQ(this->elements(basis), this->texts({"x*y - 2"}));
}

// Coefficients and tails play no part, so x + 100 and x + 1 are equivalent: neither comes before
// the other, as a strict ordering for sorting requires. Zero, which a basis refuses, can still be
// compared and comes before z.
TYPED_TEST(BasisOf, PCompLooksAtLeadingMonomialsOnly) {
    const pComp<GMPint> before;
    EXPECT_FALSE(before(this->P("x + 100"), this->P("x + 1")));
    EXPECT_FALSE(before(this->P("x + 1"), this->P("x + 100")));
    EXPECT_FALSE(before(this->P("-5*x"), this->P("x + y")));
    EXPECT_TRUE(before(this->P("y + 1000000"), this->P("x")));
    EXPECT_FALSE(before(this->P("x"), this->P("y + 1000000")));
    EXPECT_TRUE(before(this->P("-7"), this->P("z")));
    EXPECT_TRUE(before(this->P("0"), this->P("z")));
}

// Leading monomials x, y^2, x*z, y*z, x^2, z (each with a constant tail), in
// an order that none of the orders sorts them in.
const std::vector<const char*> kUnsorted = {"y*z + 3", "x^2 + 4", "x + 1", "y^2 - 1", "z + 5",
                                            "x*z + 2"};

// Takes the elements of kUnsorted in the ascending sequence expected under Order. Their leading
// monomials are distinct, so there are no ties and just one sequence is right.
template <class Order>
void expectSorted(const std::vector<const char*>& ascending) {
    Polynombasis<GMPint> basis;
    for (const char* text : kUnsorted)
        basis.addPolynom(algebra_test::P<Order>(text));
    basis.sort();
    // Ends this helper on a size mismatch, before the loop could index past the end of ascending.
    ASSERT_EQ(basis.getSize(), ascending.size());
    for (unsigned i = 0; i < basis.getSize(); ++i)
        EXPECT_EQ(str(basis[i]), str(algebra_test::P<Order>(ascending[i]))) << "position " << i;
}

// Lex compares the exponent of x first, so y^2 precedes x; the graded orders put x ahead by its
// lower degree. Among the monomials of degree 2, grlex ranks x*z above y^2 for its x, while
// grevlex ranks it below for its z.
TEST(BasisSort, ByLeadingMonomialUnderEachOrder) {
    expectSorted<LexLess>({"z + 5", "y*z + 3", "y^2 - 1", "x + 1", "x*z + 2", "x^2 + 4"});
    expectSorted<GrlexLess>({"z + 5", "x + 1", "y*z + 3", "y^2 - 1", "x*z + 2", "x^2 + 4"});
    expectSorted<GrevlexLess>({"z + 5", "x + 1", "y*z + 3", "x*z + 2", "y^2 - 1", "x^2 + 4"});
}

// Elements whose leading monomial itself depends on the order: under lex
// x, x*z, x*y, x^2; under grlex y^2, x*z, x^2, y^3; under grevlex y^2, x*z,
// x^2, y^3, where x*z comes before y^2.
TEST(BasisSort, LeadingMonomialOfTheBasisOrder) {
    const std::vector<const char*> unsorted = {"y^3 + x*y", "x^2 + y*z", "x*z + y", "y^2 + 2*x"};
    // The argument serves to pass the order's type; its value is not used.
    auto sortedUnder = [&](auto order) {
        using Order = decltype(order);
        Polynombasis<GMPint> basis;
        for (const char* text : unsorted)
            basis.addPolynom(algebra_test::P<Order>(text));
        basis.sort();
        std::vector<std::string> result;
        for (unsigned i = 0; i < basis.getSize(); ++i)
            result.push_back(str(basis[i]));
        return result;
    };
    // Expected polynomials are read under the same order as the basis elements, so the two sides
    // are printed from polynomials built alike.
    auto texts = [](auto order, const std::vector<const char*>& polynomials) {
        std::vector<std::string> result;
        for (const char* text : polynomials)
            result.push_back(str(algebra_test::P<decltype(order)>(text)));
        return result;
    };
    // y^3 + x*y shows the difference: lex places it third by x*y, below x^2, while both graded
    // orders place it last by y^3.
    EXPECT_EQ(sortedUnder(LexLess()),
              texts(LexLess(), {"y^2 + 2*x", "x*z + y", "y^3 + x*y", "x^2 + y*z"}));
    EXPECT_EQ(sortedUnder(GrlexLess()),
              texts(GrlexLess(), {"y^2 + 2*x", "x*z + y", "x^2 + y*z", "y^3 + x*y"}));
    EXPECT_EQ(sortedUnder(GrevlexLess()),
              texts(GrevlexLess(), {"x*z + y", "y^2 + 2*x", "x^2 + y*z", "y^3 + x*y"}));
}

}  // namespace
}  // namespace groebner
