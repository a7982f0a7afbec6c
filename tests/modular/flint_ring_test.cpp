// FLINT's ring for the exact steps of the proof is a fast form of the order:
// on random polynomials under random orders it sorts the terms as the
// definition does, and its products and exact quotients are ours.

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

#include "modular/flint_ring.h"
#include "tests/algebra/random_orders.h"

namespace groebner::modular {
namespace {

IntegerPolynomial randomPolynomial(std::mt19937& random, unsigned n) {
    std::map<std::vector<std::uint32_t>, long> terms;
    const int count = 1 + static_cast<int>(random() % 8);
    for (int k = 0; k < count; ++k)
        terms[algebra_test::randomExponentVector(random, n, 4)] =
            1 + static_cast<long>(random() % 9);
    IntegerPolynomial polynomial;
    for (const auto& [exponents, coefficient] : terms) {
        polynomial.exponents.insert(polynomial.exponents.end(), exponents.begin(), exponents.end());
        polynomial.coefficients.emplace_back(coefficient);
    }
    return polynomial;
}

TEST(FlintRing, OrdersTermsAndDividesAsTheDefinition) {
    std::mt19937 random(1505);
    for (int round = 0; round < 150; ++round) {
        const unsigned n = 1 + random() % 6;
        const f4::MonomialOrder order = algebra_test::randomOrder(random, n);
        SCOPED_TRACE(order.name());
        const FlintRing ring(n, order);
        const IntegerPolynomial a = randomPolynomial(random, n);
        const FlintPolynomial image(ring, a);
        const IntegerPolynomial sorted = ring.fromFlint(image.get());
        ASSERT_EQ(sorted.termCount(), a.termCount());
        for (std::size_t k = 1; k < sorted.termCount(); ++k)
            ASSERT_GT(order.compare(&sorted.exponents[(k - 1) * n], &sorted.exponents[k * n], n), 0);

        const FlintPolynomial b(ring, randomPolynomial(random, n));
        FlintPolynomial product(ring), quotient(ring);
        fmpz_mpoly_mul(product.get(), image.get(), b.get(), ring.context());
        ASSERT_TRUE(fmpz_mpoly_divides(quotient.get(), product.get(), b.get(), ring.context()));
        EXPECT_TRUE(fmpz_mpoly_equal(quotient.get(), image.get(), ring.context()));
    }
}

}  // namespace
}  // namespace groebner::modular
