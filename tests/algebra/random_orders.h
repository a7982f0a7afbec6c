#pragma once
// Random monomial orders and exponent vectors for the tests that pin each
// engine's fast form of an order to MonomialOrder's definition.

#include <cstdint>
#include <random>
#include <vector>

#include "algebra/monomial_order.h"

namespace groebner::algebra_test {

// Small random weights, one per variable, zeros among them.
inline std::vector<std::uint32_t> randomWeights(std::mt19937& random, unsigned variables) {
    std::vector<std::uint32_t> weights(variables);
    for (auto& weight : weights)
        weight = static_cast<std::uint32_t>(random() % 4);
    return weights;
}

// A random partition of the variables into blocks of random kinds; now and
// then one of the plain orders; if `mayBeWeighted`, now and then after
// random weights; and now and then, if `mayBeHomogenized`, an order for a
// homogenized system (total degree first, the last variable outside the
// blocks and the weights).
inline MonomialOrder randomOrder(std::mt19937& random, unsigned variables,
                                 bool mayBeHomogenized = true, bool mayBeWeighted = true) {
    const auto kind = [&] { return static_cast<MonomialOrder::Kind>(random() % 3); };
    const bool weighted = mayBeWeighted && variables > 0 && random() % 3 == 0;
    if (random() % 5 == 0)
        return weighted ? MonomialOrder::weighted(randomWeights(random, variables),
                                                  MonomialOrder(kind()))
                        : MonomialOrder(kind());
    const bool homogenized = mayBeHomogenized && variables > 1 && random() % 4 == 0;
    const unsigned blocked = homogenized ? variables - 1 : variables;
    std::vector<MonomialOrder::Block> blocks;
    for (unsigned first = 0; first < blocked;) {
        const unsigned count = 1 + static_cast<unsigned>(random() % (blocked - first));
        blocks.push_back({kind(), count});
        first += count;
    }
    MonomialOrder order = MonomialOrder::ofBlocks(blocks);
    if (weighted)
        order = MonomialOrder::weighted(randomWeights(random, blocked), order);
    return homogenized ? order.homogenized(blocked) : order;
}

inline std::vector<std::uint32_t> randomExponentVector(std::mt19937& random, unsigned variables,
                                                       unsigned bound) {
    std::vector<std::uint32_t> exponents(variables);
    for (auto& e : exponents)
        e = static_cast<std::uint32_t>(random() % bound);
    return exponents;
}

}  // namespace groebner::algebra_test
