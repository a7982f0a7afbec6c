#pragma once
// The choice of engine for one run: every engine takes the polynomials as read
// and gives the reduced Gröbner basis, primitive and sorted ascending, or over
// Z/p monic with coefficients in 0 .. p-1.

#include <stdexcept>
#include <vector>

#include "algebra/gmpint.h"
#include "algebra/polynom.h"
#include "algebra/progress.h"
#include "algebra/statistics.h"
#include "driver/options.h"
#include "groebner/groebner.h"

namespace groebner {

template <class Order>
std::vector<Polynom<GMPint, Order>> referenceBasis(
    const std::vector<Polynom<GMPint, Order>>& polynomials, Progress& progress,
    Statistics& statistics) {
    Polynombasis<GMPint, Order> basis;
    for (const auto& polynomial : polynomials)
        basis.addPolynom(polynomial);
    basis = basis.makeBasis(progress, &statistics);
    std::vector<Polynom<GMPint, Order>> result;
    result.reserve(basis.getSize());
    for (unsigned position = 0; position < basis.getSize(); ++position)
        result.push_back(basis[position]);
    return result;
}

template <class Order>
std::vector<Polynom<GMPint, Order>> computeBasis(
    const std::vector<Polynom<GMPint, Order>>& polynomials, unsigned /*variables*/,
    const Options& options, Progress& progress, Statistics& statistics) {
    if (options.engine == Engine::f4)
        throw std::runtime_error("the f4 engine is not available yet");
    if (options.modulus)
        throw std::runtime_error("--modulus is not available yet");
    return referenceBasis(polynomials, progress, statistics);
}

}  // namespace groebner
