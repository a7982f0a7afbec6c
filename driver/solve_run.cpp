#include "driver/solve_run.h"

#include <cstdio>

#include "algebra/orders.h"
#include "driver/solver_options.h"
#include "driver/output.h"
#include "solve/solve.h"
#include "text/input_error.h"

namespace groebner {

void solveAndWrite(const std::vector<modular::IntegerPolynomial>& system, const VarDump& vars,
                   const Options& options, Progress& progress, Statistics& statistics) {
    const solve::LexBasis lexBasis = [&](const std::vector<modular::IntegerPolynomial>& input,
                                         unsigned variables) {
        std::vector<std::uint32_t> indices(variables);
        std::iota(indices.begin(), indices.end(), 0U);
        const auto basis = computeBasis<lexC>(fromExactForm<lexC>(input, indices), variables,
                                              options, progress, statistics);
        return toExactForm(basis, std::move(indices)).system.polynomials;
    };
    solve::SolveRequest request;
    request.digits = options.digits;
    request.complex = options.complex;
    const auto variables = static_cast<unsigned>(vars.getSize());
    for (unsigned v = 0; v < variables; ++v)
        request.names.push_back(vars.getVar(v));
    solve::Solutions solutions;
    try {
        solutions = solve::solve(system, variables, lexBasis, request);
    } catch (const solve::InfinitelyManySolutions& error) {
        throw InputError(error.what());
    }
    progress.finish();
    statistics.text("solutions from", solutions.representation);
    statistics.set("solutions written",
                   static_cast<std::int64_t>(solutions.certified.points.size()));
    statistics.set("root precision in bits", solutions.certified.precisionBits);
    writeOutput(options.outputPath, [&](std::FILE* output) {
        for (const auto& point : solutions.certified.points) {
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
