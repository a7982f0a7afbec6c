// The change of order over Z/p against the reference engine: the exact
// reduced grevlex basis taken mod p goes through FGLM, and the result must be
// the exact reduced lex or grlex basis taken mod p, element for element.

#include "f4/fglm.h"

#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "../algebra/units_recorder.h"
#include "f4/fglm_staircase.h"
#include "fglm_support.h"

namespace groebner::fglm_test {
namespace {

using f4::MonomialOrder;
using f4::OrderChangeOutcome;

constexpr std::uint32_t primes[] = {2147483647u, 1000003u};

struct ZeroDimensional {
    const char* name;
    unsigned variables;
    std::vector<std::string_view> polynomials;
    std::size_t dimension;
    bool lexShape;  // is the lex basis x_i - g_i(t), h(t)?
};

// Test names and messages show the system, not the bytes of the struct.
void PrintTo(const ZeroDimensional& test, std::ostream* out) { *out << test.name; }

const ZeroDimensional cases[] = {
    // Four points with distinct y: shape position.
    {"four_points", 2, {"x^2 + y^2 - 5", "x*y - 2"}, 4, true},
    // (0,0), (1,0), (0,1): two solutions share their last coordinate.
    {"shared_last_coordinate", 2, {"x^2 - x", "y^2 - y", "x*y"}, 3, false},
    // A double point: y's minimal polynomial y^2 has degree D = 2 all the same.
    {"double_point", 2, {"x - y", "y^2"}, 2, true},
    // A fourfold point at the origin: nothing is in shape position.
    {"fat_point", 2, {"x^2", "y^2"}, 4, false},
    // cyclic-3: z^3 - 1, y^2 + y*z + z^2, x + y + z.
    {"cyclic_3", 3, {"x + y + z", "x*y + y*z + z*x", "x*y*z - 1"}, 6, false},
    {"katsura_2", 3, {"x + 2*y + 2*z - 1", "x^2 + 2*y^2 + 2*z^2 - x", "2*x*y + 2*y*z - y"}, 4,
     true},
    {"one_variable", 1, {"x^3 - 2*x + 5"}, 3, true},
    // y^2 - 1 and y*z - g(z) in lex: the y-coordinate is not a function of z.
    {"mixed_multiplicities", 3, {"x^2 - y*z", "y^2 - 1", "z^3 - z + x"}, 12, false},
};

class ChangeOfOrder : public ::testing::TestWithParam<ZeroDimensional> {};

template <class Source, class Target>
void expectChangeMatches(const ZeroDimensional& c, std::uint32_t prime) {
    const auto source = reduceModulo<Source>(exactBasis<Source>(c.polynomials), c.variables, prime);
    const auto expected = reduceModulo<Target>(exactBasis<Target>(c.polynomials), c.variables, prime);
    const f4::OrderChange change = f4::changeOrder(source, modularOrder<Target>());
    ASSERT_EQ(change.outcome, OrderChangeOutcome::changed);
    EXPECT_EQ(change.dimension, c.dimension);
    EXPECT_EQ(show(change.basis, c.variables), show(expected.polynomials, c.variables))
        << "prime " << prime;
    if (modularOrder<Target>() == MonomialOrder::lex)
        EXPECT_EQ(change.shapePosition, c.lexShape);
    else
        EXPECT_FALSE(change.shapePosition);
    // Without the sequence, the general walk finds the same basis, and tells
    // of each of the D standard monomials it finds.
    algebra_test::UnitsRecorder progress;
    const f4::OrderChange walked =
        f4::changeOrder(source, modularOrder<Target>(), 50000, false, progress);
    EXPECT_FALSE(walked.shapePosition);
    EXPECT_EQ(show(walked.basis, c.variables), show(change.basis, c.variables));
    const auto standard = progress.seen("standard monomials");
    EXPECT_EQ(standard.reports, c.dimension);
    EXPECT_EQ(standard.mostDone, c.dimension);
    EXPECT_EQ(standard.total, c.dimension);
}

TEST_P(ChangeOfOrder, GivesTheReferenceBasisModP) {
    for (std::uint32_t prime : primes) {
        expectChangeMatches<GrevlexLess, LexLess>(GetParam(), prime);
        expectChangeMatches<GrevlexLess, GrlexLess>(GetParam(), prime);
        // Any reduced basis may be the source, not only grevlex.
        expectChangeMatches<LexLess, GrevlexLess>(GetParam(), prime);
    }
}

INSTANTIATE_TEST_SUITE_P(Fglm, ChangeOfOrder, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Fixed-seed dense systems of n quadrics (or a cubic and a quadric) in n
// variables, coefficients -3..3: zero-dimensional and mostly in shape
// position, with D up to 8.
TEST(ChangeOfOrderRandom, GivesTheReferenceBasisModP) {
    std::mt19937 random(0x66676c6du);
    const auto below = [&random](unsigned bound) { return static_cast<unsigned>(random() % bound); };
    const char* names[] = {"x", "y", "z"};
    for (int round = 0; round < 8; ++round) {
        const unsigned variables = 2 + round % 2;
        std::vector<std::string> texts;
        for (unsigned k = 0; k < variables; ++k) {
            const unsigned maxDegree = variables == 2 && k == 0 ? 3 : 2;
            std::string text = std::to_string(1 + below(3));
            for (unsigned v = 0; v < variables; ++v)
                if (v == k)
                    text += std::string("*") + names[v] + "^" + std::to_string(maxDegree);
            for (int t = 0; t < 4; ++t) {
                std::string monomial = std::to_string(1 + below(3));
                const unsigned degree = below(maxDegree);
                for (unsigned d = 0; d < degree; ++d)
                    monomial += std::string("*") + names[below(variables)];
                text += (below(2) ? " + " : " - ") + monomial;
            }
            texts.push_back(text);
        }
        const std::vector<std::string_view> views(texts.begin(), texts.end());
        const auto grevlex = exactBasis<GrevlexLess>(views);
        const auto source = reduceModulo<GrevlexLess>(grevlex, variables, primes[0]);
        const auto lex = reduceModulo<LexLess>(exactBasis<LexLess>(views), variables, primes[0]);
        const f4::OrderChange change = f4::changeOrder(source, MonomialOrder::lex);
        SCOPED_TRACE(texts[0] + ", " + texts[1]);
        ASSERT_EQ(change.outcome, OrderChangeOutcome::changed);
        EXPECT_EQ(show(change.basis, variables), show(lex.polynomials, variables));
        EXPECT_EQ(change.dimension,
                  f4::countStandardMonomials(variables, f4::leadingMonomials(lex)));
    }
}

f4::ModularSystem modularGrevlex(unsigned variables, const std::vector<std::string_view>& texts) {
    return reduceModulo<GrevlexLess>(exactBasis<GrevlexLess>(texts), variables, primes[0]);
}

TEST(ChangeOfOrderLimits, PositiveDimensionalIdealsAreRecognised) {
    for (const auto& [variables, texts] : std::vector<std::pair<unsigned, std::vector<std::string_view>>>{
             {2, {"x*y - 1"}},
             {3, {"x^2 - y*z", "x*y - z"}},
             {2, {}},  // the zero ideal
         }) {
        const auto change = f4::changeOrder(modularGrevlex(variables, texts), MonomialOrder::lex);
        EXPECT_EQ(change.outcome, OrderChangeOutcome::positiveDimensional);
        EXPECT_TRUE(change.basis.empty());
    }
}

TEST(ChangeOfOrderLimits, TheWholeRingGivesOne) {
    const auto change = f4::changeOrder(modularGrevlex(2, {"x - 1", "x - y", "y - 2"}),
                                        MonomialOrder::grlex);
    ASSERT_EQ(change.outcome, OrderChangeOutcome::changed);
    EXPECT_EQ(change.dimension, 0u);
    EXPECT_EQ(show(change.basis, 2), "1\n");
}

TEST(ChangeOfOrderLimits, AQuotientAboveTheLimitIsRefused) {
    const auto system = modularGrevlex(2, {"x^10 - y", "y^10 - 1"});  // D = 100
    EXPECT_EQ(f4::changeOrder(system, MonomialOrder::lex, 99).outcome,
              OrderChangeOutcome::tooLarge);
    EXPECT_EQ(f4::changeOrder(system, MonomialOrder::lex, 100).dimension, 100u);
}

TEST(ChangeOfOrderLimits, ABasisThatIsNotReducedIsRejected) {
    f4::ModularSystem system;
    system.variables = 2;
    system.prime = 101;
    // x^2 + y^2 and y^2 + 1: the first tail holds the leading monomial y^2.
    system.polynomials = {{{2, 0, 0, 2}, {1, 1}}, {{0, 2, 0, 0}, {1, 1}}};
    EXPECT_THROW(f4::changeOrder(system, MonomialOrder::lex), std::invalid_argument);
}

}  // namespace
}  // namespace groebner::fglm_test
