#pragma once
// The reference engine's reduced Gröbner basis of a list of polynomials, over
// their coefficients: the integers, or Z/p for the prime in force. Monomials
// alone need only their minimal elements; an inhomogeneous input under an
// order that is not graded is completed homogenized.

#include <vector>

#include "algebra/polynom.h"
#include "algebra/progress.h"
#include "algebra/statistics.h"
#include "groebner/basis.h"
#include "groebner/completion.h"
#include "groebner/homogenized_completion.h"
#include "groebner/monomial_basis.h"

namespace groebner {

// Primitive, or monic over Z/p, and sorted ascending.
template <class Coef>
std::vector<Polynom<Coef>> referenceBasis(const std::vector<Polynom<Coef>>& polynomials,
                                          Progress& progress, Statistics& statistics) {
    if (monomialsAlone(polynomials))
        return minimalMonomialBasis(polynomials, statistics);
    if (completesHomogenized(polynomials))
        return homogenizedBasis(polynomials, progress, statistics);
    Polynombasis<Coef> basis;
    for (const auto& polynomial : polynomials)
        basis.addPolynom(polynomial);
    basis = basis.makeBasis(progress, &statistics);
    return basis.elements();
}

}  // namespace groebner
