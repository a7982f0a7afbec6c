#pragma once
// The run of --solve: the solutions of the system instead of its basis, from
// lex bases that the chosen engine computes (and the modular engine proves),
// one point a line.

#include <numeric>
#include <vector>

#include "algebra/gmpint.h"
#include "algebra/polynom.h"
#include "algebra/progress.h"
#include "algebra/statistics.h"
#include "solver/exact_form.h"
#include "driver/options.h"
#include "modular/integer_polynomial.h"
#include "text/var_dump.h"

namespace groebner {

// The polynomials in the exact form, every one of `variables` variables in
// its place.
template <class Order>
std::vector<modular::IntegerPolynomial> inAllVariables(
    const std::vector<Polynom<GMPint, Order>>& polynomials, std::size_t variables) {
    std::vector<std::uint32_t> all(variables);
    std::iota(all.begin(), all.end(), 0U);
    return toExactForm(polynomials, std::move(all)).system.polynomials;
}

// Solves the system (in all the variables of `vars`) and writes its points to
// the output; a system with infinitely many solutions is an InputError.
void solveAndWrite(const std::vector<modular::IntegerPolynomial>& system, const VarDump& vars,
                   const Options& options, Progress& progress, Statistics& statistics);

}  // namespace groebner
