// The pairs the criteria leave are enough: with the coprime pairs, whose
// S-polynomials reduce to 0 by their own two elements, their syzygies
// generate the module of syzygies of the leading monomials, which is what
// makes "every pair left reduces to 0" prove a Gröbner basis.
//
// The check, by multidegree: the syzygies of multidegree L are the
// Σ c_i·(L/m_i)·e_i, Σ c_i = 0, over the monomials m_i dividing L, and
// those of the multidegrees below L (the L/x_v) give every difference of two
// monomials dividing one L/x_v. A set of pairs generates them all just when,
// for every lcm L of two monomials, its pairs of lcm L join the monomials
// dividing L into one component of the graph so formed (a pair (i, j) is
// e_i − e_j in multidegree lcm(m_i, m_j)).

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <optional>
#include <random>
#include <set>

#include "modular/critical_pairs.h"

namespace groebner::modular_test {
namespace {

using Monomials = std::vector<std::vector<std::uint32_t>>;
using Pairs = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

bool divides(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    for (std::size_t v = 0; v < a.size(); ++v)
        if (a[v] > b[v])
            return false;
    return true;
}

std::vector<std::uint32_t> lcmOf(const std::vector<std::uint32_t>& a,
                                 const std::vector<std::uint32_t>& b) {
    std::vector<std::uint32_t> lcm(a.size());
    for (std::size_t v = 0; v < a.size(); ++v)
        lcm[v] = std::max(a[v], b[v]);
    return lcm;
}

bool coprime(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    for (std::size_t v = 0; v < a.size(); ++v)
        if (a[v] != 0 && b[v] != 0)
            return false;
    return true;
}

struct Components {
    std::vector<std::size_t> parent;
    explicit Components(std::size_t size) : parent(size) {
        std::iota(parent.begin(), parent.end(), 0);
    }
    std::size_t find(std::size_t k) { return parent[k] == k ? k : parent[k] = find(parent[k]); }
    void join(std::size_t a, std::size_t b) { parent[find(a)] = find(b); }
};

// The first lcm whose syzygies the pairs (with the coprime ones) leave
// ungenerated, or none.
std::optional<std::vector<std::uint32_t>> ungeneratedLcm(const Monomials& monomials,
                                                         const Pairs& pairs) {
    std::set<std::vector<std::uint32_t>> lcms;
    for (std::size_t i = 0; i < monomials.size(); ++i)
        for (std::size_t j = i + 1; j < monomials.size(); ++j)
            lcms.insert(lcmOf(monomials[i], monomials[j]));
    for (const auto& lcm : lcms) {
        Components components(monomials.size());
        std::vector<std::size_t> dividing;
        for (std::size_t k = 0; k < monomials.size(); ++k)
            if (divides(monomials[k], lcm))
                dividing.push_back(k);
        for (std::size_t v = 0; v < lcm.size(); ++v) {
            if (lcm[v] == 0)
                continue;
            auto below = lcm;
            --below[v];
            std::optional<std::size_t> first;
            for (std::size_t k : dividing)
                if (divides(monomials[k], below)) {
                    if (first)
                        components.join(*first, k);
                    else
                        first = k;
                }
        }
        for (std::size_t a : dividing)
            for (std::size_t b : dividing)
                if (a < b && coprime(monomials[a], monomials[b]) &&
                    lcmOf(monomials[a], monomials[b]) == lcm)
                    components.join(a, b);
        for (const auto& [i, j] : pairs)
            if (lcmOf(monomials[i], monomials[j]) == lcm)
                components.join(i, j);
        for (std::size_t k : dividing)
            if (components.find(k) != components.find(dividing.front()))
                return lcm;
    }
    return std::nullopt;
}

Pairs pairsOf(const Monomials& monomials, unsigned variables) {
    std::vector<std::uint32_t> flat;
    for (const auto& m : monomials)
        flat.insert(flat.end(), m.begin(), m.end());
    return modular::criticalPairs(flat, variables);
}

// Distinct monomials, none dividing another, in the order drawn.
Monomials randomMinimalMonomials(std::mt19937& random, unsigned variables, std::size_t count,
                                 std::uint32_t maxExponent) {
    std::uniform_int_distribution<std::uint32_t> exponent(0, maxExponent);
    Monomials monomials;
    for (int attempt = 0; attempt < 200 && monomials.size() < count; ++attempt) {
        std::vector<std::uint32_t> m(variables);
        for (auto& e : m)
            e = exponent(random);
        const bool comparable = std::any_of(monomials.begin(), monomials.end(), [&](const auto& o) {
            return divides(o, m) || divides(m, o);
        });
        if (!comparable)
            monomials.push_back(m);
    }
    return monomials;
}

TEST(CriticalPairs, LeaveEnoughPairsToGenerateTheSyzygiesAndNoneTwice) {
    // Equal lcms of three pairs (each pair vouching for the others), chains
    // through a third monomial, coprime pairs inside a chain, then random
    // sets, few exponents so that lcms often coincide.
    std::vector<std::pair<Monomials, unsigned>> cases = {
        {{{1, 1, 0}, {1, 0, 1}, {0, 1, 1}}, 3},
        {{{2, 0, 0}, {1, 1, 0}, {0, 2, 0}, {0, 0, 2}}, 3},
        {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, 3},
        {{{1, 1, 0, 0}, {0, 0, 1, 1}, {1, 0, 1, 0}, {0, 1, 0, 1}}, 4},
        {{{3, 0}, {2, 1}, {1, 2}, {0, 3}}, 2},
    };
    std::mt19937 random(29);
    for (int k = 0; k < 150; ++k) {
        const unsigned variables = 2 + k % 4;
        cases.emplace_back(
            randomMinimalMonomials(random, variables, 4 + k % 13, 1 + k % 3), variables);
    }
    for (const auto& [monomials, variables] : cases) {
        const Pairs pairs = pairsOf(monomials, variables);
        for (const auto& [i, j] : pairs) {
            ASSERT_LT(i, j);
            ASSERT_LT(j, monomials.size());
            EXPECT_FALSE(coprime(monomials[i], monomials[j])) << "a coprime pair is reduced";
        }
        EXPECT_EQ(std::set(pairs.begin(), pairs.end()).size(), pairs.size());
        const auto missing = ungeneratedLcm(monomials, pairs);
        EXPECT_FALSE(missing) << "the syzygies of an lcm are not generated, among "
                              << monomials.size() << " monomials in " << variables
                              << " variables";
    }
}

}  // namespace
}  // namespace groebner::modular_test
