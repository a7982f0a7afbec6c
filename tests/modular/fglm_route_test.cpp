// The change-of-order route against the direct modular route and the
// reference engine, and its proof against wrong candidates.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "modular/fglm_certificate.h"
#include "modular/fglm_route.h"
#include "modular/modular_engine.h"
#include "modular_support.h"

namespace groebner::modular_test {
namespace {

using f4::MonomialOrder;

struct Case {
    const char* name;
    unsigned variables;
    std::vector<std::string> polynomials;
};

// Test names and messages show the system, not the bytes of the struct.
void PrintTo(const Case& test, std::ostream* out) { *out << test.name; }

// Zero-dimensional: in shape position or not, radical or not, homogeneous
// (only the origin) or not.
const Case zeroDimensional[] = {
    {"four_points", 2, {"x^2 + y^2 - 5", "x*y - 2"}},
    {"shared_last_coordinate", 2, {"x^2 - x", "y^2 - y", "x*y"}},
    {"cyclic_3", 3, {"x + y + z", "x*y + y*z + z*x", "x*y*z - 1"}},
    {"katsura_2", 3, {"x + 2*y + 2*z - 1", "x^2 + 2*y^2 + 2*z^2 - x", "2*x*y + 2*y*z - y"}},
    {"mixed_multiplicities", 3, {"x^2 - y*z", "y^2 - 1", "z^3 - z + x"}},
    {"origin_homogeneous", 2, {"x^2 - 3*x*y", "y^3"}},
    {"large_coefficients", 2, {"3*x^2 - 7*y^2 + 11", "5*x*y + 13*y - 17"}},
    {"shape_with_a_double_root", 2, {"x - y^2 + 3", "y^3 - y^2"}},
};

// The text of one statistics line, empty when the run did not set it.
std::string textOf(const Statistics& statistics, const std::string& line) {
    for (const auto& [name, value] : statistics.entries())
        if (name == line)
            return std::get<std::string>(value);
    return "";
}

std::string routeOf(const Statistics& statistics) { return textOf(statistics, "route"); }

// The route, the direct modular route and the reference engine: the same
// polynomials, proven or probable, on one thread or two.
void expectAllRoutesAgree(const IntegerSystem& input, unsigned threads) {
    const std::string expected = show(referenceBasisOf(input), input.variables);
    for (const bool probabilistic : {false, true}) {
        modular::ModularRun run;
        run.probabilistic = probabilistic;
        run.threads = threads;
        Statistics statistics;
        run.statistics = &statistics;
        const auto changed = modular::changeOfOrderBasis(input, standIn(), run);
        ASSERT_TRUE(changed) << routeOf(statistics);
        EXPECT_EQ(routeOf(statistics), "grevlex, then change of order (FGLM)");
        EXPECT_EQ(show(*changed, input.variables), expected)
            << (probabilistic ? "probabilistic" : "proven");
        // The direct route may give up (the exact engine then answers); what
        // it gives must agree.
        if (const auto direct = modular::modularBasis(input, standIn(), run)) {
            EXPECT_EQ(show(*direct, input.variables), expected);
        }
    }
}

class ChangeOfOrderRoute : public ::testing::TestWithParam<Case> {};

TEST_P(ChangeOfOrderRoute, AgreesWithTheDirectRouteAndTheReference) {
    const Case& c = GetParam();
    expectAllRoutesAgree(system<LexLess>(c.variables, c.polynomials), 1);
    expectAllRoutesAgree(system<GrlexLess>(c.variables, c.polynomials), 2);
}

INSTANTIATE_TEST_SUITE_P(Fglm, ChangeOfOrderRoute, ::testing::ValuesIn(zeroDimensional),
                         [](const auto& info) { return std::string(info.param.name); });

// Three dense quadrics (or a cubic and a quadric in two variables) with
// coefficients -3..3: zero-dimensional, mostly in shape position.
TEST(ChangeOfOrderRouteRandom, AgreesWithTheDirectRouteAndTheReference) {
    std::mt19937 random(0x726f7574u);
    for (int round = 0; round < 6; ++round) {
        const unsigned variables = 2 + round % 2;
        const MonomialOrder order = round % 3 == 2 ? MonomialOrder::grlex : MonomialOrder::lex;
        IntegerSystem input{variables, order, {}};
        for (unsigned k = 0; k < variables; ++k) {
            IntegerPolynomial p;
            std::vector<std::uint32_t> power(variables, 0);
            power[k] = variables == 2 && k == 0 ? 3 : 2;
            p.exponents = power;
            p.coefficients.emplace_back(1 + static_cast<long>(random() % 3));
            for (int t = 0; t < 4; ++t) {
                std::vector<std::uint32_t> exponents(variables, 0);
                for (unsigned d = random() % power[k]; d > 0; --d)
                    ++exponents[random() % variables];
                p.exponents.insert(p.exponents.end(), exponents.begin(), exponents.end());
                p.coefficients.emplace_back(static_cast<long>(random() % 7) - 3);
            }
            modular::sortTerms(p, variables, order);
            input.polynomials.push_back(std::move(p));
        }
        SCOPED_TRACE("round " + std::to_string(round));
        expectAllRoutesAgree(input, 1 + round % 2);
    }
}

TEST(ChangeOfOrderRoute, LeavesOtherIdealsAndOrdersToTheDirectRoute) {
    const Case others[] = {
        {"curve", 2, {"x*y - 1"}},
        {"line_and_point", 3, {"x*z - x", "y*z - y", "x^2 - y"}},
    };
    for (const Case& c : others) {
        modular::ModularRun run;
        Statistics statistics;
        run.statistics = &statistics;
        EXPECT_FALSE(modular::changeOfOrderBasis(system<LexLess>(c.variables, c.polynomials),
                                                 standIn(), run))
            << c.name;
        EXPECT_EQ(routeOf(statistics), "direct (the ideal is not zero-dimensional)") << c.name;
    }
    modular::ModularRun run;
    EXPECT_FALSE(modular::changeOfOrderBasis(
        system<GrevlexLess>(2, {"x^2 + y^2 - 5", "x*y - 2"}), standIn(), run));
}

// A lex basis in shape position is lifted as its rational parametrization
// when the eliminating polynomial is squarefree, as itself otherwise.
TEST(ChangeOfOrderRoute, LiftsASquarefreeShapeBasisAsItsParametrization) {
    const std::pair<Case, const char*> cases[] = {
        {zeroDimensional[0], "rational parametrization"},
        {zeroDimensional[3], "rational parametrization"},
        {{"double_root", 2, {"x - y^2 + 3", "y^3 - y^2"}}, "the basis itself"},
        {{"not_in_shape_position", 2, {"x^2 - x", "y^2 - y", "x*y"}}, "the basis itself"},
    };
    for (const auto& [c, form] : cases) {
        modular::ModularRun run;
        Statistics statistics;
        run.statistics = &statistics;
        ASSERT_TRUE(modular::changeOfOrderBasis(system<LexLess>(c.variables, c.polynomials),
                                                standIn(), run))
            << c.name;
        EXPECT_EQ(textOf(statistics, "changed basis lifted as"), form) << c.name;
    }
}

// I = <x^2 - x, y> (the points (0,0) and (1,0)), D = 2, under lex, where the
// leading monomials of the basis are coprime; and I = <x^2 - x, x*y, y^2 - y>
// (the points (0,0), (1,0) and (0,1)), D = 3, where they are not; and one in
// shape position, where the inputs are checked by univariate arithmetic.
TEST(ChangeOfOrderCertificate, RefusesWrongCandidates) {
    const auto lex = [](const std::vector<std::string>& texts) {
        return system<LexLess>(2, texts).polynomials;
    };
    struct Candidate {
        const char* name;
        std::vector<IntegerPolynomial> basis;
        bool proven;
    };
    struct Ideal {
        std::vector<std::string> generators;
        std::size_t dimension;
        std::vector<Candidate> candidates;
    };
    const Ideal ideals[] = {
        {{"x^2 - x", "y"},
         2,
         {
             {"the basis", lex({"y", "x^2 - x"}), true},
             {"a wrong coefficient", lex({"y", "x^2 - 2*x"}), false},
             // Inside I, a Gröbner basis, but of a smaller ideal: four standard monomials.
             {"a smaller ideal", lex({"y^2", "x^2 - x"}), false},
             {"a larger ideal", lex({"y", "x"}), false},
             {"not reduced", lex({"y", "x^2 - x + y"}), false},
             {"not sorted", lex({"x^2 - x", "y"}), false},
         }},
        {{"x^2 - x", "x*y", "y^2 - y"},
         3,
         {
             {"the basis", lex({"y^2 - y", "x*y", "x^2 - x"}), true},
             {"a wrong coefficient", lex({"y^2 - y", "x*y", "x^2 - 2*x"}), false},
             {"another ideal of as many points", lex({"y^2 - y", "x*y - y", "x^2 - x"}), false},
         }},
        // Shape position: the points (y(y+1)/2, y) for y = 1, 2, 3.
        {{"2*x - y^2 - y", "y^3 - 6*y^2 + 11*y - 6"},
         3,
         {
             {"the basis", lex({"y^3 - 6*y^2 + 11*y - 6", "2*x - y^2 - y"}), true},
             {"a wrong coefficient", lex({"y^3 - 6*y^2 + 11*y - 6", "2*x - y^2 + y"}), false},
             {"another ideal of as many points", lex({"y^3 - 6*y^2 + 11*y - 6", "x - y"}),
              false},
         }},
    };
    for (const Ideal& ideal : ideals) {
        const auto grevlex = referenceBasisOf(system<GrevlexLess>(2, ideal.generators));
        const auto inputs = lex(ideal.generators);
        for (const Candidate& c : ideal.candidates) {
            const auto report = modular::certifyChangeOfOrder(grevlex, inputs, ideal.dimension,
                                                              c.basis, 2, MonomialOrder::lex, 1);
            EXPECT_EQ(report.proven, c.proven) << c.name << ": " << report.refusal;
        }
    }
}

}  // namespace
}  // namespace groebner::modular_test
