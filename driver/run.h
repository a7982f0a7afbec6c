#pragma once
// The run of the program under one monomial order: read the polynomials,
// compute the reduced Gröbner basis of the ideal they generate, write it.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "algebra/gmpint.h"
#include "algebra/polynom.h"
#include "algebra/progress.h"
#include "algebra/statistics.h"
#include "solver/engine.h"
#include "driver/options.h"
#include "driver/output.h"
#include "text/header.h"
#include "text/line_reader.h"
#include "text/var_dump.h"
#include "text/warning.h"

namespace groebner {

// What a run needs besides its input: the options, where the reader's warnings
// go, where the engine reports its progress and the run its figures.
struct RunContext {
    const Options& options;
    const WarningSink& warn;
    Progress& progress;
    Statistics& statistics;
    std::chrono::steady_clock::time_point readingStarted;
};

// The bits of the largest coefficient in the basis, by absolute value.
template <class Order>
std::int64_t largestCoefficientBits(const std::vector<Polynom<GMPint, Order>>& basis) {
    std::size_t bits = 0;
    for (const auto& polynomial : basis)
        for (const auto& term : polynomial.getTerms())
            bits = std::max(bits, term.second.bits());
    return static_cast<std::int64_t>(bits);
}

// The input stands at the polynomial count. The output is written only once
// the basis is complete, so a failure leaves a previous output file as it was.
template <class Order>
void run(LineReader& input, VarDump& vars, RunContext& context) {
    Statistics& statistics = context.statistics;
    const auto polynomials = readPolynomials<Order>(input, vars, context.warn);
    input.close();
    statistics.seconds("reading time", secondsSince(context.readingStarted));

    const auto basis = computeBasis<Order>(polynomials, static_cast<unsigned>(vars.getSize()),
                                           context.options, context.progress, statistics);
    context.progress.finish();

    // Once the output is replaced nothing may fail, for want of memory either:
    // the entries exist before, so that setting the time after allocates nothing.
    statistics.seconds("writing time", 0);
    statistics.set("largest coefficient in bits", largestCoefficientBits(basis));
    const auto writingStarted = std::chrono::steady_clock::now();
    writeOutput(context.options.outputPath,
                [&](std::FILE* output) { vars.fprintBasis(output, basis); });
    statistics.seconds("writing time", secondsSince(writingStarted));
}

}  // namespace groebner
