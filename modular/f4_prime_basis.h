#pragma once
// The modular engine's per-prime computation on F4: the first call runs F4
// and records its trace; every later call replays the trace for its prime and
// runs F4 in full only when the replay fails. A fresh computation runs F4 in
// full and records a new trace, which the calls after it replay: a trace
// recorded at an unlucky prime, whose replays all agree on a wrong basis, is
// so replaced. A checked computation replays every row of the trace, those
// that vanished included (f4::replayEveryRow), and records afresh only when
// that replay fails.
//
// The thread budget: the first run is alone (the runner starts its pool
// after it), so its linear algebra takes all the threads; every later call
// runs beside the pool's other primes, which already fill the threads, and
// takes one.

#include <atomic>
#include <memory>
#include <mutex>

#include "algebra/progress.h"
#include "algebra/statistics.h"
#include "f4/trace.h"
#include "modular/prime_runner.h"

namespace groebner::modular {

class F4Primes {
public:
    // The first F4 run reports to `firstRun` and its linear algebra runs on
    // `threads` threads.
    explicit F4Primes(Progress& firstRun = noProgress(), unsigned threads = 1);

    // Valid while this object lives; the first call must complete alone.
    PrimeBasis primeBasis();

    void report(Statistics& statistics) const;

private:
    struct Shared {
        Progress* firstRun = nullptr;
        unsigned firstThreads = 1;
        std::mutex lock;
        std::shared_ptr<const f4::Trace> trace;  // replaced whole, under lock
        std::atomic<std::size_t> replays{0};
        std::atomic<std::size_t> fullRuns{0};
        std::atomic<std::size_t> recordings{0};
        std::atomic<std::size_t> checkedReplays{0};

        std::vector<f4::ModularPolynomial> record(const f4::ModularSystem& system);
        std::shared_ptr<const f4::Trace> current();
    };
    std::shared_ptr<Shared> shared_;
};

}  // namespace groebner::modular
