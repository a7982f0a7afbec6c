// The exact reductions agree with FLINT's division with remainder: the same
// decision whether the remainder is 0 and the same remainder over Q, in every
// kind of order the proofs use, including when an exponent outgrows the
// packing that the operands came in.

#include <gtest/gtest.h>

#include <random>

#include "modular/exact_reducer.h"
#include "modular/flint_ring.h"
#include "modular/monomial_order.h"
#include "modular_support.h"

namespace groebner::modular_test {
namespace {

using modular::FlintPolynomial;
using modular::FlintRing;

IntegerPolynomial randomPolynomial(std::mt19937& random, unsigned variables, unsigned terms,
                                   unsigned maxExponent, MonomialOrder order) {
    IntegerPolynomial polynomial;
    std::uniform_int_distribution<int> exponent(0, static_cast<int>(maxExponent));
    std::uniform_int_distribution<int> coefficient(-9, 9);
    for (unsigned t = 0; t < terms; ++t) {
        for (unsigned v = 0; v < variables; ++v)
            polynomial.exponents.push_back(static_cast<std::uint32_t>(exponent(random)));
        const int c = coefficient(random);
        polynomial.coefficients.emplace_back(c == 0 ? 1 : c);
    }
    modular::sortTerms(polynomial, variables, order);
    return polynomial;
}

// Compares with FLINT's division on members of the ideal of random bases
// (Gröbner bases or not) and on non-members. Both reduce each term by the
// first element whose leading monomial divides it, so the two make the same
// steps over Q on any basis: remainder/scale agree.
TEST(ExactReducer, AgreesWithFlintsDivisionWithRemainder) {
    const MonomialOrder orders[] = {
        MonomialOrder::grevlex, MonomialOrder::lex, MonomialOrder::grlex,
        MonomialOrder::ofBlocks({{MonomialOrder::Kind::grevlex, 2},
                                 {MonomialOrder::Kind::grevlex, 2}})};
    std::mt19937 random(17);
    const unsigned variables = 4;
    for (const MonomialOrder& order : orders) {
        const FlintRing ring(variables, order);
        const fmpz_mpoly_ctx_struct* context = ring.context();
        std::size_t members = 0, zeros = 0;
        for (int trial = 0; trial < 30; ++trial) {
            std::vector<FlintPolynomial> basis;
            std::vector<std::uint64_t> degrees;
            for (int k = 0; k < 3; ++k) {
                const auto element = randomPolynomial(random, variables, 3, 2, order);
                basis.emplace_back(ring, element);
                degrees.push_back(modular::totalDegree(element.exponents.data(), variables));
            }
            modular::ExactReducer reducer(ring, basis, degrees);
            for (int sample = 0; sample < 4; ++sample) {
                // A combination of the basis, spoiled by one term every other time.
                FlintPolynomial target(ring), product(ring);
                for (const auto& element : basis) {
                    const FlintPolynomial multiplier(
                        ring, randomPolynomial(random, variables, 2, 2, order));
                    fmpz_mpoly_mul(product.get(), multiplier.get(), element.get(), context);
                    fmpz_mpoly_add(target.get(), target.get(), product.get(), context);
                }
                const bool member = sample % 2 == 0;
                if (!member) {
                    const FlintPolynomial term(ring,
                                               randomPolynomial(random, variables, 1, 3, order));
                    fmpz_mpoly_add(target.get(), target.get(), term.get(), context);
                }
                FlintPolynomial flintRemainder(ring);
                std::vector<FlintPolynomial> quotients;
                std::vector<fmpz_mpoly_struct*> divisors, quotientPointers;
                for (auto& element : basis) {
                    divisors.push_back(element.get());
                    quotients.emplace_back(ring);
                }
                for (auto& quotient : quotients)
                    quotientPointers.push_back(quotient.get());
                fmpz_t flintScale;
                fmpz_init(flintScale);
                fmpz_mpoly_quasidivrem_ideal(flintScale, quotientPointers.data(),
                                             flintRemainder.get(), target.get(), divisors.data(),
                                             static_cast<slong>(divisors.size()), context);
                const bool zero = fmpz_mpoly_is_zero(flintRemainder.get(), context);
                EXPECT_EQ(reducer.reducesToZero(target.get(), UINT64_MAX), zero);
                // ours · flint's scale = flint's · our scale
                FlintPolynomial left(ring), right(ring);
                fmpz_mpoly_scalar_mul_fmpz(left.get(), reducer.remainder(target.get()),
                                           flintScale, context);
                fmpz_mpoly_scalar_mul_fmpz(right.get(), flintRemainder.get(), reducer.scale(),
                                           context);
                EXPECT_TRUE(fmpz_mpoly_equal(left.get(), right.get(), context));
                EXPECT_FALSE(fmpz_is_zero(reducer.scale()));
                fmpz_clear(flintScale);
                members += member;
                zeros += zero;
            }
        }
        // Both outcomes occur: the comparison is not vacuous.
        EXPECT_GT(zeros, 0u);
        EXPECT_LT(zeros, members + members);
    }
}

// Under lex, x^2 - z^2 reduces to 0 by x - y^100 and y^100 - z through
// y^200, whose exponent does not fit the 8 bits of a field when the operands
// are packed in FLINT's smallest fields.
TEST(ExactReducer, ExponentsBeyondTheOperandsPackingUnderLex) {
    const unsigned variables = 3;
    const FlintRing ring(variables, MonomialOrder::lex);
    const auto exact = system<LexLess>(variables, {"x - y^100", "y^100 - z", "x^2 - z^2",
                                                "x^2 - z^3"});
    std::vector<FlintPolynomial> operands;
    for (const auto& polynomial : exact.polynomials) {
        operands.emplace_back(ring, polynomial);
        ASSERT_TRUE(fmpz_mpoly_repack_bits_inplace(operands.back().get(), 8, ring.context()));
    }
    const FlintPolynomial member = std::move(operands[2]), other = std::move(operands[3]);
    operands.pop_back();
    operands.pop_back();
    const std::vector<FlintPolynomial>& basis = operands;
    const std::vector<std::uint64_t> degrees = {100, 100};
    modular::ExactReducer reducer(ring, basis, degrees);
    EXPECT_TRUE(reducer.reducesToZero(member.get(), UINT64_MAX));
    EXPECT_FALSE(reducer.reducesToZero(other.get(), UINT64_MAX));
    // x^2 - z^3 ≡ z^2 - z^3
    const auto expected = system<LexLess>(variables, {"z^2 - z^3"});
    const FlintPolynomial remainder(ring, expected.polynomials[0]);
    FlintPolynomial scaled(ring);
    fmpz_mpoly_scalar_mul_fmpz(scaled.get(), remainder.get(), reducer.scale(), ring.context());
    EXPECT_TRUE(fmpz_mpoly_equal(reducer.remainder(other.get()), scaled.get(), ring.context()));
}

}  // namespace
}  // namespace groebner::modular_test
