// The parametrization in which a shape-position lex basis is lifted: its
// rewriting modulo a prime, its turning back into the basis over Q, and the
// proof of a basis checked on it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modular/fglm_certificate.h"
#include "modular/rational_parametrization.h"
#include "modular_support.h"

namespace groebner::modular_test {
namespace {

using f4::MonomialOrder;

std::vector<IntegerPolynomial> lex(const std::vector<std::string>& texts) {
    return system<LexLess>(2, texts).polynomials;
}

// The points (y(y+1)/2, y) for y = 1, 2, 3: f = y^3 - 6y^2 + 11y - 6 and
// g = (y^2 + y)/2, whose numerator g·f' mod f is 10y^2 - 35y + 27.
const std::vector<std::string> basis = {"y^3 - 6*y^2 + 11*y - 6", "2*x - y^2 - y"};
const std::vector<std::string> parametrization = {"y^3 - 6*y^2 + 11*y - 6",
                                                  "x - 10*y^2 + 35*y - 27"};

TEST(RationalParametrization, RewritesOnlyASquarefreeShapeBasisModuloAPrime) {
    const std::uint32_t prime = 2147483629;
    auto image = imageModulo(lex(basis), prime);
    ASSERT_TRUE(modular::toParametrization(image, 2, prime));
    const auto expected = imageModulo(lex(parametrization), prime);
    ASSERT_EQ(image.size(), expected.size());
    for (std::size_t k = 0; k < image.size(); ++k) {
        EXPECT_EQ(image[k].exponents, expected[k].exponents) << k;
        EXPECT_EQ(image[k].coefficients, expected[k].coefficients) << k;
    }
    const std::vector<std::string> others[] = {
        {"y^3 - y^2", "x - y^2"},          // shape position, but f has a double root
        {"y^2 - y", "x*y", "x^2 - x"},     // not in shape position
        {"y^2 - 1", "x^2 - 1"},            // a leading monomial that is no variable
    };
    for (const auto& other : others) {
        auto untouched = imageModulo(lex(other), prime);
        const auto before = untouched;
        EXPECT_FALSE(modular::toParametrization(untouched, 2, prime)) << other.back();
        for (std::size_t k = 0; k < before.size(); ++k)
            EXPECT_EQ(untouched[k].coefficients, before[k].coefficients) << other.back();
    }
}

TEST(RationalParametrization, TurnsBackIntoTheBasisOverQ) {
    for (const unsigned threads : {1u, 2u}) {
        const auto turned = modular::fromParametrization(lex(parametrization), 2, threads);
        ASSERT_TRUE(turned);
        EXPECT_EQ(show(*turned, 2), show(lex(basis), 2));
    }
    // A lifted list whose f is not squarefree stands for no parametrization.
    EXPECT_FALSE(modular::fromParametrization(lex({"y^3 - y^2", "x - y"}), 2));
    EXPECT_FALSE(modular::fromParametrization(lex({"y^2 - 1", "x^2 - 1"}), 2));
}

// The proof substitutes the parametrization's numerators into the inputs:
// it proves the basis turned from the right one and refuses the basis turned
// from a wrong coefficient.
TEST(RationalParametrization, TheProofChecksTheInputsOnIt) {
    const auto grevlex = referenceBasisOf(system<GrevlexLess>(2, basis));
    const auto inputs = lex(basis);
    struct Case {
        std::vector<std::string> parametrization;
        bool proven;
    };
    const Case cases[] = {
        {parametrization, true},
        {{"y^3 - 6*y^2 + 11*y - 6", "x - 10*y^2 + 35*y - 28"}, false},
        {{"y^3 - 6*y^2 + 11*y - 5", "x - 10*y^2 + 35*y - 27"}, false},
    };
    for (const Case& c : cases) {
        const auto lifted = lex(c.parametrization);
        const auto candidate = modular::fromParametrization(lifted, 2);
        ASSERT_TRUE(candidate) << c.parametrization.back();
        const auto report = modular::certifyChangeOfOrder(grevlex, inputs, 3, *candidate, 2,
                                                          MonomialOrder::lex, 1, noProgress(),
                                                          {}, &lifted);
        EXPECT_EQ(report.proven, c.proven) << c.parametrization.back() << ": " << report.refusal;
    }
    // A parametrization with another f than the candidate's stands for another basis.
    const auto other = lex({"y^3 - 6*y^2 + 11*y - 5", "x - 10*y^2 + 35*y - 27"});
    EXPECT_FALSE(modular::certifyChangeOfOrder(grevlex, inputs, 3, lex(basis), 2,
                                               MonomialOrder::lex, 1, noProgress(), {}, &other)
                     .proven);
    // Of the same f, a right parametrization proves only the basis it stands for.
    const auto lifted = lex(parametrization);
    const auto report = modular::certifyChangeOfOrder(
        grevlex, inputs, 3, lex({"y^3 - 6*y^2 + 11*y - 6", "2*x - y^2 - y + 1"}), 2,
        MonomialOrder::lex, 1, noProgress(), {}, &lifted);
    EXPECT_FALSE(report.proven);
    EXPECT_EQ(report.refusal, "the candidate does not come from the parametrization");
}

}  // namespace
}  // namespace groebner::modular_test
