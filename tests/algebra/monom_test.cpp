// Monom: divisibility, product, quotient, lcm, equality, stored zero
// exponents and the total degree after each operation; MapAdd and MapSub.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>

#include "algebra/map_merge.h"
#include "algebra/monom.h"
#include "tests/algebra/test_support.h"

// Freed memory is overwritten, so that a step through a freed map node
// crashes under the address sanitizer too (see MonomAliasing).
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options() { return "max_free_fill_size=4096"; }
#endif

namespace groebner {
namespace {

using algebra_test::cached;
using algebra_test::M;
using algebra_test::str;

// Each operand once with its degree cached and once without (a monomial
// made by M() has none, except the monomial 1).
struct CacheStates {
    bool left;
    bool right;
};
const CacheStates kCacheStates[] = {{false, false}, {false, true}, {true, false}, {true, true}};

Monom inState(const char* text, bool withCache) { return withCache ? cached(M(text)) : M(text); }

std::string stateName(const CacheStates& s) {
    return std::string(s.left ? "cached" : "uncached") + " by " + (s.right ? "cached" : "uncached");
}

TEST(MonomBasics, OneHasDegreeZeroAndNoEntries) {
    const Monom one;
    EXPECT_EQ(one.getPower(), 0);
    EXPECT_TRUE(one.getExponents().empty());
    EXPECT_TRUE(one == Monom());
    EXPECT_TRUE(one == M("1"));
    EXPECT_FALSE(one == M("x"));
    EXPECT_FALSE(one == M("x^0")) << "a stored zero is an entry";
}

TEST(MonomBasics, WritingThroughIndexSetsTheEntryAndTheDegree) {
    Monom m = cached(M("x^2"));
    ASSERT_EQ(m.getPower(), 2);
    m[1] = 3;
    EXPECT_EQ(m.getPower(), 5);
    m[0] = 0;  // a stored zero, not a removed entry
    EXPECT_EQ(str(m), "x^0*y^3");
    EXPECT_EQ(m.getPower(), 3);
    (void)m[2];  // creates z^0 for a caller about to write
    EXPECT_EQ(str(m), "x^0*y^3*z^0");
    EXPECT_EQ(m.getPower(), 3);
}

TEST(MonomBasics, StoredZeroKeepsTheDegreeButNotTheValue) {
    const Monom withZero = M("x*y^0");
    EXPECT_EQ(withZero.getPower(), 1);
    EXPECT_FALSE(withZero == M("x"));
    EXPECT_FALSE(M("x") == withZero);
    const Monom copy(withZero);
    EXPECT_EQ(str(copy), "x*y^0");
    EXPECT_TRUE(copy == withZero);
}

TEST(MonomBasics, Equality) {
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    } const cases[] = {
        {"x^2*y", "y*x^2", true}, {"x*y", "x*z", false},   {"x^2", "x*y", false},
        {"x", "x^2", false},      {"x*y^0", "x", false},   {"x*y^0", "x*z^0", false},
        {"x*y^0", "x*y^0", true}, {"v40000*x", "x*v40000", true},
    };
    for (const Case& c : cases) {
        for (const CacheStates& s : kCacheStates) {
            const Monom a = inState(c.a, s.left);
            const Monom b = inState(c.b, s.right);
            EXPECT_EQ(a == b, c.equal) << c.a << " == " << c.b << ", " << stateName(s);
            EXPECT_EQ(b == a, c.equal) << c.b << " == " << c.a << ", " << stateName(s);
        }
    }
}

TEST(MonomValueSemantics, CopiesAreIndependent) {
    const Monom original = M("x^2*y");
    Monom copy(original);
    copy[2] = 4;
    copy *= M("x");
    EXPECT_EQ(str(copy), "x^3*y*z^4");
    EXPECT_EQ(copy.getPower(), 8);
    EXPECT_EQ(str(original), "x^2*y");
    EXPECT_EQ(original.getPower(), 3);

    Monom assigned;
    assigned = original;
    assigned /= M("y");
    EXPECT_EQ(str(assigned), "x^2");
    EXPECT_EQ(str(original), "x^2*y");

    Monom self = M("x*z^2");
    const Monom& alias = self;
    self = alias;
    EXPECT_EQ(str(self), "x*z^2");
    EXPECT_EQ(self.getPower(), 3);
}

// a.divisible(d): does d divide a?
TEST(MonomDivisible, Table) {
    struct Case {
        const char* a;
        const char* d;
        bool divides;
    } const cases[] = {
        {"x^2*y", "x*y", true},  {"x*y", "x^2", false},   {"x", "y", false},
        {"x*y", "x*z", false},   {"x*z", "x*y", false},   {"x*y*z", "y", true},
        {"x*y*z", "x*z", true},  {"y", "x*y", false},     {"x^5", "x*y", false},
        {"z^5", "x*z", false},   {"x^2", "x*y", false},   {"x^3", "x^3", true},
        {"x", "1", true},        {"1", "1", true},        {"1", "x", false},
        {"y^0", "1", true},      {"1", "y^0", false},     {"x*y^0", "x", true},
        {"x*y^0", "y^0", true},  {"x", "y^0", false},     {"x*y^3", "y^0", true},
        {"x*y^0", "y", false},   {"x*v40000^2", "v40000", true},
    };
    for (const Case& c : cases) {
        for (const CacheStates& s : kCacheStates) {
            const Monom a = inState(c.a, s.left);
            const Monom d = inState(c.d, s.right);
            EXPECT_EQ(a.divisible(d), c.divides) << c.a << " by " << c.d << ", " << stateName(s);
            EXPECT_EQ(str(a), str(M(c.a)));
            EXPECT_EQ(str(d), str(M(c.d)));
        }
    }
}

TEST(MonomDivisible, OneDividesEverything) {
    for (const char* text : {"1", "x", "x^2*y", "z^7", "y^0", "x*y^0*z"})
        EXPECT_TRUE(M(text).divisible(Monom())) << text;
}

struct ProductCase {
    const char* a;
    const char* b;
    const char* product;
    int degree;
};

const ProductCase kProducts[] = {
    {"x*y", "y^2", "x*y^3", 4},
    {"1", "x^2*y", "x^2*y", 3},
    {"x^2*y", "1", "x^2*y", 3},
    {"1", "1", "1", 0},
    {"x*z", "y", "x*y*z", 3},
    {"z", "x", "x*z", 2},            // the new entry goes before the first
    {"y", "x*z^2", "x*y*z^2", 4},    // before the first and after the last
    {"x^2*y", "x*z^3", "x^3*y*z^3", 7},
    {"x*y^0", "y", "x*y", 2},        // a stored zero takes the exponent
    {"x", "y^0", "x*y^0", 1},        // and is carried where the other lacks it
    {"y^0", "y^0", "1", 0},          // 0 + 0 removes the entry
    {"x*y^0*z", "x^0*y^0", "x*z", 2},
};

// The product and its degree, for every combination of cached and uncached
// operands: the degree of a product of uncached monomials is computed when
// asked; a cached degree is added the other factor's degree.
TEST(MonomProduct, Table) {
    for (const ProductCase& c : kProducts) {
        for (const CacheStates& s : kCacheStates) {
            SCOPED_TRACE(std::string(c.a) + " * " + c.b + ", " + stateName(s));
            Monom a = inState(c.a, s.left);
            const Monom b = inState(c.b, s.right);

            const Monom product = a * b;
            EXPECT_EQ(str(product), c.product);
            EXPECT_EQ(product.getPower(), c.degree);
            EXPECT_EQ(str(a), str(M(c.a)));

            a *= b;
            EXPECT_EQ(str(a), c.product);
            EXPECT_EQ(a.getPower(), c.degree);
            EXPECT_TRUE(a == M(c.product));
            EXPECT_EQ(str(b), str(M(c.b)));
        }
    }
}

// A copy keeps the cache state of its source: a copy taken without a cached
// degree, then multiplied, still reports the true degree.
TEST(MonomProduct, DegreeOfCopiesThenMultiplied) {
    const Monom uncachedSource = M("x*y");
    Monom copy(uncachedSource);
    copy *= M("y^2");
    EXPECT_EQ(copy.getPower(), 4);
    copy *= cached(M("z"));
    EXPECT_EQ(copy.getPower(), 5);

    Monom assigned;
    assigned = cached(M("x^2"));
    assigned *= M("x*z");
    EXPECT_EQ(assigned.getPower(), 4);
    assigned *= M("y^3");
    EXPECT_EQ(assigned.getPower(), 7);
    EXPECT_TRUE(assigned == M("x^3*y^3*z"));

    // The running degree of a product built up from the monomial 1.
    Monom running;
    for (const char* factor : {"x", "y^2", "x*z", "z^0"}) {
        running *= M(factor);
        running *= Monom();
    }
    EXPECT_EQ(str(running), "x^2*y^2*z");
    EXPECT_EQ(running.getPower(), 5);
}

// The graded orders compare degrees, so a degree beyond 32 bits must stop the
// computation instead of wrapping around.
TEST(MonomProduct, DegreeAboveTheLimitThrows) {
    Monom big = M("x^2000000000");
    EXPECT_THROW(big *= M("y^2000000000"), std::overflow_error);
    EXPECT_THROW(LCM(M("x^2000000000"), M("y^2000000000")).getPower(), std::overflow_error);
    // Such an lcm may still be compared, tested for divisibility and divided:
    // only a monomial that is stored needs its degree within the limit.
    const Monom lcm = LCM(M("x^2000000000*y"), M("x*y^2000000000"));
    EXPECT_EQ(lcm.degree(), 4000000000);
    EXPECT_TRUE(lcm.divisible(M("x^2000000000*y")));
    EXPECT_FALSE(lcm.divisible(M("x^2000000001")));
    EXPECT_TRUE(lcm == LCM(M("x*y^2000000000"), M("x^2000000000")));
    Monom cofactor = lcm;
    cofactor /= M("x^2000000000*y");
    EXPECT_EQ(cofactor.getPower(), 2000000000 - 1);
    Monom atLimit = M("x^2147483646");
    atLimit *= M("y");
    EXPECT_EQ(atLimit.getPower(), 2147483647);
}

struct QuotientCase {
    const char* a;
    const char* d;
    const char* quotient;  // a itself when d does not divide a
    int degree;
};

const QuotientCase kQuotients[] = {
    {"x^2*y", "x*y", "x", 1},  // no entry is left for y
    {"x^3*y^2*z", "x*y^2", "x^2*z", 3},
    {"x*y", "1", "x*y", 2},
    {"x^4", "x^4", "1", 0},
    {"x*y^0", "y^0", "x", 1},
    {"x*y^0", "x", "y^0", 0},
    // Non-divisors leave the dividend as it was.
    {"x", "y", "x", 1},
    {"x*y", "x*z", "x*y", 2},
    {"x*y", "x^2", "x*y", 2},
    {"x", "y^0", "x", 1},
    {"1", "x", "1", 0},
};

TEST(MonomQuotient, Table) {
    for (const QuotientCase& c : kQuotients) {
        for (const CacheStates& s : kCacheStates) {
            SCOPED_TRACE(std::string(c.a) + " / " + c.d + ", " + stateName(s));
            Monom a = inState(c.a, s.left);
            const Monom d = inState(c.d, s.right);

            const Monom quotient = a / d;
            EXPECT_EQ(str(quotient), c.quotient);
            EXPECT_EQ(quotient.getPower(), c.degree);
            EXPECT_EQ(str(a), str(M(c.a)));

            a /= d;
            EXPECT_EQ(str(a), c.quotient);
            EXPECT_EQ(a.getPower(), c.degree);
            EXPECT_TRUE(a == M(c.quotient));
            EXPECT_EQ(str(d), str(M(c.d)));

            // The degree stays right through a further product.
            a *= M("z^2");
            EXPECT_EQ(a.getPower(), c.degree + 2);
        }
    }
}

// The operand may be the monomial itself. A merge that walks a map while
// erasing from it steps through freed nodes inside the standard library,
// which the address sanitizer does not instrument; the fill of freed memory
// set at the top of this file makes such a step crash there too, as it
// does in a plain build.
TEST(MonomAliasing, QuotientByItself) {
    Monom m = M("x^2*y*z^3");
    m /= m;
    EXPECT_EQ(str(m), "1");
    EXPECT_EQ(m.getPower(), 0);
}

TEST(MonomAliasing, ProductWithItself) {
    Monom square = cached(M("x^2*z"));
    square *= square;
    EXPECT_EQ(str(square), "x^4*z^2");
    EXPECT_EQ(square.getPower(), 6);

    Monom withZero = M("x*y^0");  // 0 + 0 removes the entry for y
    withZero *= withZero;
    EXPECT_EQ(str(withZero), "x^2");
    EXPECT_EQ(withZero.getPower(), 2);
}

TEST(MonomLCM, Table) {
    struct Case {
        const char* a;
        const char* b;
        const char* lcm;
        int degree;
        bool coprime;  // the lcm is the product
    } const cases[] = {
        {"x^2*y", "x*z^3", "x^2*y*z^3", 6, false},
        {"x", "1", "x", 1, true},
        {"1", "1", "1", 0, true},
        {"x^2", "x^3", "x^3", 3, false},
        {"x*y", "x*y", "x*y", 2, false},
        {"y", "x", "x*y", 2, true},
        {"x*z^2", "y*z", "x*y*z^2", 4, false},
        {"y^4*z", "x*y^2*w", "x*y^4*z*w", 7, false},
        {"x*z^2", "y*w", "x*y*z^2*w", 5, true},
        {"x*y^0", "z", "x*y^0*z", 2, true},  // a stored zero in one operand stays
        {"y^0", "y^2", "y^2", 2, true},      // and shares no variable
        {"x^0", "x^0", "x^0", 0, true},
    };
    for (const Case& c : cases) {
        for (const CacheStates& s : kCacheStates) {
            SCOPED_TRACE(std::string("LCM(") + c.a + ", " + c.b + "), " + stateName(s));
            const Monom a = inState(c.a, s.left);
            const Monom b = inState(c.b, s.right);
            for (const Monom& lcm : {LCM(a, b), LCM(b, a)}) {
                EXPECT_EQ(str(lcm), c.lcm);
                EXPECT_EQ(lcm.getPower(), c.degree);
                EXPECT_TRUE(lcm.divisible(a));
                EXPECT_TRUE(lcm.divisible(b));
            }
            EXPECT_EQ(coprime(a, b), c.coprime);
            EXPECT_EQ(coprime(b, a), c.coprime);
            // The lcm divided by an operand, as the pair code does.
            Monom cofactor = LCM(a, b);
            cofactor /= a;
            EXPECT_TRUE(cofactor * a == LCM(a, b));
            EXPECT_EQ((cofactor * a).getPower(), c.degree);
        }
    }
}

// An lcm whose degree is not cached, multiplied: the product's degree is
// still computed from its entries.
TEST(MonomLCM, DegreeAfterFurtherProducts) {
    Monom lcm = LCM(M("x^2*y"), M("x*z^3"));
    lcm *= cached(M("y"));
    EXPECT_EQ(lcm.getPower(), 7);

    Monom shifted = cached(M("z"));
    shifted *= LCM(M("x^2"), M("y"));
    EXPECT_EQ(shifted.getPower(), 4);
    EXPECT_TRUE(shifted == M("x^2*y*z"));
}

// MapAdd and MapSub on plain maps: one row gives the target, the source and
// both results.
struct MergeCase {
    std::map<int, int> target;
    std::map<int, int> source;
    std::map<int, int> sum;
    std::map<int, int> difference;
};

std::string mapText(const std::map<int, int>& m) {
    std::string text = "{";
    for (const auto& [key, value] : m) {
        text += ' ';
        text += std::to_string(key);
        text += ':';
        text += std::to_string(value);
    }
    text += " }";
    return text;
}

TEST(MonomMapMerge, IntegerMaps) {
    const MergeCase cases[] = {
        {{}, {}, {}, {}},
        {{}, {{1, 2}, {3, -4}}, {{1, 2}, {3, -4}}, {{1, -2}, {3, 4}}},  // empty target
        {{}, {{1, 0}}, {{1, 0}}, {{1, 0}}},                             // zeros are copied
        {{{1, 2}}, {}, {{1, 2}}, {{1, 2}}},                             // empty source
        {{{1, 2}, {3, 4}}, {{1, 2}, {3, 4}}, {{1, 4}, {3, 8}}, {}},      // exact cancellation
        {{{1, 2}, {3, 4}}, {{1, -2}, {3, -4}}, {}, {{1, 4}, {3, 8}}},
        {{{5, 1}}, {{1, 1}, {2, 2}}, {{1, 1}, {2, 2}, {5, 1}}, {{1, -1}, {2, -2}, {5, 1}}},
        {{{1, 1}, {5, 1}}, {{3, 3}, {7, 7}}, {{1, 1}, {3, 3}, {5, 1}, {7, 7}},
         {{1, 1}, {3, -3}, {5, 1}, {7, -7}}},
        // A removal in the middle, then the next entry is updated.
        {{{1, 1}, {2, -2}, {3, 3}}, {{2, 2}, {3, 1}, {4, 1}}, {{1, 1}, {3, 4}, {4, 1}},
         {{1, 1}, {2, -4}, {3, 2}, {4, -1}}},
        // The last entry cancels; later source keys are appended.
        {{{1, 1}, {2, 2}}, {{2, -2}, {6, 6}}, {{1, 1}, {6, 6}}, {{1, 1}, {2, 4}, {6, -6}}},
        {{{1, 1}}, {{2, 0}}, {{1, 1}, {2, 0}}, {{1, 1}, {2, 0}}},  // a 0 is inserted as is
        {{{2, 0}}, {{2, 0}}, {}, {}},
    };
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(mapText(c.target) + " with " + mapText(c.source));
        std::map<int, int> sum = c.target;
        MapAdd(sum, c.source);
        EXPECT_EQ(mapText(sum), mapText(c.sum));
        std::map<int, int> difference = c.target;
        MapSub(difference, c.source);
        EXPECT_EQ(mapText(difference), mapText(c.difference));
    }
}

