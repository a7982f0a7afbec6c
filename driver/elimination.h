#pragma once
// Elimination: the reduced basis of I ∩ Q[the kept variables] under the order
// that the run's order induces on them. It is the part free of the other
// variables of the reduced basis under an elimination order: those variables
// first, as one grevlex block, then the induced order on the kept ones. The
// part is the reduced basis of the elimination ideal, already in the written
// order: on monomials in the kept variables the elimination order, the
// induced order and the run's order all compare alike. Saturation by f adds
// a variable u and 1 - u·f, and eliminates u.

#include <cstdint>
#include <utility>
#include <vector>

#include "algebra/gmpint.h"
#include "algebra/orders.h"
#include "algebra/polynom.h"
#include "driver/solver_options.h"

namespace groebner {

// The reduced basis of the ideal of the polynomials (over `variables`
// variables, indices below it) intersected with the ring of the variables v
// with !eliminated[v]; at least one is kept.
template <class Order>
std::vector<Polynom<GMPint, Order>> eliminationBasis(
    const std::vector<Polynom<GMPint, Order>>& polynomials, const std::vector<bool>& eliminated,
    const Options& options, Progress& progress, Statistics& statistics) {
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
    if (removed == 0)
        return computeBasis<Order>(polynomials, variables, options, progress, statistics);
    for (unsigned v = 0; v < variables; ++v)
        if (!eliminated[v]) {
            newIndex[v] = static_cast<std::uint32_t>(oldIndex.size());
            oldIndex.push_back(v);
            kept[v] = true;
        }
    std::vector<MonomialOrder::Block> blocks{{MonomialOrder::Kind::grevlex, removed}};
    for (const auto& block : monomialOrderOf<Order>().restricted(kept).blocks(variables - removed))
        blocks.push_back(block);
    eliminationC::use(MonomialOrder::ofBlocks(std::move(blocks)));
    statistics.text("elimination order", eliminationC::order().name());

    const auto renumbered = [](const Monom& monomial, const std::vector<std::uint32_t>& index) {
        Monom result;
        for (const auto& [variable, exponent] : monomial.getExponents())
            if (exponent != 0)
                result[index[variable]] = exponent;
        return result;
    };
    std::vector<Polynom<GMPint, eliminationC>> input;
    input.reserve(polynomials.size());
    for (const auto& polynomial : polynomials) {
        Polynom<GMPint, eliminationC> image;
        for (const auto& [monomial, coefficient] : polynomial.getTerms())
            image.addNom(renumbered(monomial, newIndex), coefficient);
        input.push_back(std::move(image));
    }
    const auto basis =
        computeBasis<eliminationC>(input, variables, options, progress, statistics);
    std::vector<Polynom<GMPint, Order>> result;
    for (const auto& element : basis) {
        bool free = true;
        for (const auto& [monomial, coefficient] : element.getTerms())
            if (!monomial.getExponents().empty() && monomial.getExponents().begin()->first < removed)
                free = false;
        if (!free)
            continue;
        Polynom<GMPint, Order> polynomial;
        for (const auto& [monomial, coefficient] : element.getTerms())
            polynomial.addNom(renumbered(monomial, oldIndex), coefficient);
        result.push_back(std::move(polynomial));
    }
    return result;
}

// 1 - u·f, u the variable of index `u`.
template <class Order>
Polynom<GMPint, Order> saturatingPolynomial(const Polynom<GMPint, Order>& f, std::uint32_t u) {
    Polynom<GMPint, Order> result;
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
