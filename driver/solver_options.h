/*
 * Copies the command line's settings field by field but stores the addresses of progress and
 * statistics, so both objects must outlive the use of the returned options.
 */
#pragma once
// The command line's options as the library layer takes them.

#include "algebra/progress.h"
#include "algebra/statistics.h"
#include "driver/interrupt.h"
#include "driver/options.h"
#include "solver/solver.h"

namespace groebner {

inline solver::Options solverOptions(const Options& options, Progress& progress,
                                     Statistics& statistics) {
    solver::Options asked;
    asked.modulus = options.modulus;
    asked.threads = options.threads;
    asked.probabilistic = options.probabilistic;
    asked.seed = options.seed;
    // Anything but buchberger selects the modular engine, a newly added Engine value included.
    asked.engine =
        options.engine == Engine::buchberger ? solver::Engine::reference : solver::Engine::modular;
    asked.progress = &progress;
    asked.statistics = &statistics;
    asked.cancel = &InterruptWatch::interrupted;
    asked.farm = options.farm;
    return asked;
}

}  // namespace groebner
