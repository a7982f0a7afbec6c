// The modular engine against the reference engine on random systems in every
// order, homogeneous or not, proven or probable, on one thread or several.

#include <gtest/gtest.h>

#include <random>

#include "modular/modular_engine.h"
#include "modular_support.h"

namespace groebner::modular_test {
namespace {

// 2 or 3 polynomials in 3 variables, up to 3 terms of degree at most 2,
// coefficients -4 .. 4; every third system homogeneous.
std::vector<IntegerSystem> randomSystems(f4::MonomialOrder order) {
    std::mt19937 random(0x6d6f64u);
    std::vector<IntegerSystem> systems;
    while (systems.size() < 24) {
        IntegerSystem system;
        system.variables = 3;
        system.order = order;
        const bool homogeneous = systems.size() % 3 == 0;
        const unsigned count = 2 + random() % 2;
        for (unsigned n = 0; n < count; ++n) {
            IntegerPolynomial polynomial;
            const unsigned degree = 1 + random() % 2;
            for (unsigned term = 0, terms = 1 + random() % 3; term < terms; ++term) {
                std::uint32_t exponents[3] = {0, 0, 0};
                for (unsigned d = homogeneous ? degree : random() % (degree + 1); d > 0; --d)
                    ++exponents[random() % 3];
                polynomial.exponents.insert(polynomial.exponents.end(), exponents, exponents + 3);
                polynomial.coefficients.emplace_back(static_cast<long>(random() % 9) - 4);
            }
            for (std::size_t k = polynomial.termCount(); k-- > 0;)
                if (polynomial.coefficients[k] == 0) {
                    polynomial.coefficients.erase(polynomial.coefficients.begin() + k);
                    polynomial.exponents.erase(polynomial.exponents.begin() + 3 * k,
                                               polynomial.exponents.begin() + 3 * k + 3);
                }
            modular::sortTerms(polynomial, 3, order);
            if (!polynomial.isZero())
                system.polynomials.push_back(std::move(polynomial));
        }
        if (system.polynomials.size() >= 2)
            systems.push_back(std::move(system));
    }
    return systems;
}

struct Setting {
    const char* name;
    f4::MonomialOrder order;
};

// Test names and messages show the order, not the bytes of the struct.
void PrintTo(const Setting& setting, std::ostream* out) { *out << setting.name; }

class AgreesWithTheReference : public ::testing::TestWithParam<Setting> {};

TEST_P(AgreesWithTheReference, OnRandomSystems) {
    const auto order = GetParam().order;
    std::size_t index = 0;
    for (const IntegerSystem& input : randomSystems(order)) {
        const std::string expected = show(referenceBasisOf(input), 3);
        for (const bool probabilistic : {false, true}) {
            modular::ModularRun run;
            run.probabilistic = probabilistic;
            run.threads = 1 + index % 3;
            const auto basis = modular::modularBasis(input, standIn(), run);
            ASSERT_TRUE(basis) << "system " << index;
            EXPECT_EQ(show(*basis, 3), expected)
                << "system " << index << (probabilistic ? " probabilistic" : " proven");
        }
        ++index;
    }
}

INSTANTIATE_TEST_SUITE_P(Orders, AgreesWithTheReference,
                         ::testing::Values(Setting{"lex", f4::MonomialOrder::lex},
                                           Setting{"grlex", f4::MonomialOrder::grlex},
                                           Setting{"grevlex", f4::MonomialOrder::grevlex}),
                         [](const auto& info) { return std::string(info.param.name); });

// The width of F4's matrices is the number of monomials of the highest
// degree, in one more variable when the run homogenizes; saturated, not
// wrapped, beyond 64 bits.
TEST(MatrixWidthEstimate, CountsTheMonomialsOfTheHighestDegree) {
    struct Case {
        std::size_t variables;
        std::int64_t degree;
        bool homogenized;
        std::uint64_t width;
    };
    const std::uint64_t saturated = ~std::uint64_t{0};
    for (const Case& c : std::vector<Case>{{2, 10, false, 11},
                                          {2, 10, true, 66},
                                          {3, 2, false, 6},
                                          {1, 1000, false, 1},
                                          {1, 1000, true, 1001},
                                          {0, 0, false, 1},
                                          {8, 8, true, 12870},
                                          {2, std::int64_t{1} << 40, true, saturated},
                                          {40, 1000, false, saturated}}) {
        modular::InputShape shape;
        shape.usedVariables = c.variables;
        shape.highestDegree = c.degree;
        EXPECT_EQ(modular::matrixWidthEstimate(shape, c.homogenized), c.width)
            << c.variables << " variables, degree " << c.degree;
    }
}

// The exact route takes a few terms of high degree, not a large input of the
// same degree, nor the same degree where F4 does not homogenize and its
// matrices stay narrow.
TEST(ExactRouteReason, TakesFewTermsOfHighDegree) {
    modular::InputShape shape;
    shape.polynomials = 2;
    shape.usedVariables = 2;
    shape.terms = 4;
    shape.highestDegree = 60000;
    const auto tooWide = modular::exactRouteReason(shape, true);
    ASSERT_TRUE(tooWide);
    EXPECT_STREQ(*tooWide, "degrees too high for F4's matrices against the few terms");
    EXPECT_FALSE(modular::exactRouteReason(shape, false));
    shape.terms = 100000;
    EXPECT_FALSE(modular::exactRouteReason(shape, true));
    shape.terms = 2;
    shape.monomialsOnly = true;
    EXPECT_STREQ(*modular::exactRouteReason(shape, false), "monomials only: already a Groebner basis");
}

}  // namespace
}  // namespace groebner::modular_test
