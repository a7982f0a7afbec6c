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

// An order as the library's blocks.
inline solver::MonomialOrder libraryOrder(const MonomialOrder& order, std::size_t variables) {
    solver::MonomialOrder blocks;
    for (const MonomialOrder::Block& block : order.blocks(static_cast<unsigned>(variables))) {
        const solver::OrderKind kind = block.kind == MonomialOrder::Kind::lex ? solver::OrderKind::lex
                                       : block.kind == MonomialOrder::Kind::grlex
                                           ? solver::OrderKind::grlex
                                           : solver::OrderKind::grevlex;
        blocks.push_back({kind, block.count});
    }
    return blocks;
}

// The polynomials as the library's plain data, exponent vectors of
// `variables` entries.
template <class Coefficient, class Order>
std::vector<solver::Polynomial> plainPolynomials(
    const std::vector<Polynom<Coefficient, Order>>& polynomials, std::size_t variables) {
    std::vector<solver::Polynomial> plain;
    plain.reserve(polynomials.size());
    for (const auto& polynomial : polynomials)
        plain.push_back(solver::plainPolynomial(polynomial, variables));
    return plain;
}

template <class Order>
solver::System librarySystem(const std::vector<Polynom<GMPint, Order>>& polynomials,
                             std::size_t variables) {
    solver::System system;
    system.variables = variables;
    system.order = libraryOrder(monomialOrderOf<Order>(), variables);
    system.polynomials = plainPolynomials(polynomials, variables);
    return system;
}

}  // namespace groebner
