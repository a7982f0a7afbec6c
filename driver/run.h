#pragma once
// The run of the program under one monomial order: read the polynomials,
// compute the reduced Gröbner basis of the ideal they generate, write it.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "algebra/gmpint.h"
#include "algebra/orders.h"
#include "algebra/polynom.h"
#include "algebra/progress.h"
#include "algebra/statistics.h"
#include "driver/interrupt.h"
#include "driver/options.h"
#include "driver/output.h"
#include "solver/plain_form.h"
#include "solver/solver.h"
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

// A run stopped by SIGINT: nothing is written.
struct Interrupted {};

template <class Order>
constexpr solver::OrderKind orderKindOf = std::is_same_v<Order, lexC>     ? solver::OrderKind::lex
                                          : std::is_same_v<Order, grlexC> ? solver::OrderKind::grlex
                                                                          : solver::OrderKind::grevlex;

// The library's options for what the command line asks.
inline solver::Options solverOptions(const Options& options, Progress& progress,
                                     Statistics& statistics) {
    solver::Options asked;
    asked.modulus = options.modulus;
    asked.threads = options.threads;
    asked.probabilistic = options.probabilistic;
    asked.engine =
        options.engine == Engine::buchberger ? solver::Engine::reference : solver::Engine::modular;
    asked.progress = &progress;
    asked.statistics = &statistics;
    asked.cancel = &InterruptWatch::interrupted;
    return asked;
}

// The reduced basis from the library, in the text form's polynomials.
template <class Order>
std::vector<Polynom<GMPint, Order>> libraryBasis(const std::vector<Polynom<GMPint, Order>>& polynomials,
                                                 std::size_t variables, RunContext& context) {
    solver::System system;
    system.variables = variables;
    system.order = {{orderKindOf<Order>, variables}};
    system.polynomials.reserve(polynomials.size());
    for (const auto& polynomial : polynomials)
        system.polynomials.push_back(solver::plainPolynomial(polynomial, variables));
    solver::Result result;
    {
        const InterruptWatch watch;
        result = solver::reducedBasis(
            system, solverOptions(context.options, context.progress, context.statistics));
    }
    if (result.outcome == solver::Outcome::cancelled)
        throw Interrupted{};
    std::vector<Polynom<GMPint, Order>> basis;
    basis.reserve(result.basis.size());
    for (std::size_t k = 0; k < result.basis.size(); ++k)
        basis.push_back(solver::integerPolynomial<Order>(result.basis[k], k, variables, 0));
    return basis;
}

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

    const auto basis = libraryBasis<Order>(polynomials, vars.getSize(), context);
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
