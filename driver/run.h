#pragma once
// The run of the program under one monomial order: read the polynomials,
// compute the reduced Gröbner basis of the ideal they generate, write it.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "algebra/gmpint.h"
#include "algebra/polynom.h"
#include "algebra/progress.h"
#include "algebra/statistics.h"
#include "driver/elimination.h"
#include "driver/engine.h"
#include "driver/option_error.h"
#include "driver/options.h"
#include "driver/output.h"
#include "text/header.h"
#include "text/input_error.h"
#include "text/line_reader.h"
#include "text/utf8.h"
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

// The declared variables that --eliminate names, by index.
inline std::vector<bool> eliminatedVariables(const VarDump& vars, const Options& options) {
    std::vector<bool> eliminated(vars.getSize(), false);
    for (const std::string& name : options.eliminate) {
        unsigned index = 0;
        while (index < vars.getSize() && vars.getVar(index) != name)
            ++index;
        if (index == vars.getSize())
            throw OptionError("--eliminate: '" + name + "' is not a declared variable");
        eliminated[index] = true;
    }
    if (!options.eliminate.empty() &&
        std::find(eliminated.begin(), eliminated.end(), false) == eliminated.end())
        throw OptionError("--eliminate names every variable: at least one must be kept");
    return eliminated;
}

// The polynomial of --saturate, in the declared variables.
template <class Order>
Polynom<GMPint, Order> saturatingFactor(VarDump& vars, const std::string& text) {
    try {
        auto polynomial = vars.strtoPolynom<GMPint, Order>(text);
        if (!vars.newNames().empty()) {
            const VarDump::NewName& name = vars.newNames().front();
            throw TextError(name.column, "`" + shownText(vars.getVar(name.index)) +
                                             "` is not a declared variable");
        }
        return polynomial;
    } catch (const TextError& error) {
        throw OptionTextError("--saturate", InputError(1, error.column(), text, error.what()));
    }
}

// The input stands at the polynomial count. The output is written only once
// the basis is complete, so a failure leaves a previous output file as it was.
template <class Order>
void run(LineReader& input, VarDump& vars, RunContext& context) {
    Statistics& statistics = context.statistics;
    const Options& options = context.options;
    std::vector<bool> eliminated = eliminatedVariables(vars, options);
    std::optional<Polynom<GMPint, Order>> factor;
    if (options.saturate)
        factor = saturatingFactor<Order>(vars, *options.saturate);
    auto polynomials = readPolynomials<Order>(input, vars, context.warn);
    input.close();
    statistics.seconds("reading time", secondsSince(context.readingStarted));

    const auto variables = static_cast<unsigned>(vars.getSize());
    std::vector<Polynom<GMPint, Order>> basis;
    if (options.eliminate.empty() && !factor) {
        basis = computeBasis<Order>(polynomials, variables, options, context.progress, statistics);
    } else {
        eliminated.resize(variables, false);  // names the polynomial lines added are kept
        if (factor) {
            polynomials.push_back(saturatingPolynomial(*factor, variables));
            eliminated.push_back(true);
        }
        basis = eliminationBasis(polynomials, eliminated, options, context.progress, statistics);
    }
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
