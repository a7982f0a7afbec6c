#pragma once
// Certified decimal values of the solutions of a univariate representation:
// the roots of the squarefree part of the eliminant isolated in ball
// arithmetic (Arb), the coordinates evaluated on them and refined until each
// rounds to the requested digits with certainty. What balls cannot decide
// (is a coordinate exactly 0, or exactly halfway between two decimals?) is
// decided by exact polynomial arithmetic.

#include <string>
#include <vector>

#include "solve/representation.h"

namespace groebner::solve {

struct CertifiedSolutions {
    // One point a line, its coordinates as decimal text: "1.5", "-2.25e-3",
    // "0", with --complex also "1.5-2.25i". Sorted ascending (real part, then
    // imaginary part, coordinate by coordinate).
    std::vector<std::vector<std::string>> points;
    std::size_t distinctRoots = 0;  // of the eliminant, real and complex
    long precisionBits = 0;         // of the last refinement
};

// The polynomial without repeated factors, primitive, positive leading
// coefficient.
Univariate squarefreePart(const Univariate& polynomial);

// The real solutions (all complex ones with `complex`), every printed digit
// certain: each coordinate is the exact value rounded to `digits` significant
// digits, halves away from zero.
CertifiedSolutions certifiedSolutions(const UnivariateRepresentation& representation,
                                      unsigned digits, bool complex);

}  // namespace groebner::solve
