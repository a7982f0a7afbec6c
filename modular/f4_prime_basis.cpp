/*
 * Computes Gröbner bases modulo primes through callables that share one F4 trace and its counters.
 * The replay path reads the trace and records one when there is none; the fresh path replaces it;
 * the checked path falls back to recording. Forgetting the trace makes the next call record again.
 */
#include "modular/f4_prime_basis.h"

#include "f4/f4.h"

namespace groebner::modular {

F4Primes::F4Primes(Progress& firstRun, unsigned threads) : shared_(std::make_shared<Shared>()) {
    shared_->firstRun = &firstRun;
    shared_->firstThreads = threads;
}

std::vector<f4::ModularPolynomial> F4Primes::Shared::record(const f4::ModularSystem& system) {
    auto trace = std::make_shared<f4::Trace>();
    f4::RunHooks hooks;
    hooks.record = trace.get();
    // The first recording runs alone, before any other prime: it shows its progress.
    if (recordings == 0) {
        hooks.progress = firstRun;
        hooks.threads = firstThreads;
    }
    auto basis = f4::groebnerBasis(system, hooks);
    ++fullRuns;
    ++recordings;
    // The lock is taken only after the F4 run, so other primes can go on reading the old trace
    // meanwhile.
    std::lock_guard<std::mutex> guard(lock);
    this->trace = std::move(trace);
    return basis;
}

std::shared_ptr<const f4::Trace> F4Primes::Shared::current() {
    std::lock_guard<std::mutex> guard(lock);
    // The caller gets its own reference: a replay in progress keeps its trace alive when another
    // thread replaces or drops it.
    return trace;
}

PrimeBasis F4Primes::primeBasis() {
    Shared* shared = shared_.get();
    auto replay = [shared](const f4::ModularSystem& system) {
        const auto trace = shared->current();
        if (!trace)
            return shared->record(system);
        if (auto replayed = f4::replayTrace(*trace, system)) {
            ++shared->replays;
            return std::move(*replayed);
        }
        // A failed replay leaves the shared trace in place: this prime's full run is counted but
        // records nothing.
        ++shared->fullRuns;
        return f4::groebnerBasis(system);
    };
    auto fresh = [shared](const f4::ModularSystem& system) { return shared->record(system); };
    // Every row of the trace again, the vanished ones checked: as good as a
    // full run (see replayEveryRow), at the cost of its linear algebra.
    auto checked = [shared](const f4::ModularSystem& system) {
        if (const auto trace = shared->current()) {
            if (auto replayed = f4::replayEveryRow(*trace, system)) {
                ++shared->checkedReplays;
                return std::move(*replayed);
            }
        }
        return shared->record(system);
    };
    PrimeBasis basis(replay, fresh, checked);
    // The recording count is not reset, so a recording after this runs with default hooks, without
    // the first run's progress and threads.
    basis.forget = [shared] {
        std::lock_guard<std::mutex> guard(shared->lock);
        shared->trace.reset();
    };
    return basis;
}

void F4Primes::report(Statistics& statistics) const {
    statistics.count("primes by trace replay", static_cast<std::int64_t>(shared_->replays));
    statistics.count("primes by full F4 run", static_cast<std::int64_t>(shared_->fullRuns));
    if (shared_->checkedReplays > 0)
        statistics.count("primes by replay of every row",
                         static_cast<std::int64_t>(shared_->checkedReplays));
    // The first recording is left out: three recordings report 2.
    if (shared_->recordings > 1)
        statistics.count("traces recorded afresh",
                         static_cast<std::int64_t>(shared_->recordings - 1));
}

}  // namespace groebner::modular
