#pragma once
// The passage from a run's polynomials to the library: the system under the
// run's order as the library takes it, and the stop on SIGINT.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "algebra/gmpint.h"
#include "algebra/monomial_order.h"
#include "algebra/polynom.h"
#include "solver/plain_form.h"
#include "solver/solver.h"

namespace groebner {

// A run stopped by SIGINT: nothing is written.
struct Interrupted {};

// The polynomials under `order` as the library's system.
inline solver::System librarySystem(const std::vector<Polynom<GMPint>>& polynomials,
                                    const MonomialOrder& order, std::size_t variables) {
    solver::System system;
    system.variables = variables;
    system.order = solver::libraryOrder(order, variables);
    system.weights = order.weights();
    system.polynomials = solver::plainPolynomials(polynomials);
    return system;
}

// The polynomials, free of the variables v with eliminated[v] (one entry for
// every variable), as a system in the other variables alone, under the order
// that the run's order induces on them.
inline solver::System keptSystem(const std::vector<Polynom<GMPint>>& polynomials,
                                 const MonomialOrder& order,
                                 const std::vector<bool>& eliminated) {
    std::vector<bool> kept(eliminated.size());
    std::vector<std::uint32_t> place(eliminated.size());  // of a kept variable among them
    std::uint32_t count = 0;
    for (std::size_t v = 0; v < eliminated.size(); ++v) {
        kept[v] = !eliminated[v];
        place[v] = count;
        count += kept[v] ? 1 : 0;
    }
    solver::System system;
    system.variables = count;
    const MonomialOrder restricted = order.restricted(kept);
    system.order = solver::libraryOrder(restricted, count);
    system.weights = restricted.weights();
    for (const auto& polynomial : polynomials) {
        solver::Polynomial plain = solver::plainPolynomial(polynomial);
        for (solver::Term& term : plain)
            for (solver::Power& power : term.powers)
                power.variable = place[power.variable];
        system.polynomials.push_back(std::move(plain));
    }
    return system;
}

}  // namespace groebner
