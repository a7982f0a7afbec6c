#pragma once
// The passage from a run's polynomials to the library: the system under the
// run's order as the library takes it, and the stop on SIGINT.

#include <cstddef>
#include <vector>

#include "algebra/gmpint.h"
#include "algebra/monomial_order.h"
#include "algebra/orders.h"
#include "algebra/polynom.h"
#include "solver/plain_form.h"
#include "solver/solver.h"

namespace groebner {

// A run stopped by SIGINT: nothing is written.
struct Interrupted {};

template <class Order>
solver::System librarySystem(const std::vector<Polynom<GMPint, Order>>& polynomials,
                             std::size_t variables) {
    solver::System system;
    system.variables = variables;
    system.order = solver::libraryOrder(monomialOrderOf<Order>(), variables);
    system.polynomials = solver::plainPolynomials(polynomials);
    return system;
}

}  // namespace groebner
