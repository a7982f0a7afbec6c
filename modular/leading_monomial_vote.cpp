#include "modular/leading_monomial_vote.h"

namespace groebner::modular {

std::vector<std::uint32_t> leadingMonomials(const std::vector<f4::ModularPolynomial>& basis,
                                            unsigned variables) {
    std::vector<std::uint32_t> monomials;
    monomials.reserve(basis.size() * variables);
    for (const auto& element : basis)
        monomials.insert(monomials.end(), element.exponents.begin(),
                         element.exponents.begin() + variables);
    return monomials;
}

LeadingMonomialVote::LeadingMonomialVote(unsigned variables, f4::MonomialOrder order)
    : variables_(variables), order_(order) {}

void LeadingMonomialVote::add(const std::vector<f4::ModularPolynomial>& basis,
                              std::uint32_t prime) {
    ++primes_;
    std::vector<std::uint32_t> monomials = modular::leadingMonomials(basis, variables_);
    std::size_t group = 0;
    while (group < groups_.size() && groups_[group].leadingMonomials != monomials)
        ++group;
    if (group == groups_.size())
        groups_.push_back({std::move(monomials), RationalLift(variables_, order_)});
    groups_[group].lift.add(basis, prime);
    if (groups_[group].lift.primes() > groups_[leader_].lift.primes())
        leader_ = group;
}

std::size_t LeadingMonomialVote::discarded() const {
    return groups_.empty() ? 0 : primes_ - leader().primes();
}

}  // namespace groebner::modular
