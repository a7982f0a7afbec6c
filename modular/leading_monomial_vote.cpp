/*
 * Sorts per-prime bases into groups with identical leading monomials, feeds each basis to its
 * group's lift, and keeps the index of the leading group current after every addition. For
 * homogeneous input the leading ideals are compared first and the number of primes only breaks
 * ties; otherwise the number of primes alone decides.
 */
#include "modular/leading_monomial_vote.h"

#include <algorithm>

#include "modular/monomial_order.h"

namespace groebner::modular {

LeadingMonomialVote::LeadingMonomialVote(unsigned variables, f4::MonomialOrder order,
                                         bool homogeneous)
    : variables_(variables), order_(order), homogeneous_(homogeneous) {}

namespace {

// The minimal generators of the monomial ideal, sorted by degree and then by
// exponents: the leading monomials that no other one divides.
std::vector<std::pair<std::uint64_t, std::vector<std::uint32_t>>> minimalGenerators(
    const std::vector<std::uint32_t>& monomials, unsigned variables) {
    // Without variables there are no generators, and the division by zero is avoided.
    const std::size_t count = variables == 0 ? 0 : monomials.size() / variables;
    std::vector<std::pair<std::uint64_t, std::vector<std::uint32_t>>> generators;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t* m = monomials.data() + i * variables;
        bool minimal = true;
        // Not when another one divides it; of equal ones the first stays.
        for (std::size_t j = 0; j < count && minimal; ++j) {
            const std::uint32_t* d = monomials.data() + j * variables;
            minimal = j == i || !divides(d, m, variables) ||
                      (j > i && std::equal(d, d + variables, m));
        }
        if (minimal)
            generators.emplace_back(totalDegree(m, variables),
                                    std::vector<std::uint32_t>(m, m + variables));
    }
    // Pairs compare by degree first; the search for the first difference relies on this.
    std::sort(generators.begin(), generators.end());
    return generators;
}

}  // namespace

// Positive when a's ideal is the larger. Below the first differing degree both ideals agree, so
// there the one with more new generators has the greater dimension. Reduction modulo a prime can
// lower the rank of a homogeneous system's degree part but never raise it, so the larger ideal is
// preferred. Example: {xy, x^2, y^3} against {x^2, y^3} first differs in degree 2, with 2
// generators to 1, giving 1.
int LeadingMonomialVote::compareLeadingIdeals(const Group& a, const Group& b) const {
    const auto left = minimalGenerators(a.leadingMonomials, variables_);
    const auto right = minimalGenerators(b.leadingMonomials, variables_);
    std::size_t i = 0;
    while (i < left.size() && i < right.size() && left[i] == right[i])
        ++i;
    if (i == left.size() && i == right.size())
        return 0;
    // The first degree with a generator in one set and not the other.
    const std::uint64_t degree = std::min(i < left.size() ? left[i].first : UINT64_MAX,
                                          i < right.size() ? right[i].first : UINT64_MAX);
    const auto inDegree = [degree](const auto& generators) {
        return std::count_if(generators.begin(), generators.end(),
                             [degree](const auto& g) { return g.first == degree; });
    };
    // The counts are signed, so the difference may be negative.
    const auto difference = inDegree(left) - inDegree(right);
    return difference > 0 ? 1 : difference < 0 ? -1 : 0;
}

void LeadingMonomialVote::add(const std::vector<f4::ModularPolynomial>& basis,
                              std::uint32_t prime) {
    ++primes_;
    std::vector<std::uint32_t> monomials = f4::leadingExponents(basis, variables_);
    std::size_t group = 0;
    while (group < groups_.size() && groups_[group].leadingMonomials != monomials)
        ++group;
    if (group == groups_.size())
        groups_.push_back({std::move(monomials), RationalLift(variables_, order_)});
    groups_[group].lift.add(basis, prime);
    // Only this group has changed, so a leader that grew stays ahead.
    if (group == leader_)
        return;
    const int larger = homogeneous_ ? compareLeadingIdeals(groups_[group], groups_[leader_]) : 0;
    if (larger > 0 || (larger == 0 && groups_[group].lift.primes() > groups_[leader_].lift.primes()))
        leader_ = group;
}

std::size_t LeadingMonomialVote::discarded() const {
    return groups_.empty() ? 0 : primes_ - leader().primes();
}

}  // namespace groebner::modular
