#pragma once
// CriticalPairs: the pending S-pairs of an F4 run and the Gebauer–Möller
// update that prunes them as each basis element arrives (it subsumes
// Buchberger's product and chain criteria).

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "f4/monomial_table.h"

namespace groebner::f4 {

struct CriticalPair {
    std::uint32_t first;   // basis element indices, first < second
    std::uint32_t second;
    std::uint32_t lcm;     // monomial index of lcm of their leading monomials
    std::uint32_t degree;  // total degree of lcm
    std::uint32_t sugar;   // the normal selection's key: the larger of the
                           // two halves' sugar (element's sugar + degree of its multiplier)
};

template <class Exponent>
class CriticalPairs {
public:
    explicit CriticalPairs(MonomialTable<Exponent>& table) : table_(table) {}

    std::size_t size() const { return pairs_.size(); }
    bool empty() const { return pairs_.empty(); }

    // Records element `added` with leading monomial leads[added]: drops the
    // old pairs that the new element makes superfluous, adds its pairs with
    // the active elements that survive the criteria, and marks as redundant
    // the active elements whose leading monomial it divides.
    void update(std::uint32_t added, const std::vector<std::uint32_t>& leads,
                const std::vector<std::uint32_t>& sugars, std::vector<char>& redundant) {
        const std::uint32_t lead = leads[added];
        lcmDegrees_.resize(added);
        for (std::uint32_t i = 0; i < added; ++i)
            lcmDegrees_[i] = table_.lcmDegree(leads[i], lead);

        // Old pairs (i, j) whose lcm the new leading monomial divides are
        // superfluous unless lcm(i, new) or lcm(j, new) equals it.
        std::erase_if(pairs_, [&](const CriticalPair& pair) {
            return lcmDegrees_[pair.first] != pair.degree &&
                   lcmDegrees_[pair.second] != pair.degree && table_.divides(lead, pair.lcm);
        });

        candidates_.clear();
        lcms_.clear();
        for (std::uint32_t i = 0; i < added; ++i) {
            if (redundant[i])
                continue;
            const bool coprime =
                lcmDegrees_[i] == std::uint64_t{table_.degree(leads[i])} + table_.degree(lead);
            // A coprime pair goes by the product criterion: its lcm, which may
            // be too wide for the run, is never formed.
            if (coprime && lcmDegrees_[i] > std::numeric_limits<Exponent>::max())
                continue;
            // The lcm stays out of the table unless its pair is kept: most
            // candidates fall to the criteria, and their lcms would crowd
            // the table that every look-up of symbolic preprocessing probes.
            const std::size_t offset = lcms_.size();
            lcms_.resize(offset + table_.stride());
            const auto loose = table_.lcmInto(leads[i], lead, lcms_.data() + offset);
            candidates_.push_back({i, offset, loose, static_cast<std::uint32_t>(lcmDegrees_[i]),
                                   coprime, false});
        }
        const auto lcmOf = [&](const Candidate& c) { return lcms_.data() + c.offset; };
        const auto sameLcm = [&](const Candidate& a, const Candidate& b) {
            return a.loose.hash == b.loose.hash &&
                   std::equal(lcmOf(a), lcmOf(a) + table_.stride(), lcmOf(b));
        };
        // By degree, then equal lcms side by side (by hash, then exponents),
        // then by element, so that the order does not depend on the sort.
        std::sort(candidates_.begin(), candidates_.end(),
                  [&](const Candidate& a, const Candidate& b) {
                      if (a.degree != b.degree)
                          return a.degree < b.degree;
                      if (a.loose.hash != b.loose.hash)
                          return a.loose.hash < b.loose.hash;
                      const auto [x, y] =
                          std::mismatch(lcmOf(a), lcmOf(a) + table_.stride(), lcmOf(b));
                      return x != lcmOf(a) + table_.stride() ? *x < *y : a.element < b.element;
                  });
        // Chain criterion among the new pairs: a pair whose lcm another new
        // pair's lcm properly divides is superfluous.
        for (std::size_t a = 0; a < candidates_.size(); ++a) {
            for (std::size_t b = 0; b < a && candidates_[b].degree < candidates_[a].degree; ++b) {
                if (table_.divides(candidates_[b].loose, lcmOf(candidates_[b]),
                                   candidates_[a].loose, lcmOf(candidates_[a]))) {
                    candidates_[a].dropped = true;
                    break;
                }
            }
        }
        // Of the survivors with one lcm keep one, and none when any of them has
        // coprime leading monomials (its S-polynomial reduces to zero).
        for (std::size_t a = 0; a < candidates_.size();) {
            std::size_t end = a;
            bool anyCoprime = false;
            bool kept = false;
            for (; end < candidates_.size() && sameLcm(candidates_[end], candidates_[a]); ++end)
                anyCoprime = anyCoprime || (!candidates_[end].dropped && candidates_[end].coprime);
            for (std::size_t c = a; c < end; ++c) {
                if (candidates_[c].dropped || anyCoprime || kept)
                    continue;
                kept = true;
                const std::uint32_t i = candidates_[c].element;
                const std::uint32_t degree = candidates_[c].degree;
                const std::uint32_t sugar =
                    std::max(sugars[i] + degree - table_.degree(leads[i]),
                             sugars[added] + degree - table_.degree(lead));
                const std::uint32_t lcm =
                    table_.store(candidates_[c].loose, lcmOf(candidates_[c]));
                pairs_.push_back({i, added, lcm, degree, sugar});
            }
            a = end;
        }

        for (std::uint32_t i = 0; i < added; ++i)
            if (!redundant[i] && table_.divides(lead, leads[i]))
                redundant[i] = 1;
    }

    // Removes and returns all pairs of the lowest degree, sorted by lcm.
    std::vector<CriticalPair> selectLowestDegree() {
        std::uint32_t lowest = pairs_.front().sugar;
        for (const CriticalPair& pair : pairs_)
            lowest = std::min(lowest, pair.sugar);
        std::vector<CriticalPair> selected;
        std::erase_if(pairs_, [&](const CriticalPair& pair) {
            if (pair.sugar != lowest)
                return false;
            selected.push_back(pair);
            return true;
        });
        std::sort(selected.begin(), selected.end(),
                  [](const CriticalPair& a, const CriticalPair& b) { return a.lcm < b.lcm; });
        return selected;
    }

private:
    struct Candidate {
        std::uint32_t element;
        std::size_t offset;  // of its lcm's exponents in lcms_
        typename MonomialTable<Exponent>::Loose loose;
        std::uint32_t degree;
        bool coprime;
        bool dropped;
    };

    MonomialTable<Exponent>& table_;
    std::vector<CriticalPair> pairs_;
    std::vector<std::uint64_t> lcmDegrees_;
    std::vector<Candidate> candidates_;
    std::vector<Exponent> lcms_;  // the candidates' lcms, packed, unstored
};

}  // namespace groebner::f4
