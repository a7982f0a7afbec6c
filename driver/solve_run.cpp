/*
 * Hands the system to the library's solver while SIGINT is watched and turns an infinite solution
 * set or a cancelled solve into an exception. The output is written only after both cases are
 * ruled out, so neither leaves partial results.
 */
#include "driver/solve_run.h"

#include <cstdio>

#include "driver/interrupt.h"
#include "driver/library_system.h"
#include "driver/output.h"
#include "driver/solver_options.h"
#include "text/input_error.h"

namespace groebner {

void solveAndWrite(const solver::System& system, const VarDump& vars, const Options& options,
                   Progress& progress, Statistics& statistics) {
    solver::SolveOptions request;
    request.digits = options.digits;
    request.complex = options.complex;
    // Names are added in index order, so that name v belongs to variable v of the system.
    for (unsigned v = 0; v < vars.getSize(); ++v)
        request.names.push_back(vars.getVar(v));
    solver::Solutions solutions;
    try {
        // The watch ends with this block, also when solve throws, and so does not cover the
        // writing.
        const InterruptWatch watch;
        solutions = solver::solve(system, request, solverOptions(options, progress, statistics));
    } catch (const solver::InfinitelyManySolutions& error) {
        throw InputError(error.what());
    }
    if (solutions.cancelled)
        throw Interrupted{};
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
