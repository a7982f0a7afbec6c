#pragma once
// A polynomial in one variable between the engines' form and a list of
// coefficients, degree 0 first: for the operations that take an eliminant
// apart (squarefree parts, factors).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "algebra/gmpint.h"
#include "algebra/polynom.h"
#include "solver/solver.h"

namespace groebner::solver {

using Coefficients = std::vector<GMPint>;

// The coefficients of a polynomial in variable 0 alone.
inline Coefficients coefficientsOf(const Polynom<GMPint>& f) {
    Coefficients coefficients;
    for (const auto& [monomial, coefficient] : f.getTerms()) {
        const auto& exponents = monomial.getExponents();
        const std::size_t degree = exponents.empty() ? 0 : exponents.begin()->second;
        coefficients.resize(std::max(coefficients.size(), degree + 1));
        coefficients[degree] = coefficient;
    }
    return coefficients;
}

// The plain polynomial in variable v of the coefficients.
inline Polynomial polynomialIn(std::uint32_t v, const Coefficients& coefficients) {
    Polynomial polynomial;
    for (std::size_t k = coefficients.size(); k-- > 0;) {
        if (coefficients[k] == 0L)
            continue;
        Term term;
        if (k > 0)
            term.powers.push_back({v, static_cast<std::uint32_t>(k)});
        appendDecimal(term.coefficient, coefficients[k]);
        polynomial.push_back(std::move(term));
    }
    return polynomial;
}

}  // namespace groebner::solver
