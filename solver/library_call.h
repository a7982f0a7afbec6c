#pragma once
// What every question of the library does around its computation: the
// caller's cancellation watched on a thread of its own, the rerun on one
// thread after running out of memory on several, and the caller's progress
// and statistics or ones of the call's own.

#include <functional>

#include "algebra/progress.h"
#include "algebra/statistics.h"
#include "modular/modular_engine.h"
#include "solver/solver.h"

namespace groebner::solver {

// Runs compute(options) with the caller's cancellation watched; false when it
// was cancelled. What it went without is set in `shortfall` (and counted in
// the statistics): threads that could not be started, and a computation on
// several threads that ran out of memory in an allocation of its own, which
// is repeated on the calling thread alone, needing the least memory: its
// result is the same for every thread count, and its statistics start again
// from the caller's.
bool cancellable(const Options& options, const std::function<void(const Options&)>& compute,
                 ThreadShortfall& shortfall);

// The shortfall of a question made of others: while one is in force on this
// thread, each question asked (through cancellable or collectShortfall)
// adds its own to it, a later one's replacing an earlier one's, as their
// statistics do.
class ShortfallScope {
public:
    explicit ShortfallScope(ThreadShortfall& collected);
    ~ShortfallScope();
    ShortfallScope(const ShortfallScope&) = delete;
    ShortfallScope& operator=(const ShortfallScope&) = delete;

private:
    ThreadShortfall* previous_;
};

// Adds `shortfall` to that of the question in force on this thread, if any.
void addToAsker(const ThreadShortfall& shortfall);

// The answer of ask(), a question made of others, with the shortfall of
// the questions it asked.
template <class Ask>
auto collectShortfall(Ask&& ask) {
    ThreadShortfall collected;
    decltype(ask()) answer;
    {
        const ShortfallScope scope(collected);
        answer = ask();
    }
    answer.shortfall = collected;
    addToAsker(collected);
    return answer;
}

// The engines' progress and statistics: the caller's, or ones of the call's
// own (a shared one would be written from two computations).
struct Reports {
    explicit Reports(const Options& options)
        : progress(options.progress != nullptr ? *options.progress : silent),
          statistics(options.statistics != nullptr ? *options.statistics : unused) {}
    Progress silent;
    Statistics unused;
    Progress& progress;
    Statistics& statistics;
};

// The modular engine's run of the options (threads, probabilistic, seed),
// reporting to `progress` and `statistics`; the seed is drawn from the
// system's entropy when the options give none. No farm: the caller gives
// one where its computation runs on it.
modular::ModularRun modularRun(const Options& options, Progress& progress,
                               Statistics& statistics);

}  // namespace groebner::solver
