#pragma once
// Elimination and saturation for the command line: the reduced basis of
// I ∩ Q[the kept variables] under the order that the run's order induces on
// them, of I : f^∞ with --saturate, and of both; the library computes it
// (solver::eliminate), this passes the run's polynomials to it and its basis
// back in the run's numbering. With --saturate f the library's saturation
// system (1 - u·f added, u a new last variable) has u eliminated too, in the
// same computation.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "algebra/gmpint.h"
#include "algebra/monomial_order.h"
#include "algebra/polynom.h"
#include "driver/library_system.h"
#include "solver/plain_form.h"
#include "solver/solver.h"

namespace groebner {

// The reduced basis of the ideal of the polynomials under `order` (in
// eliminated.size() variables, indices below it), saturated by `factor` when
// there is one, intersected with the ring of the variables v with
// !eliminated[v]; at least one is kept. In the run's numbering and order.
// eliminate(system, variables) is the library's solver::eliminate.
template <class Eliminate>
std::vector<Polynom<GMPint>> eliminationBasis(const std::vector<Polynom<GMPint>>& polynomials,
                                              const MonomialOrder& order,
                                              std::vector<bool> eliminated,
                                              const std::optional<Polynom<GMPint>>& factor,
                                              Eliminate&& eliminate) {
    const std::size_t variables = eliminated.size();
    solver::System system = librarySystem(polynomials, order, variables);
    if (factor) {
        system = solver::saturationSystem(system, solver::plainPolynomial(*factor));
        eliminated.push_back(true);
    }
    std::vector<std::size_t> named;
    std::vector<std::uint32_t> keptVariable;  // the run's index of each kept variable
    for (std::size_t v = 0; v < eliminated.size(); ++v) {
        if (eliminated[v])
            named.push_back(v);
        else
            keptVariable.push_back(static_cast<std::uint32_t>(v));
    }
    const MonomLess less(order);
    std::vector<Polynom<GMPint>> result;
    for (solver::Polynomial& element : eliminate(system, named)) {
        for (solver::Term& term : element)
            for (solver::Power& power : term.powers)
                power.variable = keptVariable[power.variable];
        result.push_back(
            solver::integerPolynomial(element, less, result.size(), eliminated.size(), 0));
    }
    return result;
}

}  // namespace groebner
