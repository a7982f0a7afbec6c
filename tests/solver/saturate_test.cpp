// saturate against its definition: I : f^∞ holds I, and every element g of
// it has some f^k·g in I; it is a reduced basis, and saturating it again by
// f changes nothing.

#include <gtest/gtest.h>

#include <gmpxx.h>

#include <map>
#include <string>
#include <vector>

#include "solver/solver.h"
#include "systems.h"

namespace groebner::solver {
namespace {

using Exponents = std::map<std::uint32_t, std::uint32_t>;

// a·b, coefficients over Q.
Polynomial product(const Polynomial& a, const Polynomial& b) {
    // Keyed by the whole monomial, so that like terms from different pairs add up in one entry;
    // the empty key is the constant monomial.
    std::map<Exponents, mpq_class> terms;
    for (const Term& s : a)
        for (const Term& t : b) {
            Exponents monomial;
            for (const Power& power : s.powers)
                monomial[power.variable] += power.exponent;
            for (const Power& power : t.powers)
                monomial[power.variable] += power.exponent;
            terms[monomial] += mpq_class(s.coefficient) * mpq_class(t.coefficient);
        }
    Polynomial result;
    for (const auto& [monomial, coefficient] : terms) {
        // Terms can cancel, as x*y does in (x - y)*(x + y), and a zero coefficient must not become
        // a term.
        if (coefficient == 0)
            continue;
        Term& term = result.emplace_back();
        // The map yields the variables in ascending order, which the library requires of a term's
        // powers.
        for (const auto& [variable, exponent] : monomial)
            term.powers.push_back({variable, exponent});
        term.coefficient = coefficient.get_str();
    }
    return result;
}

// Whether f^k·g lies in the ideal of the system for some k up to `most`.
bool someMultipleInTheIdeal(const System& system, const Polynomial& f, Polynomial g, int most) {
    // g is multiplied by f only after its test, so k = 0 asks about g itself. An empty normal form
    // is the zero polynomial, which means membership in the ideal.
    for (int k = 0; k <= most; ++k, g = product(g, f))
        if (normalForms(system, {g}, Options{}).forms.at(0).empty())
            return true;
    // This rules out the powers up to `most` only; a higher one could still bring g into the
    // ideal.
    return false;
}

struct Case {
    const char* what;
    System system;
    Polynomial f;
};

TEST(Saturate, HoldsTheIdealAndOnlyWhatAPowerOfFBringsIntoIt) {
    // The checks after the loop pick the last three cases by index, 2 to 4, so a new case belongs
    // at the end.
    const std::vector<Case> cases{
        {"an embedded component at the origin",
         systemOf(3, OrderKind::grevlex,
                  {dense({{{2, 1}, "1"}, {{1, 1, 1}, "-1"}}), dense({{{1, 0, 2}, "1"}, {{1, 3}, "-1"}})}),
         dense({{{1, 1}, "1"}})},
        {"a block order, f a binomial",
         System{3, {{OrderKind::grlex, 2}, {OrderKind::lex, 1}},
                {dense({{{2, 1}, "1"}, {{0, 1, 2}, "-1"}}), dense({{{0, 2}, "1"}, {{1, 1, 1}, "-1"}})}},
         dense({{{0, 1}, "1"}, {{0, 0, 1}, "-2"}})},
        {"f in the ideal: the unit ideal", systemOf(2, OrderKind::lex, {dense({{{1, 1}, "1"}})}),
         dense({{{2, 1}, "1"}})},
        {"a monomial ideal: x*y by x is y", systemOf(2, OrderKind::lex, {dense({{{1, 1}, "1"}})}),
         dense({{{1}, "1"}})},
        {"f a unit: the ideal itself",
         systemOf(2, OrderKind::lex, {dense({{{2}, "1"}, {{0, 1}, "-1"}})}), dense({{{}, "3"}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const Engine engine : {Engine::modular, Engine::reference}) {
            Options options;
            options.engine = engine;
            const Result result = saturate(c.system, c.f, options);
            // With an empty basis the loop over its elements would pass without checking anything,
            // hence the ASSERT.
            ASSERT_EQ(result.outcome, Outcome::basis);
            const System saturation{c.system.variables, c.system.order, result.basis};
            EXPECT_EQ(reducedBasis(saturation, options).basis, result.basis);
            for (const Polynomial& generator : c.system.polynomials)
                EXPECT_TRUE(normalForms(saturation, {generator}, options).forms.at(0).empty());
            // The basis elements are enough here: the highest power of f that one of them needs
            // also works for every combination of them.
            for (const Polynomial& g : result.basis)
                EXPECT_TRUE(someMultipleInTheIdeal(c.system, c.f, g, 6));
            EXPECT_EQ(saturate(saturation, c.f, options).basis, result.basis);
        }
    }
    // Here f = x^2*y is x times the generator x*y, so f*1 already lies in the ideal and 1 belongs
    // to the saturation.
    EXPECT_EQ(saturate(cases[2].system, cases[2].f, Options{}).basis,
              std::vector<Polynomial>{dense({{{}, "1"}})});
    EXPECT_EQ(saturate(cases[3].system, cases[3].f, Options{}).basis,
              std::vector<Polynomial>{dense({{{0, 1}, "1"}})});
    EXPECT_EQ(saturate(cases[4].system, cases[4].f, Options{}).basis,
              reducedBasis(cases[4].system, Options{}).basis);
}

TEST(Saturate, RefusesAPolynomialOutsideTheSystemsVariables) {
    const System system = systemOf(2, OrderKind::grevlex, {dense({{{1, 1}, "1"}, {{}, "-1"}})});
    EXPECT_THROW(saturate(system, dense({{{0, 0, 1}, "1"}}), Options{}), InvalidInput);
}

}  // namespace
}  // namespace groebner::solver
