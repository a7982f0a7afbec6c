#pragma once
// The run of the program under one monomial order: read the polynomials,
// compute the reduced Gröbner basis of the ideal they generate, write it.

#include <string>

#include "algebra/gmpint.h"
#include "algebra/progress.h"
#include "algebra/statistics.h"
#include "driver/engine.h"
#include "driver/options.h"
#include "driver/replace_file.h"
#include "text/header.h"
#include "text/line_reader.h"
#include "text/var_dump.h"
#include "text/warning.h"

namespace groebner {

// The input stands at the polynomial count. The output file is replaced only
// once the basis is complete, so a failure leaves its previous content.
template <class Order>
void run(LineReader& input, VarDump& vars, const Options& options, const WarningSink& warn) {
    const auto polynomials = readPolynomials<Order>(input, vars, warn);
    input.close();
    Statistics statistics;
    const auto basis = computeBasis<Order>(polynomials, static_cast<unsigned>(vars.getSize()),
                                           options, noProgress(), statistics);
    replaceFile(options.outputPath, [&](std::FILE* output) { vars.fprintBasis(output, basis); });
}

}  // namespace groebner
