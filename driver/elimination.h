#pragma once
// Elimination: the reduced basis of I ∩ Q[the kept variables] under the order
// that the run's order induces on them. It is the part free of the other
// variables of the reduced basis under an elimination order: those variables
// first, as one grevlex block, then the induced order on the kept ones. The
// part is the reduced basis of the elimination ideal, already in the written
// order: on monomials in the kept variables the elimination order, the
// induced order and the run's order all compare alike. Saturation by f adds
// a variable u and 1 - u·f, and eliminates u.

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "algebra/gmpint.h"
#include "algebra/polynom.h"
#include "algebra/statistics.h"
#include "driver/library_system.h"
#include "solver/plain_form.h"
#include "solver/solver.h"

namespace groebner {

// The reduced basis of the ideal of the polynomials (over `variables`
// variables, indices below it) intersected with the ring of the variables v
// with !eliminated[v]; at least one is kept. `reducedBasis` gives the reduced
// basis of a plain system (the library's).
template <class ReducedBasis>
std::vector<Polynom<GMPint>> eliminationBasis(const std::vector<Polynom<GMPint>>& polynomials,
                                              const MonomialOrder& runOrder,
                                              const std::vector<bool>& eliminated,
                                              Statistics& statistics,
                                              ReducedBasis&& reducedBasis) {
    const auto variables = static_cast<unsigned>(eliminated.size());
    // The elimination order numbers the eliminated variables first, each
    // group in its own sequence.
    std::vector<std::uint32_t> newIndex(variables);
    std::vector<std::uint32_t> oldIndex;
    std::vector<bool> kept(variables);
    for (unsigned v = 0; v < variables; ++v)
        if (eliminated[v]) {
            newIndex[v] = static_cast<std::uint32_t>(oldIndex.size());
            oldIndex.push_back(v);
        }
    const auto removed = static_cast<unsigned>(oldIndex.size());
    for (unsigned v = 0; v < variables; ++v)
        if (!eliminated[v]) {
            newIndex[v] = static_cast<std::uint32_t>(oldIndex.size());
            oldIndex.push_back(v);
            kept[v] = true;
        }
    std::vector<MonomialOrder::Block> blocks;
    if (removed > 0)
        blocks.push_back({MonomialOrder::Kind::grevlex, removed});
    for (const auto& block : runOrder.restricted(kept).blocks(variables - removed))
        blocks.push_back(block);
    const MonomialOrder order = MonomialOrder::ofBlocks(std::move(blocks));
    if (removed > 0)
        statistics.text("elimination order", order.name());

    const auto renumbered = [](solver::Polynomial polynomial,
                               const std::vector<std::uint32_t>& index) {
        for (solver::Term& term : polynomial) {
            for (solver::Power& power : term.powers)
                power.variable = index[power.variable];
            std::sort(term.powers.begin(), term.powers.end(),
                      [](const solver::Power& a, const solver::Power& b) {
                          return a.variable < b.variable;
                      });
        }
        return polynomial;
    };
    solver::System system;
    system.variables = variables;
    system.order = solver::libraryOrder(order, variables);
    for (const auto& polynomial : polynomials)
        system.polynomials.push_back(
            renumbered(solver::plainPolynomial(polynomial), newIndex));
    const MonomLess less(runOrder);
    std::vector<Polynom<GMPint>> result;
    for (const solver::Polynomial& element : reducedBasis(system)) {
        const bool free = std::all_of(element.begin(), element.end(), [&](const solver::Term& term) {
            return std::all_of(term.powers.begin(), term.powers.end(),
                               [&](const solver::Power& power) { return power.variable >= removed; });
        });
        if (free)
            // Back in the run's numbering: position k is the variable oldIndex[k].
            result.push_back(solver::integerPolynomial(renumbered(element, oldIndex), less,
                                                       result.size(), variables, 0));
    }
    return result;
}

// 1 - u·f, u the variable of index `u`.
inline Polynom<GMPint> saturatingPolynomial(const Polynom<GMPint>& f, std::uint32_t u) {
    Polynom<GMPint> result(f.order());
    Monom variable;
    variable[u] = 1;
    for (const auto& [monomial, coefficient] : f.getTerms())
        result.addNom(monomial * variable, coefficient * -1L);
    GMPint one;
    one = 1;
    result.addNom(Monom(), one);
    return result;
}

}  // namespace groebner
