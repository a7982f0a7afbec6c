#pragma once
// The command line's options as the library layer takes them, and the route
// under them for the questions and the solutions, which compute their bases
// through the engines' route with these options.

#include <vector>

#include "algebra/gmpint.h"
#include "algebra/polynom.h"
#include "algebra/progress.h"
#include "algebra/statistics.h"
#include "driver/interrupt.h"
#include "driver/options.h"
#include "solver/engine.h"
#include "solver/solver.h"

namespace groebner {

inline solver::Options solverOptions(const Options& options, Progress& progress,
                                     Statistics& statistics) {
    solver::Options asked;
    asked.modulus = options.modulus;
    asked.threads = options.threads;
    asked.probabilistic = options.probabilistic;
    asked.seed = options.seed;
    asked.engine =
        options.engine == Engine::buchberger ? solver::Engine::reference : solver::Engine::modular;
    asked.progress = &progress;
    asked.statistics = &statistics;
    asked.cancel = &InterruptWatch::interrupted;
    return asked;
}

template <class Order>
std::vector<Polynom<GMPint, Order>> computeBasis(
    const std::vector<Polynom<GMPint, Order>>& polynomials, unsigned variables,
    const Options& options, Progress& progress, Statistics& statistics) {
    return computeBasis<Order>(polynomials, variables,
                               solverOptions(options, progress, statistics), progress,
                               statistics);
}

}  // namespace groebner
