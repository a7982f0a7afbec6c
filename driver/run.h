#pragma once
// The run of the program under one monomial order: read the polynomials,
// compute the reduced Gröbner basis of the ideal they generate, write it.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "algebra/flat_basis.h"
#include "algebra/gmpint.h"
#include "algebra/polynom.h"
#include "algebra/progress.h"
#include "algebra/statistics.h"
#include "driver/elimination.h"
#include "driver/ideal_operations.h"
#include "driver/interrupt.h"
#include "driver/option_error.h"
#include "driver/library_system.h"
#include "driver/options.h"
#include "driver/output.h"
#include "driver/questions.h"
#include "driver/solve_run.h"
#include "driver/solver_options.h"
#include "solver/plain_form.h"
#include "solver/solver.h"
#include "text/excerpt.h"
#include "text/header.h"
#include "text/input_error.h"
#include "text/line_reader.h"
#include "text/output_format.h"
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
    // What went to OUTPUT, once written: "4 polynomials", "the invariants".
    std::string written = {};
    int exitStatus = 0;  // of a question (--verify); 0 otherwise
    // The threads the library's computations went without, for the warnings.
    solver::ThreadShortfall shortfall = {};
};

// The library's elimination of the variables from a plain system, SIGINT
// watched.
inline std::vector<solver::Polynomial> libraryElimination(const solver::System& system,
                                                          const std::vector<std::size_t>& variables,
                                                          RunContext& context) {
    solver::Result result;
    {
        const InterruptWatch watch;
        result = solver::eliminate(
            system, variables,
            solverOptions(context.options, context.progress, context.statistics));
    }
    context.shortfall.update(result.shortfall);
    if (result.outcome == solver::Outcome::cancelled)
        throw Interrupted{};
    return std::move(result.basis);
}

// The reduced basis from the library, flat, as the writer takes it.
inline FlatBasis libraryBasis(const std::vector<Polynom<GMPint>>& polynomials,
                              const MonomialOrder& order, std::size_t variables,
                              RunContext& context) {
    std::optional<FlatBasis> basis;
    {
        const InterruptWatch watch;
        basis = solver::reducedFlatBasis(
            librarySystem(polynomials, order, variables),
            solverOptions(context.options, context.progress, context.statistics),
            context.shortfall);
    }
    if (!basis)
        throw Interrupted{};
    return std::move(*basis);
}

