#pragma once
// The modular engine's per-prime computation on F4: the first call runs F4
// and records its trace; every later call replays the trace for its prime and
// runs F4 in full only when the replay fails.

#include <atomic>
#include <memory>

#include "algebra/progress.h"
#include "algebra/statistics.h"
#include "f4/trace.h"
#include "modular/prime_runner.h"

namespace groebner::modular {

class F4Primes {
public:
    // The first run, which the runner makes alone on the caller's thread,
    // reports its progress to `firstRun`.
    explicit F4Primes(Progress& firstRun = noProgress());

    // Valid while this object lives; the first call must complete alone.
    PrimeBasis primeBasis();

    void report(Statistics& statistics) const;

private:
    struct Shared {
        Progress* firstRun = nullptr;
        f4::Trace trace;
        bool recorded = false;
        std::atomic<std::size_t> replays{0};
        std::atomic<std::size_t> fullRuns{0};
    };
    std::shared_ptr<Shared> shared_;
};

}  // namespace groebner::modular
