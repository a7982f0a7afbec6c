#pragma once
// FlatBasis: a list of polynomials with integer coefficients in three flat
// arrays, the form in which a computed basis goes to the writer: no node per
// term and none per variable, so that a large basis costs its terms' bytes
// and is built and freed in a few allocations besides its coefficients'.
//
// Term t has the coefficient coefficients[t] and the exponent of variable v
// exponents[t * variables + v]; polynomial k holds the terms from
// termsBefore(k) up to termsBefore(k + 1), greatest monomial first.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "algebra/gmpint.h"
#include "algebra/polynom.h"

namespace groebner {

class FlatBasis {
public:
    FlatBasis() = default;
    explicit FlatBasis(std::size_t variables) : variables_(variables) {}

    std::size_t variables() const { return variables_; }
    std::size_t size() const { return ends_.size(); }
    std::size_t termCount() const { return coefficients_.size(); }
    std::size_t termsBefore(std::size_t polynomial) const {
        return polynomial == 0 ? 0 : ends_[polynomial - 1];
    }

    const GMPint& coefficient(std::size_t term) const { return coefficients_[term]; }
    const std::uint32_t* exponents(std::size_t term) const {
        return exponents_.data() + term * variables_;
    }

    // Room for `terms` more terms, so that building allocates once.
    void reserveTerms(std::size_t terms) {
        exponents_.reserve(exponents_.size() + terms * variables_);
        coefficients_.reserve(coefficients_.size() + terms);
    }

    // Appends a term to the polynomial being built: below every term of it
    // appended before. The exponents are zero; exponentsOfLast sets them.
    void appendTerm(GMPint coefficient) {
        exponents_.resize(exponents_.size() + variables_, 0);
        coefficients_.push_back(std::move(coefficient));
    }
    std::uint32_t* exponentsOfLast() {
        return exponents_.data() + exponents_.size() - variables_;
    }

    // Closes the polynomial being built: the terms appended since the last
    // close are its terms.
    void closePolynomial() { ends_.push_back(coefficients_.size()); }

private:
    std::size_t variables_ = 0;
    std::vector<std::size_t> ends_;
    std::vector<std::uint32_t> exponents_;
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
            std::uint32_t* exponents = flat.exponentsOfLast();
            for (const auto& [variable, exponent] : term->first.getExponents())
                exponents[variable] = exponent;
        }
        flat.closePolynomial();
    }
    return flat;
}

}  // namespace groebner
