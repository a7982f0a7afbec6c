#pragma once
// Unlucky primes: the bases modulo different primes are grouped by their
// leading monomials, each group lifted on its own, and the group that more
// primes share leads (the earlier one on a tie). Bases with different leading
// monomials are never mixed; a prime outside the leading group is discarded
// from the candidate.

#include <cstdint>
#include <vector>

#include "f4/modular_polynomial.h"
#include "modular/rational_lift.h"

namespace groebner::modular {

class LeadingMonomialVote {
public:
    LeadingMonomialVote(unsigned variables, f4::MonomialOrder order);

    void add(const std::vector<f4::ModularPolynomial>& basis, std::uint32_t prime);

    bool empty() const { return groups_.empty(); }
    // The lift of the leading group; only when not empty.
    const RationalLift& leader() const { return groups_[leader_].lift; }
    // The leading monomials of the leading group, one exponent vector after
    // the other.
    const std::vector<std::uint32_t>& leadingMonomials() const {
        return groups_[leader_].leadingMonomials;
    }
    // Primes whose basis is outside the leading group.
    std::size_t discarded() const;

private:
    struct Group {
        std::vector<std::uint32_t> leadingMonomials;
        RationalLift lift;
    };

    unsigned variables_;
    f4::MonomialOrder order_;
    std::vector<Group> groups_;
    std::size_t leader_ = 0;
    std::size_t primes_ = 0;
};

// The leading monomials of a basis, one exponent vector after the other.
std::vector<std::uint32_t> leadingMonomials(const std::vector<f4::ModularPolynomial>& basis,
                                            unsigned variables);

}  // namespace groebner::modular
