// eliminate against its definition: the reduced basis of I ∩ Q[kept] under
// the induced order. Lex eliminates its first variables, so the part of the
// lex basis free of them generates the elimination ideal: its reduced basis
// under the induced order must be the result, for every order of the system.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "solver/solver.h"
#include "systems.h"

namespace groebner::solver {
namespace {

// The elements free of the variables below `first`, renumbered from 0.
std::vector<Polynomial> freeOfTheFirst(const std::vector<Polynomial>& basis, std::uint32_t first) {
    std::vector<Polynomial> free;
    // The element is a copy, since the renumbering below changes its powers and the caller's basis
    // must stay as it is.
    for (Polynomial element : basis) {
        bool holds = false;
        for (Term& term : element)
            for (Power& power : term.powers) {
                // The test has to read the index before the next line shifts it. With first = 2,
                // variable 3 becomes 1, while variable 0 wraps around as an unsigned number, in an
                // element that `holds` then keeps out.
                holds = holds || (power.variable < first && power.exponent != 0);
                power.variable -= first;
            }
        if (!holds)
            free.push_back(std::move(element));
    }
    return free;
}

struct Case {
    const char* what;
    std::size_t variables;
    std::vector<Polynomial> polynomials;
    std::uint32_t eliminated;  // the first variables
};

TEST(Eliminate, GivesTheReducedBasisOfTheEliminationIdealUnderEveryOrder) {
    // In the first two cases the parameters come first and the other variables are polynomials in
    // them: the second has x2 = x0*x1, x3 = x0^2 - x1 and 2*x4 = x1^2 - 3*x0. In the last, x0*x1 -
    // 1 and x0 together give 1, which holds no variable and so passes the filter.
    const std::vector<Case> cases{
        {"a twisted cubic: x = t, y = t^2, z = t^3", 4,
         {dense({{{0, 1}, "1"}, {{1}, "-1"}}), dense({{{0, 0, 1}, "1"}, {{2}, "-1"}}),
          dense({{{0, 0, 0, 1}, "1"}, {{3}, "-1"}})},
         1},
        {"a surface from two parameters", 5,
         {dense({{{0, 0, 1}, "1"}, {{1, 1}, "-1"}}), dense({{{0, 0, 0, 1}, "1"}, {{2}, "-1"}, {{0, 1}, "1"}}),
          dense({{{0, 0, 0, 0, 1}, "2"}, {{0, 2}, "-1"}, {{1}, "3"}})},
         2},
        {"cyclic-4 without its first variable", 4, cyclic(4).polynomials, 1},
        {"a unit ideal stays one", 3,
         {dense({{{1, 1}, "1"}, {{}, "-1"}}), dense({{{1}, "1"}}), dense({{{0, 0, 1}, "1"}})},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        System lex = systemOf(c.variables, OrderKind::lex, c.polynomials);
        const std::size_t kept = c.variables - c.eliminated;
        const std::vector<Polynomial> generators =
            freeOfTheFirst(reducedBasis(lex, Options{}).basis, c.eliminated);
        std::vector<std::size_t> named;
        for (std::uint32_t v = 0; v < c.eliminated; ++v)
            named.push_back(v);
        // The last order lets its first block reach one variable past the eliminated ones, so that
        // block has to be cut. Its second block has kept - 1 variables, so a case needs at least
        // two kept ones: an empty block is refused as invalid input.
        const std::vector<MonomialOrder> orders{
            {{OrderKind::lex, c.variables}},
            {{OrderKind::grevlex, c.variables}},
            {{OrderKind::grlex, c.eliminated}, {OrderKind::grevlex, kept}},
            {{OrderKind::grevlex, c.eliminated + 1}, {OrderKind::lex, kept - 1}},
        };
        for (const MonomialOrder& order : orders) {
            System system = lex;
            system.order = order;
            // The order the system's induces on the kept variables.
            MonomialOrder induced;
            // `seen` counts the variables of the blocks before the current one. With two of five
            // variables eliminated, blocks of 3 and 2 leave 1 and 2; blocks of 2 and 3 leave
            // nothing of the first, which is skipped, and 3 of the second.
            std::size_t seen = 0;
            for (const OrderBlock& block : order) {
                const std::size_t from = std::max(seen, std::size_t{c.eliminated});
                if (seen + block.variables > from)
                    induced.push_back({block.kind, seen + block.variables - from});
                seen += block.variables;
            }
            System elimination{kept, induced, generators};
            for (const Engine engine : {Engine::modular, Engine::reference}) {
                Options options;
                options.engine = engine;
                const Result result = eliminate(system, named, options);
                EXPECT_EQ(result.outcome, Outcome::basis);
                EXPECT_EQ(result.basis, reducedBasis(elimination, options).basis)
                    << "under " << order.size() << " blocks, engine " << static_cast<int>(engine);
            }
        }
    }
}

TEST(Eliminate, RefusesVariablesOutsideTheSystemAndEliminatingThemAll) {
    const System system = systemOf(2, OrderKind::grevlex, {dense({{{1, 1}, "1"}, {{}, "-1"}})});
    // Variables count from 0, so 2 is one past the last of this system.
    EXPECT_THROW(eliminate(system, {2}, Options{}), InvalidInput);
    EXPECT_THROW(eliminate(system, {0, 1}, Options{}), InvalidInput);
    // Naming no variable is valid and leaves the whole ideal, hence its ordinary reduced basis.
    EXPECT_EQ(eliminate(system, {}, Options{}).basis, reducedBasis(system, Options{}).basis);
}

}  // namespace
}  // namespace groebner::solver
