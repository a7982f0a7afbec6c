// The radical of systems with multiple points, from their grevlex bases: its
// basis and the bound on the distinct solutions, the representation of its
// points proven against the original inputs, and that proof refusing a
// perturbed q or numerator, or the quotient's dimension as the bound.

#include <gtest/gtest.h>

#include "modular/radical_parts.h"
#include "modular/univariate_representation.h"

namespace {

using namespace groebner::modular;

// coefficient * x^i * y^j terms in two variables, sorted under grevlex.
IntegerPolynomial polynomial(std::vector<std::tuple<long, std::uint32_t, std::uint32_t>> terms) {
    IntegerPolynomial p;
    for (const auto& [c, i, j] : terms) {
        p.coefficients.emplace_back(c);
        p.exponents.push_back(i);
        p.exponents.push_back(j);
    }
    sortTerms(p, 2, groebner::f4::MonomialOrder::grevlex);
    return p;
}

TEST(Radical, OfMultiplePointsWithItsBoundAndAProvenRepresentation) {
    struct Case {
        const char* name;
        std::vector<IntegerPolynomial> basis;  // reduced grevlex, ascending
        std::size_t dimension;
        std::vector<IntegerPolynomial> radical;
        std::size_t points;
    };
    const std::vector<Case> table = {
        {"a fat point", {polynomial({{1, 0, 2}}), polynomial({{1, 1, 1}}), polynomial({{1, 2, 0}})},
         3, {polynomial({{1, 0, 1}}), polynomial({{1, 1, 0}})}, 1},
        {"a double point",
         {polynomial({{1, 2, 0}, {-2, 1, 0}, {1, 0, 0}}), polynomial({{1, 0, 2}, {-1, 1, 0}})},
         4, {polynomial({{1, 1, 0}, {-1, 0, 0}}), polynomial({{1, 0, 2}, {-1, 0, 0}})}, 2},
        // Four double points, two on each line y = +-sqrt 2: y does not separate them.
        {"off shape position",
         {polynomial({{1, 0, 2}, {-2, 0, 0}}), polynomial({{1, 4, 0}, {-4, 2, 0}, {4, 0, 0}})},
         8, {polynomial({{1, 0, 2}, {-2, 0, 0}}), polynomial({{1, 2, 0}, {-2, 0, 0}})}, 4},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        const IntegerSystem system{2, groebner::f4::MonomialOrder::grevlex, c.basis};
        const ModularRun run;
        const auto radical = radicalOf(system, c.dimension, run);
        ASSERT_TRUE(radical.has_value());
        EXPECT_EQ(radical->bound, c.points);
        ASSERT_EQ(radical->basis.size(), c.radical.size());
        for (std::size_t k = 0; k < c.radical.size(); ++k) {
            EXPECT_EQ(radical->basis[k].exponents, c.radical[k].exponents) << k;
            EXPECT_EQ(radical->basis[k].coefficients, c.radical[k].coefficients) << k;
        }
        const IntegerSystem radicalSystem{2, groebner::f4::MonomialOrder::grevlex, radical->basis};
        const auto representation =
            rationalUnivariateRepresentation(radicalSystem, c.basis, radical->bound, run);
        ASSERT_TRUE(representation.has_value());
        EXPECT_EQ(representation->eliminant.size(), radical->bound + 1);
        EXPECT_EQ(refusalOf(*representation, c.basis, 2, radical->bound), std::nullopt);
        // The multiple points counted as often as the quotient counts them.
        EXPECT_NE(refusalOf(*representation, c.basis, 2, c.dimension), std::nullopt);
        auto q = *representation;
        q.eliminant.front() += 1;
        EXPECT_NE(refusalOf(q, c.basis, 2, radical->bound), std::nullopt);
        auto v = *representation;
        v.numerators[0].push_back(1);
        EXPECT_NE(refusalOf(v, c.basis, 2, radical->bound), std::nullopt);
    }
}

TEST(Radical, NoneForARadicalIdeal) {
    // x^2 - 2, y^2 - 3: four simple points.
    const IntegerSystem system{
        2, groebner::f4::MonomialOrder::grevlex,
        {polynomial({{1, 0, 2}, {-3, 0, 0}}), polynomial({{1, 2, 0}, {-2, 0, 0}})}};
    EXPECT_FALSE(radicalOf(system, 4, ModularRun{}).has_value());
}

}  // namespace
