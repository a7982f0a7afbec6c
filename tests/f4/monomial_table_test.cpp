// The packed monomial table: hashing, arithmetic, divisibility masks and the
// orders, checked against plain exponent vectors and the reference orders.

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "algebra/monom.h"
#include "tests/algebra/plain_orders.h"
#include "f4/monomial_table.h"
#include "tests/algebra/random_orders.h"
#include "tests/groebner/engine_support.h"

namespace groebner::f4 {
namespace {

using Exponents = std::vector<std::uint32_t>;

// Each exponent is drawn from 0 to bound - 1, so bound itself never occurs. The first test below
// relies on this when it takes an exponent of 12 as one that was never stored.
Exponents randomExponents(std::mt19937& random, unsigned variables, unsigned bound) {
    Exponents e(variables);
    for (std::uint32_t& x : e)
        x = random() % bound;
    return e;
}

// Reads a monomial back through its index. The vector is sized from the table's own variable
// count, since toExponents writes through a bare pointer.
Exponents exponentsOf(const MonomialTable<std::uint16_t>& table, std::uint32_t m) {
    Exponents e(table.variables());
    table.toExponents(m, e.data());
    return e;
}

// A std::map serves as the model: it keeps the first index seen for each exponent vector, and the
// table must agree with it after every insertion and again at the end, once it has grown.
TEST(MonomialTable, HoldsEachMonomialOnceUnderOneIndex) {
    std::mt19937 random(1);
    MonomialTable<std::uint16_t> table(4, MonomialOrder::grevlex);
    std::map<Exponents, std::uint32_t> indices;
    for (int k = 0; k < 5000; ++k) {  // enough to grow the table several times
        const Exponents e = randomExponents(random, 4, 12);
        const std::uint32_t m = table.fromExponents(e.data());
        // emplace leaves an existing entry alone, so for a repeated vector known holds the index
        // of the first insertion and the next check compares the new index with that one. With
        // 12^4 = 20736 possible vectors, 5000 draws give several hundred repeats.
        const auto known = indices.emplace(e, m).first;
        EXPECT_EQ(known->second, m);
        EXPECT_EQ(table.size(), indices.size());
    }
    EXPECT_EQ(table.size(), indices.size());
    for (const auto& [e, m] : indices) {
        EXPECT_EQ(table.findExponents(e.data()), m);
        EXPECT_EQ(exponentsOf(table, m), e);
        EXPECT_EQ(table.degree(m), e[0] + e[1] + e[2] + e[3]);
    }
    // Every draw was below 12, so x^12 cannot be in the table. The lookup must also not insert it,
    // because the quotient check below needs it to be still absent.
    const Exponents absent{12, 0, 0, 0};
    EXPECT_EQ(table.findExponents(absent.data()), noMonomial);
    // x^12*y divided by y is x^12, a valid quotient that was never stored. Storing the two
    // operands does not add it, so findQuotient has to answer noMonomial.
    const Exponents big{12, 1, 0, 0}, unit{0, 1, 0, 0};
    EXPECT_EQ(table.findQuotient(table.fromExponents(big.data()), table.fromExponents(unit.data())),
              noMonomial);
}

TEST(MonomialTable, ProductQuotientAndLcmMatchTheExponents) {
    std::mt19937 random(2);
    MonomialTable<std::uint16_t> table(3, MonomialOrder::lex);
    for (int k = 0; k < 500; ++k) {
        const Exponents x = randomExponents(random, 3, 6), y = randomExponents(random, 3, 6);
        const std::uint32_t a = table.fromExponents(x.data()), b = table.fromExponents(y.data());
        Exponents product(3), lcm(3);
        for (unsigned v = 0; v < 3; ++v) {
            product[v] = x[v] + y[v];
            lcm[v] = std::max(x[v], y[v]);
        }
        // Whether the product is already stored must be asked before multiply, which stores it. It
        // can be known from an earlier round, or at once: when y is all zeros the product is x
        // itself.
        const bool known = table.findExponents(product.data()) != noMonomial;
        EXPECT_EQ(table.findProduct(a, b) != noMonomial, known);
        const std::uint32_t ab = table.multiply(a, b);
        EXPECT_EQ(exponentsOf(table, ab), product);
        EXPECT_EQ(table.findProduct(b, a), ab);
        // Dividing the product by b must lead back to the very index of a, since a is already
        // stored. The lookup and the storing form of division have to agree on it.
        EXPECT_EQ(table.findQuotient(ab, b), a);
        EXPECT_EQ(table.divide(ab, b), a);
        // The lcm formed outside the table is the same monomial, and stored
        // it takes the index the table's own lcm gives.
        std::vector<std::uint16_t> loose(table.stride());
        const auto held = table.lcmInto(a, b, loose.data());
        const std::uint32_t stored = table.lcm(a, b);
        EXPECT_EQ(exponentsOf(table, stored), lcm);
        // The table's own lcm has stored the monomial by now, so store meets a duplicate here and
        // must return the existing index rather than add a second entry.
        EXPECT_EQ(table.store(held, loose.data()), stored);
        EXPECT_EQ(held.mask, table.mask(stored));
        EXPECT_EQ(table.lcmDegree(a, b), lcm[0] + lcm[1] + lcm[2]);
    }
}

// With few variables each has several mask bits, with many they share bits:
// in both cases the mask must never reject a true divisor.
TEST(MonomialTable, DivisibilityAgreesWithTheExponents) {
    for (unsigned variables : {2u, 5u, 40u}) {
        SCOPED_TRACE(variables);
        std::mt19937 random(variables);
        MonomialTable<std::uint16_t> table(variables, MonomialOrder::grevlex);
        int divisible = 0;
        for (int k = 0; k < 3000; ++k) {
            const Exponents x = randomExponents(random, variables, 3);
            // On odd rounds x has exponents 0 to 2 and y 0 to 1, so a variable passes x <= y half
            // the time: about a quarter of the pairs divide with 2 variables, practically none
            // with 40. Even rounds add x to y, which makes y a multiple.
            Exponents y = randomExponents(random, variables, 2);
            if (k % 2 == 0)  // make half the pairs divisible
                for (unsigned v = 0; v < variables; ++v)
                    y[v] += x[v];
            bool expected = true;
            for (unsigned v = 0; v < variables; ++v)
                expected = expected && x[v] <= y[v];
            divisible += expected;
            const std::uint32_t a = table.fromExponents(x.data()), b = table.fromExponents(y.data());
            EXPECT_EQ(table.divides(a, b), expected);
            // The same on monomials held outside the table (lcm(m, m) = m).
            std::vector<std::uint16_t> p(table.stride()), q(table.stride());
            const auto looseA = table.lcmInto(a, a, p.data()), looseB = table.lcmInto(b, b, q.data());
            EXPECT_EQ(table.divides(looseA, p.data(), looseB, q.data()), expected);
        }
        // The 1500 even rounds are divisible by construction, so a lower count would mean that the
        // pairs were not built as intended.
        EXPECT_GE(divisible, 1500);
    }
}

template <class Order>
void expectSameOrder(MonomialOrder order) {
    std::mt19937 random(3);
    MonomialTable<std::uint16_t> table(4, order);
    for (int k = 0; k < 3000; ++k) {
        const Exponents x = randomExponents(random, 4, 3), y = randomExponents(random, 4, 3);
        const int sign = table.compare(table.fromExponents(x.data()), table.fromExponents(y.data()));
        // The reference comparators only answer "less", so both directions are asked: -1 if x < y,
        // otherwise the second answer as 1 or 0, where 0 means equal. Exponents 0 to 2 in 4
        // variables give just 81 monomials, so equal pairs do turn up.
        const int expected = Order()(engine_test::mono(x), engine_test::mono(y)) ? -1 : Order()(engine_test::mono(y), engine_test::mono(x));
        EXPECT_EQ((sign > 0) - (sign < 0), expected) << ::testing::PrintToString(x) << " vs "
                                                     << ::testing::PrintToString(y);
    }
}

TEST(MonomialTable, OrdersAgreeWithTheReferenceComparators) {
    expectSameOrder<LexLess>(MonomialOrder::lex);
    expectSameOrder<GrlexLess>(MonomialOrder::grlex);
    expectSameOrder<GrevlexLess>(MonomialOrder::grevlex);
}

// The packed key's comparison is a fast form of the order's definition, at
// each exponent width.
template <class Exponent>
void expectTableFollowsTheDefinition(std::mt19937& random) {
    for (int round = 0; round < 40; ++round) {
        const unsigned n = 1 + random() % 6;
        const MonomialOrder order = algebra_test::randomOrder(random, n);
        MonomialTable<Exponent> table(n, order);
        for (int pair = 0; pair < 100; ++pair) {
            const Exponents a = algebra_test::randomExponentVector(random, n, 5);
            const Exponents b = algebra_test::randomExponentVector(random, n, 5);
            // The expected sign comes from the order applied to the plain vectors. Only signs are
            // compared, as the two sides may return different magnitudes.
            const int expected = order.compare(a.data(), b.data(), n);
            const int sign = table.compare(table.fromExponents(a.data()), table.fromExponents(b.data()));
            ASSERT_EQ((sign > 0) - (sign < 0), (expected > 0) - (expected < 0)) << order.name();
        }
    }
}

TEST(MonomialTable, ComparisonFollowsTheOrdersDefinition) {
    std::mt19937 random(150);
    // The three widths share one generator, so each sees different orders and monomials.
    // Reordering these calls changes the cases.
    expectTableFollowsTheDefinition<std::uint8_t>(random);
    expectTableFollowsTheDefinition<std::uint16_t>(random);
    expectTableFollowsTheDefinition<std::uint32_t>(random);
}

// The order key ranks as the comparison does wherever it is offered: every
// plain order, exponents up to the degree bound, the key filling the word.
template <class Exponent>
void expectKeysRankAsTheComparison(std::mt19937& random) {
    for (const MonomialOrder& order :
         {MonomialOrder::lex, MonomialOrder::grlex, MonomialOrder::grevlex}) {
        for (unsigned n : {1u, 3u, 8u}) {
            MonomialTable<Exponent> table(n, order);
            // For n = 1, 3 and 8 the word leaves 64, 21 and 8 bits per variable, so the bound is
            // 255, also the greatest degree the 8-bit table holds. An n of 9 would leave 7 bits
            // and take the small bound.
            const std::uint64_t degree = 64 / n >= 8 ? 255 : 7;
            const unsigned bits = table.keyBits(degree);
            ASSERT_GT(bits, 0u) << order.name() << " " << n;
            // For n = 8 the degree 2^8 = 256 needs 9 bits per variable, 72 in all, so no key is
            // offered. n = 1 is left out because shifting a 64-bit value by 64 is undefined.
            if (n > 1) {  // one bit more per variable than the word holds
                ASSERT_EQ(table.keyBits(std::uint64_t{1} << (64 / n)), 0u);
            }
            std::vector<std::uint32_t> monomials;
            for (int k = 0; k < 300; ++k) {
                Exponents e(n, 0);
                // The drawn degree is shared out among the variables, the last taking what is
                // left, so the total never passes the bound: 10 may split into 4, 1 and 5. The
                // shuffle then keeps the early variables from usually getting the largest share.
                std::uint64_t left = random() % (degree + 1);
                for (unsigned v = 0; v < n && left > 0; ++v) {
                    e[v] = static_cast<std::uint32_t>(v + 1 == n ? left : random() % (left + 1));
                    left -= e[v];
                }
                std::shuffle(e.begin(), e.end(), random);
                monomials.push_back(table.fromExponents(e.data()));
            }
            // Each monomial meets the first one, a varying one and itself; the last pair checks
            // that equal monomials get equal keys.
            for (std::uint32_t a : monomials)
                for (std::uint32_t b : {monomials[0], monomials[a % monomials.size()], a}) {
                    const std::uint64_t x = table.orderKey(a, bits), y = table.orderKey(b, bits);
                    const int sign = table.compare(a, b);
                    ASSERT_EQ((x > y) - (x < y), (sign > 0) - (sign < 0)) << order.name() << " " << n;
                }
        }
    }
    // Not a plain order: no key.
    MonomialTable<Exponent> homogenized(4, MonomialOrder::grlex.homogenized(3));
    EXPECT_EQ(homogenized.keyBits(3), 0u);
}

TEST(MonomialTable, OrderKeysRankAsTheComparison) {
    std::mt19937 random(151);
    expectKeysRankAsTheComparison<std::uint8_t>(random);
    expectKeysRankAsTheComparison<std::uint16_t>(random);
    expectKeysRankAsTheComparison<std::uint32_t>(random);
}

// Total degree first, then the smaller exponent of the last variable t is
// the greater, then lex on the others.
TEST(MonomialTable, HomogenizedGrlexOrder) {
    MonomialTable<std::uint16_t> table(3, MonomialOrder::grlex.homogenized(2));
    const auto m = [&](Exponents e) { return table.fromExponents(e.data()); };
    // (1,0,1) and (0,2,0) both have degree 2, but the second has the smaller exponent of t and so
    // is greater, whereas lex on all three variables would put x*t above y^2.
    const std::vector<Exponents> ascending{
        {0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {0, 0, 2}, {0, 1, 1},
        {1, 0, 1}, {0, 2, 0}, {1, 1, 0}, {2, 0, 0}};
    for (std::size_t a = 0; a < ascending.size(); ++a)
        for (std::size_t b = 0; b < ascending.size(); ++b) {
            const int sign = table.compare(m(ascending[a]), m(ascending[b]));
            EXPECT_EQ((sign > 0) - (sign < 0), (a > b) - (a < b)) << a << " vs " << b;
        }
}

TEST(MonomialTable, DegreePastTheWidthIsReportedNotWrapped) {
    MonomialTable<std::uint8_t> table(2, MonomialOrder::grevlex);
    // The limit is on the total degree, not on single exponents: 200 + 55 = 255 fits in 8 bits,
    // while 200 + 56 = 256 does not, though both exponents would fit.
    const Exponents fits{200, 55}, tooWide{200, 56}, half{128, 0};
    EXPECT_EQ(table.degree(table.fromExponents(fits.data())), 255u);
    EXPECT_THROW(table.fromExponents(tooWide.data()), WidthExceeded);
    // A lookup past the width does not throw: such a monomial cannot be stored, so it is simply
    // not found.
    EXPECT_EQ(table.findExponents(tooWide.data()), noMonomial);
    const std::uint32_t h = table.fromExponents(half.data());
    EXPECT_THROW(table.multiply(h, h), WidthExceeded);
    // Two stored monomials can have an lcm that is too wide: x^128 and y^128 give x^128*y^128, of
    // degree 256.
    EXPECT_THROW(table.lcm(h, table.fromExponents(Exponents{0, 128}.data())), WidthExceeded);
}

}  // namespace
}  // namespace groebner::f4