// The bits of the largest coefficient in the basis, by absolute value.
inline std::int64_t largestCoefficientBits(const FlatBasis& basis) {
    std::size_t bits = 0;
    for (std::size_t term = 0; term < basis.termCount(); ++term)
        bits = std::max(bits, basis.coefficient(term).bits());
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
inline Polynom<GMPint> saturatingFactor(VarDump& vars, const std::string& text,
                                        const MonomLess& order, Syntax syntax) {
    try {
        auto polynomial = readPolynomialLine<GMPint>(text, vars, order, syntax);
        if (!vars.newNames().empty()) {
            const VarDump::NewName& name = vars.newNames().front();
            throw TextError(name.column, "`" + quotedPiece(vars.getVar(name.index)) +
                                             "` is not a declared variable");
        }
        return polynomial;
    } catch (const TextError& error) {
        throw OptionTextError("--saturate", InputError(1, error.column(), text, error.what()));
    }
}

// Takes a value whose freeing can wait for the end of the process: a large
// basis freed node by node costs a few per cent of a run, and the process
// ends once the basis is written. The value taken before is freed now, so
// that a process that runs several times holds only the last.
template <class T>
void keepUntilExit(T value) {
    static T* kept = nullptr;
    delete kept;
    kept = nullptr;
    try {
        kept = new T(std::move(value));
    } catch (const std::bad_alloc&) {
        // Without memory for the holder the value is freed here after all.
    }
}

// The reduced basis of the ideal that --eliminate and --saturate make of the
// polynomials' ideal (in `variables` variables; the eliminated ones by index,
// names the polynomial lines added kept): saturated by `factor` when there
// is one, then eliminated. In the run's numbering, free of the eliminated
// variables.
inline std::vector<Polynom<GMPint>> eliminatedIdealBasis(
    const std::vector<Polynom<GMPint>>& polynomials, const MonomialOrder& order,
    std::vector<bool> eliminated, const std::optional<Polynom<GMPint>>& factor,
    unsigned variables, RunContext& context) {
    eliminated.resize(variables, false);
    return eliminationBasis(polynomials, order, std::move(eliminated), factor,
                            [&](const solver::System& system,
                                const std::vector<std::size_t>& named) {
                                return libraryElimination(system, named, context);
                            });
}

// The names of the variables that --eliminate keeps, in sequence.
inline VarDump keptNames(const VarDump& vars, const std::vector<bool>& eliminated) {
    VarDump kept;
    for (unsigned v = 0; v < vars.getSize(); ++v)
        if (!eliminated[v])
            kept.addVar(vars.getVar(v));
    return kept;
}

// The question or the solutions, about the ideal of the polynomials, or with
// --eliminate and --saturate about the ideal they make of it, in the
// variables kept.
inline void answerAbout(std::vector<Polynom<GMPint>> polynomials, const MonomialOrder& order,
                        std::vector<bool> eliminated, const std::optional<Polynom<GMPint>>& factor,
                        VarDump& vars, RunContext& context) {
    const Options& options = context.options;
    const auto variables = static_cast<unsigned>(vars.getSize());
    eliminated.resize(variables, false);  // names the polynomial lines added are kept
    if (!options.eliminate.empty() || factor) {
        // Its figures apart from those of the question's own computation.
        Statistics figures;
        RunContext computing{options, context.warn, context.progress, figures,
                             context.readingStarted};
        polynomials = eliminatedIdealBasis(polynomials, order, eliminated, factor, variables,
                                           computing);
        context.shortfall.update(computing.shortfall);
        context.statistics.addUnderHeading(options.eliminate.empty()
                                               ? "basis of the saturated ideal"
                                               : "basis of the eliminated ideal",
                                           figures);
    }
    if (!options.solve) {
        context.exitStatus = answerQuestion(polynomials, order, vars, eliminated, options,
                                            context.progress, context.statistics,
                                            context.shortfall, context.written);
        return;
    }
    solveAndWrite(keptSystem(polynomials, order, eliminated), keptNames(vars, eliminated), options,
                  context.progress, context.statistics, context.shortfall);
    for (const auto& [name, value] : context.statistics.entries())
        if (const auto* count = std::get_if<std::int64_t>(&value);
            count != nullptr && name == "solutions written")
            context.written = countOf(static_cast<int>(*count), "solution");
}

// The input stands at the polynomial count. The output is written only once
// the basis is complete, so a failure leaves a previous output file as it was.
inline void run(LineReader& input, VarDump& vars, RunContext& context,
                const MonomialOrder& order) {
    Statistics& statistics = context.statistics;
    const Options& options = context.options;
    const MonomLess less(order);
    std::vector<bool> eliminated = eliminatedVariables(vars, options);
    std::optional<Polynom<GMPint>> factor;
    if (options.saturate)
        factor = saturatingFactor(vars, *options.saturate, less, syntaxOf(options));
    auto polynomials = readPolynomials(input, vars, less, context.warn, syntaxOf(options));
    input.close();
    requireWritableNames(context.options.format, vars);  // before the work it would waste
    const OrderNames orderNamed = orderNames(order, vars.getSize());
    requireWritableOrder(context.options.format, orderNamed);
    statistics.seconds("reading time", secondsSince(context.readingStarted));
    // --intersect, --quotient and --radical put their ideal's reduced basis
    // in place of the input; the rest of the run is about that ideal.
    const bool operated = asksAnIdeal(options);
    if (operated)
        polynomials =
            operatedIdealBasis(polynomials, order, vars, options, context.progress, statistics,
                               context.shortfall);
    if (asksAQuestion(options) || options.solve) {
        answerAbout(std::move(polynomials), order, std::move(eliminated), factor, vars, context);
        return;
    }

    const auto variables = static_cast<unsigned>(vars.getSize());
    FlatBasis basis;
    if (options.eliminate.empty() && !factor)
        basis = operated ? flatBasisOf(polynomials, variables)
                         : libraryBasis(polynomials, order, variables, context);
    else
        basis = flatBasisOf(eliminatedIdealBasis(polynomials, order, std::move(eliminated),
                                                 factor, variables, context),
                            variables);
    polynomials = {};
    context.progress.finish();
    statistics.set("basis size", static_cast<std::int64_t>(basis.size()));
    statistics.set("terms in the basis", static_cast<std::int64_t>(basis.termCount()));

    // Once the output is replaced nothing may fail, for want of memory either:
    // the entries exist before, so that setting the time after allocates nothing.
    statistics.seconds("writing time", 0);
    statistics.set("largest coefficient in bits", largestCoefficientBits(basis));
    const auto writingStarted = std::chrono::steady_clock::now();
    const OutputRing ring{orderNamed, context.options.modulus.value_or(0),
                          context.options.verbose ? &statistics : nullptr};
    writeOutput(context.options.outputPath, [&](std::FILE* output) {
        writeBasis(output, context.options.format, vars, basis, ring);
    });
    statistics.seconds("writing time", secondsSince(writingStarted));
    context.written = countOf(static_cast<int>(basis.size()), "polynomial");
    keepUntilExit(std::move(basis));
}

}  // namespace groebner
