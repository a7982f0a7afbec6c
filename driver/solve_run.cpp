/*
 * Runs the solver once and prints its answer in one of two shapes. The options and variable names
 * become a request, the solve runs under an interrupt watch, and two solver exceptions come out as
 * InputError with the same text. Output starts only after the solve has returned uncancelled, so a
 * failed or interrupted solve writes no partial result.
 */
#include "driver/solve_run.h"

#include <cstdio>

#include "driver/interrupt.h"
#include "driver/library_system.h"
#include "driver/output.h"
#include "driver/solver_options.h"
#include "text/input_error.h"

namespace groebner {

namespace {

void writeIntegers(std::FILE* output, const std::vector<std::string>& integers) {
    for (const std::string& c : integers) {
        std::fputc(' ', output);
        std::fputs(c.c_str(), output);
    }
}

// The representation as lines of words and integers: "rur", the variables,
// the form's coefficients, q's coefficients from degree 0 up, then per
// variable its name, d and n's coefficients from degree 0 up, so that
// x = n(t) / (d q'(t)) at every root t of q.
void writeRepresentation(std::FILE* output, const solver::RationalUnivariateRepresentation& rur,
                         const std::vector<std::string>& names) {
    // Each section opens with a newline instead of closing with one, so the final fputc is what
    // ends the last line.
    std::fputs("rur\nvariables", output);
    for (const std::string& name : names)
        std::fprintf(output, " %s", name.c_str());
    std::fputs("\nform", output);
    for (const long c : rur.form)
        std::fprintf(output, " %ld", c);
    std::fputs("\nq", output);
    writeIntegers(output, rur.eliminant);
    // Both vectors of rur are indexed by a name's position, so they need an entry for each name.
    // Name x, denominator 3 and numerators {1, 2} give "x 3 1 2", that is x = (1 + 2t) / (3
    // q'(t)).
    for (std::size_t v = 0; v < names.size(); ++v) {
        std::fprintf(output, "\n%s %s", names[v].c_str(), rur.denominators[v].c_str());
        writeIntegers(output, rur.numerators[v]);
    }
    std::fputc('\n', output);
}

}  // namespace

void solveAndWrite(const solver::System& system, const VarDump& vars, const Options& options,
                   Progress& progress, Statistics& statistics,
                   solver::ThreadShortfall& shortfall) {
    solver::SolveOptions request;
    request.digits = options.digits;
    request.complex = options.complex;
    request.representationOnly = options.format == OutputFormat::rur;
    for (unsigned v = 0; v < vars.getSize(); ++v)
        request.names.push_back(vars.getVar(v));
    solver::Solutions solutions;
    try {
        // The watch ends with the try block, so it no longer covers the writing below.
        const InterruptWatch watch;
        solutions = solver::solve(system, request, solverOptions(options, progress, statistics));
    } catch (const solver::InfinitelyManySolutions& error) {
        throw InputError(error.what());
    } catch (const solver::NoRepresentation& error) {
        throw InputError(error.what());
    }
    // Taken over before the cancellation check, so that an interrupted run still passes on its
    // shortfall.
    shortfall.update(solutions.shortfall);
    if (solutions.cancelled)
        throw Interrupted{};
    if (solutions.rational) {
        writeOutput(options.outputPath, [&](std::FILE* output) {
            writeRepresentation(output, *solutions.rational, request.names);
        });
        return;
    }
    writeOutput(options.outputPath, [&](std::FILE* output) {
        for (const auto& point : solutions.points) {
            for (std::size_t k = 0; k < point.size(); ++k) {
                if (k > 0)
                    std::fputc(' ', output);
                std::fputs(point[k].c_str(), output);
            }
            std::fputc('\n', output);
        }
    });
}

}  // namespace groebner
