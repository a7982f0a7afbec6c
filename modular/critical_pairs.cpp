#include "modular/critical_pairs.h"

#include <algorithm>

#include "algebra/cancellation.h"
#include "modular/monomial_order.h"

namespace groebner::modular {

namespace {

struct Pair {
    std::uint32_t first, second;
    std::vector<std::uint32_t> lcm;
    bool coprime;
    // Of the lcm: its degree and divisibilityMask, which any lcm dividing it
    // must not exceed.
    std::uint64_t degree = 0;
    std::uint64_t mask = 0;
};

class PairUpdate {
public:
    PairUpdate(const std::vector<std::uint32_t>& monomials, unsigned variables)
        : monomials_(monomials), variables_(variables) {}

    const std::uint32_t* monomial(std::uint32_t index) const {
        // Widened before multiplying, so that a large index times the variable count does not wrap
        // at 32 bits.
        return monomials_.data() + std::size_t{index} * variables_;
    }

    Pair pair(std::uint32_t old, std::uint32_t fresh) const {
        Pair result{old, fresh, std::vector<std::uint32_t>(variables_), true};
        for (unsigned v = 0; v < variables_; ++v) {
            const std::uint32_t a = monomial(old)[v], b = monomial(fresh)[v];
            result.lcm[v] = std::max(a, b);
            if (a != 0 && b != 0)
                result.coprime = false;
            result.degree += result.lcm[v];
        }
        result.mask = divisibilityMask(result.lcm.data(), variables_);
        return result;
    }

    // Whether lcm(LM(a), LM(b)) is `lcm`.
    bool lcmIs(std::uint32_t a, std::uint32_t b, const std::vector<std::uint32_t>& lcm) const {
        for (unsigned v = 0; v < variables_; ++v)
            if (std::max(monomial(a)[v], monomial(b)[v]) != lcm[v])
                return false;
        return true;
    }

    // Whether the lcm of d divides that of m.
    bool divides(const Pair& d, const Pair& m) const {
        return d.degree <= m.degree && (d.mask & ~m.mask) == 0 &&
               modular::divides(d.lcm.data(), m.lcm.data(), variables_);
    }

    // Inserts element h, given that the elements before it are inserted.
    void insert(std::uint32_t h) {
        std::vector<Pair> candidates;
        for (std::uint32_t g = 0; g < h; ++g)
            candidates.push_back(pair(g, h));
        // Chain criterion among the new pairs: keep (g, h) unless another new
        // pair, not yet dropped, has an lcm dividing its lcm. They are looked
        // at by ascending degree of the lcm (any order is sound): of those
        // not yet looked at, only the ones of the same degree can divide,
        // and those only when equal.
        std::vector<std::uint32_t> byDegree(candidates.size());
        for (std::uint32_t c = 0; c < byDegree.size(); ++c)
            byDegree[c] = c;
        std::stable_sort(byDegree.begin(), byDegree.end(), [&](std::uint32_t a, std::uint32_t b) {
            return candidates[a].degree < candidates[b].degree;
        });
        std::vector<std::uint32_t> kept;
        for (std::size_t k = 0; k < byDegree.size(); ++k) {
            const Pair& p = candidates[byDegree[k]];
            bool redundant = false;
            if (!p.coprime) {
                for (std::size_t later = k + 1; later < byDegree.size() && !redundant &&
                                                candidates[byDegree[later]].degree == p.degree;
                     ++later)
                    redundant = candidates[byDegree[later]].lcm == p.lcm;
                for (std::size_t d = 0; d < kept.size() && !redundant; ++d)
                    redundant = divides(candidates[kept[d]], p);
            }
            if (!redundant)
                kept.push_back(byDegree[k]);
        }
        std::sort(kept.begin(), kept.end());
        // Old pairs whose lcm h's leading monomial divides strictly on both sides.
        std::vector<Pair> old;
        for (Pair& p : pairs_) {
            const bool redundant = modular::divides(monomial(h), p.lcm.data(), variables_) &&
                                   !lcmIs(p.first, h, p.lcm) && !lcmIs(p.second, h, p.lcm);
            if (!redundant)
                old.push_back(std::move(p));
        }
        pairs_ = std::move(old);
        // Product criterion: coprime leading monomials need no reduction.
        for (std::uint32_t c : kept)
            if (!candidates[c].coprime)
                pairs_.push_back(std::move(candidates[c]));
    }

    std::vector<std::pair<std::uint32_t, std::uint32_t>> result() const {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
        for (const Pair& p : pairs_)
            pairs.emplace_back(p.first, p.second);
        return pairs;
    }

private:
    const std::vector<std::uint32_t>& monomials_;
    unsigned variables_;
    std::vector<Pair> pairs_;
};

}  // namespace

std::vector<std::pair<std::uint32_t, std::uint32_t>> criticalPairs(
    const std::vector<std::uint32_t>& leadingMonomials, unsigned variables) {
    // No variables means no elements here, which avoids a division by zero and gives an empty
    // result.
    const std::size_t count = variables == 0 ? 0 : leadingMonomials.size() / variables;
    PairUpdate update(leadingMonomials, variables);
    for (std::uint32_t h = 0; h < count; ++h) {
        checkCancelled();
        update.insert(h);
    }
    return update.result();
}

}  // namespace groebner::modular
