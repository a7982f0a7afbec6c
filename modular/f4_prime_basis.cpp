#include "modular/f4_prime_basis.h"

#include "f4/f4.h"

namespace groebner::modular {

F4Primes::F4Primes(Progress& firstRun) : shared_(std::make_shared<Shared>()) {
    shared_->firstRun = &firstRun;
}

PrimeBasis F4Primes::primeBasis() {
    Shared* shared = shared_.get();
    return [shared](const f4::ModularSystem& system) {
        if (!shared->recorded) {
            f4::RunHooks hooks;
            hooks.record = &shared->trace;
            hooks.progress = shared->firstRun;
            auto basis = f4::groebnerBasis(system, hooks);
            shared->recorded = true;
            ++shared->fullRuns;
            return basis;
        }
        if (auto replayed = f4::replayTrace(shared->trace, system)) {
            ++shared->replays;
            return std::move(*replayed);
        }
        ++shared->fullRuns;
        return f4::groebnerBasis(system);
    };
}

void F4Primes::report(Statistics& statistics) const {
    statistics.count("primes by trace replay", static_cast<std::int64_t>(shared_->replays));
    statistics.count("primes by full F4 run", static_cast<std::int64_t>(shared_->fullRuns));
}

}  // namespace groebner::modular
