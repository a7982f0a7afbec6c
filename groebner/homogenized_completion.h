#pragma once
// The reference completion of an inhomogeneous input under an order that is
// not graded (lex, block orders): on the system homogenized by a new smallest
// variable t, under "total degree first, then the order", with t = 1 set in
// the basis afterwards. Under such an order the leading monomial of a
// homogeneous polynomial keeps its place when t is set to 1, so the
// dehomogenized basis is a Gröbner basis of the original ideal, and its
// interreduction the reduced one. Straight under lex the completion takes
// pairs by an lcm order that knows nothing of the degrees the reductions
// reach: on two polynomials in three variables its elements grew to
// 500,000-bit coefficients where the basis has 70.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "algebra/monom.h"
#include "algebra/monomial_order.h"
#include "algebra/orders.h"
#include "algebra/polynom.h"
#include "algebra/progress.h"
#include "algebra/statistics.h"
#include "groebner/basis.h"
#include "groebner/completion.h"
#include "groebner/interreduction.h"

namespace groebner {

// The order of the polynomials: that of the first one that has terms.
template <class Coef>
MonomialOrder orderOfTerms(const std::vector<Polynom<Coef>>& polynomials) {
    for (const auto& polynomial : polynomials)
        if (!polynomial.isNull())
            return polynomial.order().monomialOrder();
    return MonomialOrder::grevlex;
}

// Whether the reference completion goes through the homogenized system: the
// order is not graded and some polynomial is not homogeneous.
template <class Coef>
bool completesHomogenized(const std::vector<Polynom<Coef>>& polynomials) {
    if (orderOfTerms(polynomials).isGraded())
        return false;
    for (const auto& polynomial : polynomials)
        for (const auto& term : polynomial.getTerms())
            if (term.first.degree() != polynomial.getTerms().begin()->first.degree())
                return true;
    return false;
}

// A system homogenized by a new smallest variable t, under "total degree
// first, then the order", and the order it came from.
template <class Coef>
struct Homogenized {
    std::vector<Polynom<Coef>> polynomials;
    std::uint32_t t;
    MonomLess original;
};

template <class Coef>
Homogenized<Coef> homogenize(const std::vector<Polynom<Coef>>& polynomials) {
    // t follows every variable used and every variable the order's blocks
    // cover; variables after the last block compare lexicographically, t
    // last among them.
    std::uint32_t t = 0;
    for (const auto& polynomial : polynomials)
        for (const auto& term : polynomial.getTerms())
            if (!term.first.getExponents().empty())
                t = std::max(t, term.first.getExponents().rbegin()->first + 1);
    const MonomialOrder order = orderOfTerms(polynomials);
    std::uint32_t covered = 0;
    for (const MonomialOrder::Block& block : order.blocks(t))
        covered += block.count;
    t = std::max(t, covered);
    t = std::max(t, static_cast<std::uint32_t>(order.weights().size()));  // t weighs nothing
    const MonomLess homogenized(order.homogenized(t));

    Homogenized<Coef> result{{}, t, MonomLess(order)};
    for (const auto& polynomial : polynomials) {
        std::int64_t degree = 0;
        for (const auto& term : polynomial.getTerms())
            degree = std::max(degree, term.first.degree());
        Polynom<Coef> image(homogenized);
        for (const auto& [monomial, coefficient] : polynomial.getTerms()) {
            Monom lifted = monomial;
            if (monomial.degree() < degree)
                lifted.appendVariable(t, static_cast<std::uint32_t>(degree - monomial.degree()));
            image.addNom(std::move(lifted), coefficient);
        }
        result.polynomials.push_back(std::move(image));
    }
    return result;
}

// The reduced basis of the original ideal, sorted, from a Gröbner basis of
// the homogenized system.
template <class Coef>
std::vector<Polynom<Coef>> dehomogenizedBasis(const std::vector<Polynom<Coef>>& completed,
                                              const Homogenized<Coef>& system,
                                              Progress& progress, Statistics& statistics) {
    // t = 1: the terms of a homogeneous polynomial stay distinct. An element
    // whose leading monomial another's divides is left out; the others'
    // tails are reduced.
    std::vector<Polynom<Coef>> dehomogenized;
    dehomogenized.reserve(completed.size());
    for (const Polynom<Coef>& homogeneousElement : completed) {
        Polynom<Coef> element(system.original);
        for (const auto& [monomial, coefficient] : homogeneousElement.getTerms()) {
            Monom lowered;
            for (const auto& [variable, exponent] : monomial.getExponents())
                if (variable != system.t)
                    lowered.appendVariable(variable, exponent);
            element.addNom(std::move(lowered), coefficient);
        }
        dehomogenized.push_back(std::move(element));
    }
    Polynombasis<Coef> basis;
    for (std::size_t k = 0; k < dehomogenized.size(); ++k) {
        const Monom& lead = dehomogenized[k].leadingMonomial();
        bool redundant = false;
        for (std::size_t other = 0; other < dehomogenized.size() && !redundant; ++other)
            redundant = other != k && lead.divisible(dehomogenized[other].leadingMonomial()) &&
                        (!(lead == dehomogenized[other].leadingMonomial()) || other < k);
        if (!redundant)
            basis.addPolynom(dehomogenized[k]);
    }
    basis.reduce(progress);
    basis.sort();
    statistics.set("basis size after t = 1", basis.getSize());
    return basis.elements();
}

// The reduced basis of the ideal of `polynomials` under their order, sorted,
// from a Gröbner basis of the homogenized system that `complete` gives.
template <class Coef, class Complete>
std::vector<Polynom<Coef>> homogenizedBasis(const std::vector<Polynom<Coef>>& polynomials,
                                            Progress& progress, Statistics& statistics,
                                            const Complete& complete) {
    const Homogenized<Coef> system = homogenize(polynomials);
    return dehomogenizedBasis(complete(system.polynomials), system, progress, statistics);
}

// The same by the reference completion.
template <class Coef>
std::vector<Polynom<Coef>> homogenizedBasis(const std::vector<Polynom<Coef>>& polynomials,
                                            Progress& progress, Statistics& statistics) {
    statistics.text("reference completion", "on the homogenized system, then t = 1");
    return homogenizedBasis(polynomials, progress, statistics,
                            [&](const std::vector<Polynom<Coef>>& homogeneous) {
                                Polynombasis<Coef> basis;
                                for (const auto& polynomial : homogeneous)
                                    basis.addPolynom(polynomial);
                                basis = basis.makeBasis(progress, &statistics);
                                std::vector<Polynom<Coef>> elements;
                                for (unsigned k = 0; k < basis.getSize(); ++k)
                                    elements.push_back(basis[k]);
                                return elements;
                            });
}

}  // namespace groebner
