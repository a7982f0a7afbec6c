// The sugar completion against the reference completion, element for element:
// on the random systems in every order, over Q and over Z/p, and on sparse
// inputs of high degree like those it is the route for. Its basis before the
// final interreduction must already be minimal (the active elements only), so
// the interreduction may not shrink it.

#include <cstdint>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "algebra/modint.h"
#include "algebra/modular_reduction.h"
#include "engine_support.h"
#include "groebner/sugar_completion.h"
#include "groebner/reference_basis.h"
#include "groebner/sugar_race.h"
#include "random_systems.h"
#include "tests/algebra/random_orders.h"

namespace groebner::engine_test {
namespace {

std::int64_t figure(const Statistics& statistics, const std::string& name) {
    for (const auto& [entry, value] : statistics.entries())
        if (entry == name)
            return std::get<std::int64_t>(value);
    ADD_FAILURE() << "no statistics line " << name;
    return -1;
}

Poly<> asIntegers(const Poly<>& p) { return p; }
Poly<> asIntegers(const Polynom<ModInt>& p) { return residuesAsIntegers(p); }

// Both completions on the input (over Coef); the same elements in the same
// order, and a minimal basis before the interreduction.
template <class Coef>
void expectSameAsReference(const std::vector<Polynom<Coef>>& input,
                           const std::string& label) {
    Polynombasis<Coef> reference;
    for (const auto& p : input)
        reference.addPolynom(p);
    reference = reference.makeBasis();
    std::vector<Poly<>> expected;
    for (unsigned k = 0; k < reference.getSize(); ++k)
        expected.push_back(asIntegers(reference[k]));
    Statistics statistics;
    std::vector<Poly<>> basis;
    for (const auto& element : sugarBasis(input, noProgress(), &statistics))
        basis.push_back(asIntegers(element));
    EXPECT_EQ(show(basis), show(expected)) << label;
    EXPECT_EQ(figure(statistics, "basis size before interreduction"),
              static_cast<std::int64_t>(expected.size()))
        << label << ": the active elements are not a minimal basis";
}

template <class Order>
std::vector<Poly<Order>> inputOf(const System& system) {
    std::vector<Poly<Order>> input;
    for (const auto& terms : system.polynomials)
        input.push_back(poly<Order>(terms));
    return input;
}

// Over Q, over Z/32003 and over Z/3 (where coefficients vanish and leading
// coefficients collapse), each random system.
template <class Order>
void randomSystemsAgree(const std::string& orderName) {
    unsigned index = 0;
    for (const System& system : randomSystems()) {
        const std::string label = orderName + " system " + std::to_string(index++);
        const auto input = inputOf<Order>(system);
        expectSameAsReference(input, label);
        for (const std::uint32_t prime : {32003u, 3u}) {
            const PrimeScope field(prime);
            std::vector<Polynom<ModInt>> images;
            for (const auto& p : input)
                images.push_back(reduceModulo(p));
            expectSameAsReference(images, label + " over Z/" + std::to_string(prime));
        }
    }
}

TEST(SugarCompletion, AgreesWithTheReferenceOnRandomSystemsUnderLex) {
    randomSystemsAgree<LexLess>("lex");
}
TEST(SugarCompletion, AgreesWithTheReferenceOnRandomSystemsUnderGrlex) {
    randomSystemsAgree<GrlexLess>("grlex");
}
TEST(SugarCompletion, AgreesWithTheReferenceOnRandomSystemsUnderGrevlex) {
    randomSystemsAgree<GrevlexLess>("grevlex");
}

TEST(SugarCompletion, AgreesWithTheReferenceOnRandomSystemsUnderRandomBlockOrders) {
    std::mt19937 random(0x73756761u);
    unsigned index = 0;
    for (const System& system : randomSystems()) {
        const MonomialOrder order = algebra_test::randomOrder(random, system.variables, false);
        const std::string label = "system " + std::to_string(index++) + " under " + order.name();
        std::vector<Poly<>> input;
        for (const auto& terms : system.polynomials)
            input.push_back(poly(terms, order));
        if (index % 4 != 0) {
            expectSameAsReference(input, label);
        } else {
            const PrimeScope field(32003);
            std::vector<Polynom<ModInt>> images;
            for (const auto& p : input)
                images.push_back(reduceModulo(p));
            expectSameAsReference(images, label + " over Z/32003");
        }
    }
}

// Under lex the race of the input's and the homogenized system's
// completions gives the reference basis, whichever finishes first; on
// trinomials like those where each of the two wins, as well.
TEST(SugarCompletion, RaceOfTheInputAndTheHomogenizedSystemGivesTheReferenceBasis) {
    std::vector<std::vector<Poly<LexLess>>> inputs;
    for (const System& system : randomSystems())
        inputs.push_back(inputOf<LexLess>(system));
    inputs.push_back({poly<LexLess>({{4, {115, 1}}, {-1, {2, 6}}, {1, {3, 5}}}),
                      poly<LexLess>({{1, {6, 3}}, {-5, {0, 5}}})});
    inputs.push_back({poly<LexLess>({{1, {36, 13}}, {-2, {3, 6}}}),
                      poly<LexLess>({{3, {5, 6}}, {1, {4, 8}}, {-4, {4, 3}}})});
    for (const auto& input : inputs) {
        Statistics ignored, statistics;
        EXPECT_EQ(show(plainOrHomogenizedSugarBasis(input, noProgress(), statistics)),
                  show(referenceBasis(input, noProgress(), ignored)))
            << show(input);
    }
}

// Inputs of the class the completion is the route for, at degrees the
// reference completion finishes quickly under the sanitizers, and the
// degenerate inputs: zero, repeated and scaled polynomials, equal leading
// monomials, the unit ideal.
TEST(SugarCompletion, AgreesWithTheReferenceOnSparseAndDegenerateInputs) {
    const auto grevlex = [](const std::vector<std::vector<Term>>& polynomials) {
        std::vector<Poly<GrevlexLess>> input;
        for (const auto& terms : polynomials)
            input.push_back(poly<GrevlexLess>(terms));
        return input;
    };
    const auto lex = [](const std::vector<std::vector<Term>>& polynomials) {
        std::vector<Poly<LexLess>> input;
        for (const auto& terms : polynomials)
            input.push_back(poly<LexLess>(terms));
        return input;
    };
    const std::vector<std::vector<Term>> binomials = {{{1, {600}}, {-1, {0, 3}}},
                                                      {{1, {2, 2}}, {-1, {}}}};
    const std::vector<std::vector<Term>> highAndLow = {{{1, {5000}}, {-1, {}}},
                                                       {{1, {2, 1}}, {-1, {0, 1}}}};
    const std::vector<std::vector<Term>> three = {{{1, {300}}, {-1, {}}},
                                                  {{1, {1, 1}}, {-1, {0, 0, 1}}},
                                                  {{1, {0, 2, 1}}, {-1, {1}}}};
    const std::vector<std::vector<Term>> degenerate = {{},
                                                       {{2, {1, 1}}, {-4, {0, 2}}},
                                                       {{-3, {1, 1}}, {6, {0, 2}}},
                                                       {{1, {1, 1}}, {1, {1}}},
                                                       {{1, {2}}, {-1, {}}}};
    const std::vector<std::vector<Term>> unit = {{{1, {1, 1}}, {-1, {}}}, {{1, {1}}}};
    for (const auto* system : {&binomials, &highAndLow, &three, &degenerate, &unit}) {
        const std::string label = show(grevlex(*system));
        expectSameAsReference(grevlex(*system), "grevlex " + label);
        expectSameAsReference(lex(*system), "lex " + label);
        const PrimeScope field(32003);
        std::vector<Polynom<ModInt>> images;
        for (const auto& p : lex(*system))
            images.push_back(reduceModulo(p));
        expectSameAsReference(images, "lex over Z/32003 " + label);
    }
    // A trinomial and a binomial whose leading monomials share both
    // variables: the binomial, made redundant by a longer element of leading
    // coefficient 2, still divides, in runs (under grevlex: the reference
    // completion takes seconds under lex).
    const std::vector<std::vector<Term>> chains = {{{-1, {941, 247}}, {2, {7, 1}}, {5, {0, 7}}},
                                                   {{-1, {8, 3}}, {1, {11, 7}}}};
    expectSameAsReference(grevlex(chains), "grevlex " + show(grevlex(chains)));
    const PrimeScope field(32003);
    std::vector<Polynom<ModInt>> images;
    for (const auto& p : grevlex(chains))
        images.push_back(reduceModulo(p));
    expectSameAsReference(images, "grevlex over Z/32003 " + show(grevlex(chains)));
}

}  // namespace
}  // namespace groebner::engine_test
