// Elimination and saturation against their defining properties, on a table
// of small systems under block orders: every element of an elimination
// basis lies in the ideal and is free of the eliminated variables; every
// element f of a saturation by s has f·s^k in the ideal for some k; and
// either result is its own reduced basis under the written order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "algebra/orders.h"
#include "driver/elimination.h"
#include "driver/solver_options.h"
#include "solver/engine.h"
#include "groebner/groebner.h"
#include "text/header.h"
#include "text/var_dump.h"

namespace groebner {
namespace {

using Polynomial = Polynom<GMPint>;

// One system with what to do to it: eliminate variables, saturate, or both, as in the last row.
// The names in eliminate must be among variables, since one that matches none would mark nothing.
struct Case {
    const char* order;
    std::vector<const char*> variables;
    std::vector<const char*> polynomials;
    std::vector<const char*> eliminate;
    const char* saturate;  // nullptr: none
};

// Whether p lies in the ideal of the basis: its remainder is zero.
bool inIdeal(const Polynomial& p, Polynombasis<GMPint>& basis) {
    // A zero remainder decides membership both ways only when basis is a Gröbner basis, so callers
    // must complete it first.
    return p.getRemainder(basis).isNull();
}

TEST(Elimination, ResultsHaveTheDefiningProperties) {
    // The eliminated variables need not fill the first block: the third row removes y and w, while
    // its blocks are x, y and z, w.
    const Case cases[] = {
        {"grevlex(2),grevlex(3)", {"t", "s", "x", "y", "z"}, {"x -t^2 -s", "y -t*s", "z -s^2 +t"},
         {"t", "s"}, nullptr},
        {"lex(1),grevlex(3)", {"t", "x", "y", "z"}, {"x -t^3 +t", "y -t^2", "z*t -1"}, {"t"},
         nullptr},
        {"grlex(2),lex(2)", {"x", "y", "z", "w"}, {"x*y -z^2", "y*w -x", "x^2*z -w^3"},
         {"y", "w"}, nullptr},
        {"grevlex(3)", {"x", "y", "z"}, {"x*y^2 -x*z", "x^2*z -x*y"}, {}, "x"},
        {"grevlex(2),lex(1)", {"x", "y", "z"}, {"x^2*y -x*y*z", "x*z^2 -y^3*x"}, {}, "x*y"},
        {"lex(3)", {"x", "y", "z"}, {"x*y -y", "x*z^2 -z^2 +y"}, {}, "x -1"},
        {"grlex(2),grevlex(1)", {"x", "y", "z"}, {"x^2*y -y*z^2", "y^2 -x*z*y"}, {"z"}, "y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        const MonomialOrder order = MonomialOrder::ofBlocks(parseBlockOrder(c.order));
        const MonomLess less(order);
        VarDump vars;
        for (const char* name : c.variables)
            vars.addVar(name);
        std::vector<Polynomial> input;
        for (const char* text : c.polynomials)
            input.push_back(vars.strtoPolynom<GMPint>(text, less));
        const auto n = static_cast<unsigned>(c.variables.size());
        std::vector<bool> eliminated(n, false);
        for (const char* name : c.eliminate)
            for (unsigned v = 0; v < n; ++v)
                eliminated[v] = eliminated[v] || vars.getVar(v) == name;
        std::optional<Polynomial> factor;
        if (c.saturate != nullptr)
            factor = vars.strtoPolynom<GMPint>(c.saturate, less);
        Options options;
        Statistics ignored;
        const auto result = eliminationBasis(
            input, order, eliminated, factor,
            [&](const solver::System& plain, const std::vector<std::size_t>& named) {
                return solver::eliminate(plain, named,
                                         solverOptions(options, noProgress(), ignored))
                    .basis;
            });
        // An empty result would let the loop over its elements pass without checking anything.
        ASSERT_FALSE(result.empty());

        Polynombasis<GMPint> ideal;
        for (const auto& p : input)
            ideal.addPolynom(p);
        // The generators alone are not enough for inIdeal. The basis is made from the input as
        // given, without the saturation, because membership is claimed for the original ideal.
        ideal = ideal.makeBasis();
        for (const auto& element : result) {
            // The test variable < n comes first to keep the index into eliminated within its n
            // entries.
            for (const auto& [monomial, coefficient] : element.getTerms())
                for (const auto& [variable, exponent] : monomial.getExponents())
                    EXPECT_FALSE(variable < n && eliminated[variable]) << vars.Polynomtostr(element);
            // Holds element * factor^k, beginning with k = 0. Without a factor the loop below
            // never runs, so the element itself must lie in the ideal.
            Polynomial multiple = element;
            bool found = inIdeal(multiple, ideal);
            // Eight powers are the limit for this table. In the lex(3) row, y needs one factor x
            // -1, since y*(x -1) is a generator; z^2 needs two, since z^2*(x -1) equals -y modulo
            // the ideal.
            for (int k = 1; !found && factor && k <= 8; ++k) {
                Polynomial next(less);
                for (const auto& [m, a] : multiple.getTerms())
                    for (const auto& [mf, b] : factor->getTerms()) {
                        // Multiplies a copy, because *= changes its left side and the terms are
                        // read through const references.
                        GMPint product = a;
                        product *= b;
                        next.addNom(m * mf, product);
                    }
                multiple = std::move(next);
                found = inIdeal(multiple, ideal);
            }
            EXPECT_TRUE(found) << vars.Polynomtostr(element) << " is not in the ideal";
        }
        Options reference;
        reference.engine = Engine::buchberger;
        // Completing a reduced basis again must give it back unchanged, so a redundant element, an
        // unreduced term or a different sequence of elements shows up as a difference.
        EXPECT_EQ(computeBasis(result, less, n, solverOptions(reference, noProgress(), ignored),
                               noProgress(), ignored),
                  result);
    }
}

}  // namespace
}  // namespace groebner
