// eliminate: the reduced basis of the ideal intersected with the ring of the
// variables kept. It is the part free of the others of the reduced basis
// under an elimination order: the eliminated variables first, as one grevlex
// block, then the order that the system's order induces on the kept ones; on
// monomials in the kept variables the two orders compare alike, so the part
// is already sorted under the induced order.

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "algebra/monomial_order.h"
#include "solver/library_call.h"
#include "solver/plain_form.h"
#include "solver/solver.h"

namespace groebner::solver {

namespace {

// The powers with every variable v renumbered index[v], ascending again.
Polynomial renumbered(Polynomial polynomial, const std::vector<std::uint32_t>& index) {
    for (Term& term : polynomial) {
        for (Power& power : term.powers)
            power.variable = index[power.variable];
        std::sort(term.powers.begin(), term.powers.end(),
                  [](const Power& a, const Power& b) { return a.variable < b.variable; });
    }
    return polynomial;
}

Result eliminated(const System& system, const std::vector<std::size_t>& variables,
                  const Options& options) {
    checkOptions(system, options);
    const std::size_t count = system.variables;
    std::vector<bool> eliminated(count, false);
    for (const std::size_t v : variables) {
        if (v >= count)
            throw InvalidInput("eliminate: variable " + std::to_string(v) +
                               " is not one of the system's " + std::to_string(count));
        eliminated[v] = true;
    }
    if (count > 0 && std::find(eliminated.begin(), eliminated.end(), false) == eliminated.end())
        throw InvalidInput("eliminate: every variable is eliminated: at least one must be kept");
    // The elimination system numbers the eliminated variables first, each
    // group in its own sequence.
    std::vector<std::uint32_t> newIndex(count);
    std::vector<bool> kept(count);
    std::uint32_t next = 0;
    for (std::size_t v = 0; v < count; ++v)
        if (eliminated[v])
            newIndex[v] = next++;
    const auto removed = static_cast<unsigned>(next);
    for (std::size_t v = 0; v < count; ++v)
        if (!eliminated[v]) {
            newIndex[v] = next++;
            kept[v] = true;
        }
    const auto keptCount = static_cast<unsigned>(count - removed);
    // The elimination order would need the weights inside its second block,
    // after the eliminated variables; an order holds them only first. The
    // elimination ideal comes under the blocks alone, then its basis under
    // the weights of the kept variables and the induced blocks.
    if (removed > 0 && !system.weights.empty()) {
        System induced;
        induced.variables = keptCount;
        induced.order =
            libraryOrder(engineOrder(system.order).restricted(kept), keptCount);
        for (std::size_t v = 0; v < count; ++v)
            if (kept[v])
                induced.weights.push_back(system.weights[v]);
        return underWeights(induced, eliminate(withoutWeights(system), variables, options),
                            options);
    }
    std::vector<::groebner::MonomialOrder::Block> blocks;
    if (removed > 0)
        blocks.push_back({::groebner::MonomialOrder::Kind::grevlex, removed});
    for (const auto& block : engineOrder(system.order).restricted(kept).blocks(keptCount))
        blocks.push_back(block);
    const auto order = ::groebner::MonomialOrder::ofBlocks(std::move(blocks));
    if (removed > 0 && options.statistics != nullptr)
        options.statistics->text("elimination order", order.name());

    System elimination;
    elimination.variables = count;
    elimination.order = libraryOrder(order, count);
    elimination.weights = system.weights;  // none when a variable is eliminated, see above
    elimination.polynomials.reserve(system.polynomials.size());
    for (const Polynomial& polynomial : system.polynomials)
        elimination.polynomials.push_back(renumbered(polynomial, newIndex));
    Result computed = reducedBasis(elimination, options);
    Result result;
    result.outcome = computed.outcome;
    if (computed.outcome == Outcome::cancelled)
        return result;
    for (Polynomial& element : computed.basis) {
        const bool free = std::all_of(element.begin(), element.end(), [&](const Term& term) {
            return std::all_of(term.powers.begin(), term.powers.end(),
                               [&](const Power& power) {
                                   return power.variable >= removed || power.exponent == 0;
                               });
        });
        if (!free)
            continue;
        for (Term& term : element)
            for (Power& power : term.powers)
                power.variable -= removed;
        result.basis.push_back(std::move(element));
    }
    return result;
}

}  // namespace

Result eliminate(const System& system, const std::vector<std::size_t>& variables,
                 const Options& options) {
    return collectShortfall([&] { return eliminated(system, variables, options); });
}

}  // namespace groebner::solver
