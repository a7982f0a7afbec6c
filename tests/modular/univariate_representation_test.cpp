// The proof of a rational univariate representation: the true one of a small
// system passes, and every perturbation of q, of a numerator or of the form
// is refused.

#include <gtest/gtest.h>

#include "modular/univariate_representation.h"

namespace {

using groebner::modular::IntegerPolynomial;
using groebner::modular::RationalUnivariateRepresentation;
using groebner::modular::refusalOf;

// coefficient * x^i * y^j terms in two variables.
IntegerPolynomial polynomial(std::vector<std::tuple<long, std::uint32_t, std::uint32_t>> terms) {
    IntegerPolynomial p;
    for (const auto& [c, i, j] : terms) {
        p.coefficients.emplace_back(c);
        p.exponents.push_back(i);
        p.exponents.push_back(j);
    }
    return p;
}

TEST(UnivariateRepresentationProof, RefusesEveryPerturbation) {
    // x^2 - 2, y - x: four... two points (±sqrt 2, ±sqrt 2), t = y, q = t^2 - 2,
    // q' = 2t, x = y = t = 4 / (2t) since t^2 = 2.
    const std::vector<IntegerPolynomial> inputs = {polynomial({{1, 2, 0}, {-2, 0, 0}}),
                                                   polynomial({{1, 0, 1}, {-1, 1, 0}})};
    RationalUnivariateRepresentation proven;
    proven.form = {0, 1};
    proven.eliminant = {-2, 0, 1};
    proven.numerators = {{4}, {4}};
    proven.denominators = {1, 1};
    EXPECT_EQ(refusalOf(proven, inputs, 2, 2), std::nullopt);
    // The same with t = x + y = 2x, q = t^2 - 8, x = t/2 = 8/q' ... over 2 q'.
    RationalUnivariateRepresentation sum = proven;
    sum.form = {1, 1};
    sum.eliminant = {-8, 0, 1};
    sum.numerators = {{8}, {8}};
    sum.denominators = {1, 1};
    EXPECT_EQ(refusalOf(sum, inputs, 2, 2), std::nullopt);

    struct Case {
        const char* name;
        RationalUnivariateRepresentation representation;
        std::size_t dimension;
    };
    std::vector<Case> table;
    const auto perturbed = [&](const char* name, auto change, std::size_t dimension = 2) {
        Case c{name, proven, dimension};
        change(c.representation);
        table.push_back(c);
    };
    perturbed("q", [](auto& r) { r.eliminant = {-3, 0, 1}; });
    perturbed("q not squarefree", [](auto& r) { r.eliminant = {0, 0, 1}; });
    perturbed("a numerator", [](auto& r) { r.numerators[0] = {5}; });
    perturbed("a denominator", [](auto& r) { r.denominators[1] = 2; });
    perturbed("a numerator of higher degree", [](auto& r) { r.numerators[1] = {4, 0, 1}; });
    perturbed("the form", [](auto& r) { r.form = {1, 1}; });
    perturbed("fewer points than the quotient's dimension", [](auto&) {}, 3);
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        EXPECT_NE(refusalOf(c.representation, inputs, 2, c.dimension), std::nullopt);
    }
}

// An input of so high a degree that its substitution is reduced modulo q
// after every product: x^20000 - 2^10000 vanishes at the points, one more
// than that does not.
TEST(UnivariateRepresentationProof, DecidesInputsOfHighDegree) {
    RationalUnivariateRepresentation representation;
    representation.form = {0, 1};
    representation.eliminant = {-2, 0, 1};
    representation.numerators = {{4}, {4}};
    representation.denominators = {1, 1};
    mpz_class power;
    mpz_ui_pow_ui(power.get_mpz_t(), 2, 10000);
    for (const int offset : {0, 1}) {
        SCOPED_TRACE(offset);
        IntegerPolynomial high = polynomial({{1, 20000, 0}, {-1, 0, 0}});
        high.coefficients[1] = -power - offset;
        const std::vector<IntegerPolynomial> inputs = {
            polynomial({{1, 2, 0}, {-2, 0, 0}}), polynomial({{1, 0, 1}, {-1, 1, 0}}), high};
        EXPECT_EQ(refusalOf(representation, inputs, 2, 2).has_value(), offset != 0);
    }
}

}  // namespace