// The merge follows the map's own comparator, not operator< on the keys.
TEST(MonomMapMerge, UsesTheKeyComparator) {
    using Descending = std::map<int, int, std::greater<int>>;
    Descending target = {{9, 1}, {5, 1}, {1, 1}};
    const Descending source = {{7, 2}, {5, -1}, {3, 3}, {0, 4}};
    Descending sum = target;
    MapAdd(sum, source);
    EXPECT_EQ(sum, (Descending{{9, 1}, {7, 2}, {3, 3}, {1, 1}, {0, 4}}));
    MapSub(target, source);
    EXPECT_EQ(target, (Descending{{9, 1}, {7, -2}, {5, 2}, {3, -3}, {1, 1}, {0, -4}}));
}

TEST(MonomMapMerge, ExponentMaps) {
    const Monom::Exponents a = M("x*y^2*w").getExponents();
    const Monom::Exponents b = M("y^2*z").getExponents();

    Monom::Exponents sum = a;
    MapAdd(sum, b);
    EXPECT_EQ(sum, M("x*y^4*z*w").getExponents());

    Monom::Exponents quotient = sum;
    MapSub(quotient, b);
    EXPECT_EQ(quotient, a);
    MapSub(quotient, a);
    EXPECT_TRUE(quotient.empty());

    Monom::Exponents fromEmpty;
    MapAdd(fromEmpty, b);
    EXPECT_EQ(fromEmpty, b);
}

}  // namespace
}  // namespace groebner
