/*
 * Compares sparse monomials by spreading both into dense vectors for MonomialOrder::compare, cut
 * after the last variable either one holds, since later exponents are zero in both.
 */
#include "algebra/orders.h"

#include <algorithm>
#include <vector>

namespace groebner {

namespace {

// The exponents of a sparse monomial, dense over `variables` entries.
void spread(const Monom& monomial, std::vector<std::uint32_t>& dense, std::size_t variables) {
    dense.assign(variables, 0);
    for (const auto& [variable, exponent] : monomial.getExponents())
        dense[variable] = exponent;
}

std::size_t variablesOf(const Monom& monomial) {
    const auto& exponents = monomial.getExponents();
    return exponents.empty() ? 0 : exponents.rbegin()->first + 1;
}

}  // namespace

bool lessUnder(const MonomialOrder& order, const Monom& a, const Monom& b) {
    // Each thread reuses its own buffers, so repeated comparisons rarely allocate and concurrent
    // ones do not collide.
    thread_local std::vector<std::uint32_t> left;
    thread_local std::vector<std::uint32_t> right;
    const std::size_t variables = std::max(variablesOf(a), variablesOf(b));
    spread(a, left, variables);
    spread(b, right, variables);
    return order.compare(left.data(), right.data(), static_cast<unsigned>(variables)) < 0;
}

}  // namespace groebner
