#pragma once
// The run of --solve: the solutions of the system instead of its basis, from
// the library, one point a line.

#include "algebra/progress.h"
#include "algebra/statistics.h"
#include "driver/options.h"
#include "solver/solver.h"
#include "text/var_dump.h"

namespace groebner {

// Solves the system (in all the variables of `vars`) and writes its points to
// the output; a system with infinitely many solutions is an InputError. What
// the library went without is added to `shortfall`.
void solveAndWrite(const solver::System& system, const VarDump& vars, const Options& options,
                   Progress& progress, Statistics& statistics,
                   solver::ThreadShortfall& shortfall);

}  // namespace groebner
