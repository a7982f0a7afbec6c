#pragma once
// FlatBasis: a list of polynomials with integer coefficients in a few flat
// arrays, the form in which a computed basis goes to the writer: no node per
// term and none per variable, so that a large basis costs its terms' bytes
// and is built and freed in a few allocations besides its coefficients'.
//
// Term t has the coefficient coefficients[t] and its powers, the variables
// with a non-zero exponent in ascending order: a term takes memory for the
// variables it holds, not for all of the ring's, so that one polynomial of
// many variables each (v0 +v1 +... +v99999) stays the size of its text.
// Polynomial k holds the terms from termsBefore(k) up to termsBefore(k + 1),
// greatest monomial first.

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "algebra/gmpint.h"
#include "algebra/polynom.h"

namespace groebner {

class FlatBasis {
public:
    struct Power {
        std::uint32_t variable;
        std::uint32_t exponent;
    };

    FlatBasis() = default;
    explicit FlatBasis(std::size_t variables) : variables_(variables) {}

    std::size_t variables() const { return variables_; }
    std::size_t size() const { return ends_.size(); }
    std::size_t termCount() const { return coefficients_.size(); }
    std::size_t termsBefore(std::size_t polynomial) const {
        return polynomial == 0 ? 0 : ends_[polynomial - 1];
    }

    const GMPint& coefficient(std::size_t term) const { return coefficients_[term]; }
    std::span<const Power> powers(std::size_t term) const {
        const std::size_t first = term == 0 ? 0 : powerEnds_[term - 1];
        return {powers_.data() + first, powerEnds_[term] - first};
    }

    // Room for `terms` more terms, so that building allocates once for them.
    void reserveTerms(std::size_t terms) {
        powerEnds_.reserve(powerEnds_.size() + terms);
        coefficients_.reserve(coefficients_.size() + terms);
    }

    // Appends a term to the polynomial being built: below every term of it
    // appended before. It has no powers yet: appendPower or
    // setExponentsOfLast gives them.
    void appendTerm(GMPint coefficient) {
        powerEnds_.push_back(powers_.size());
        coefficients_.push_back(std::move(coefficient));
    }
    // A power of the last term, its variable above those given before.
    void appendPower(std::uint32_t variable, std::uint32_t exponent) {
        if (exponent == 0)
            return;
        powers_.push_back({variable, exponent});
        powerEnds_.back() = powers_.size();
    }
    // The last term's powers from the exponents of all `variables()`.
    void setExponentsOfLast(const std::uint32_t* exponents) {
        for (std::size_t v = 0; v < variables_; ++v)
            appendPower(static_cast<std::uint32_t>(v), exponents[v]);
    }

    // Closes the polynomial being built: the terms appended since the last
    // close are its terms.
    void closePolynomial() { ends_.push_back(coefficients_.size()); }

private:
    std::size_t variables_ = 0;
    std::vector<std::size_t> ends_;
    std::vector<std::size_t> powerEnds_;  // of each term, in powers_
    std::vector<Power> powers_;
    std::vector<GMPint> coefficients_;
};

// The flat form of polynomials whose variables are below `variables`, each
// polynomial's terms greatest first.
inline FlatBasis flatBasisOf(const std::vector<Polynom<GMPint>>& polynomials,
                             std::size_t variables) {
    FlatBasis flat(variables);
    std::size_t terms = 0;
    for (const auto& polynomial : polynomials)
        terms += polynomial.getTerms().size();
    flat.reserveTerms(terms);
    for (const auto& polynomial : polynomials) {
        const auto& map = polynomial.getTerms();
        for (auto term = map.rbegin(); term != map.rend(); ++term) {
            flat.appendTerm(term->second);
            for (const auto& [variable, exponent] : term->first.getExponents())
                flat.appendPower(variable, exponent);
        }
        flat.closePolynomial();
    }
    return flat;
}

}  // namespace groebner
