#pragma once
// Progress: how an engine tells, while it runs, how far it has come. Engines
// call step() often and cheaply; only every so many steps reach report(),
// where a status line may look at the clock. The default reports nothing.
// Every step and milestone also polls the cancellation in force
// (algebra/cancellation.h).

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "algebra/cancellation.h"

namespace groebner {

// A snapshot of the work; an engine fills in what applies to it.
struct WorkState {
    std::size_t basisSize = 0;
    std::size_t pairsDone = 0;
    std::size_t pairsPending = 0;
    std::uint32_t degree = 0;           // of the pairs being reduced
    std::size_t primesDone = 0;         // modular engine only
    std::size_t unreconstructed = 0;    // coefficients not yet lifted to Q
    const char* phase = "";             // a short word: "completion", "proof", ...
    // The phase's own count, where it has one: unitsDone of unitsTotal `units`
    // ("S-pairs", "standard monomials").
    const char* units = "";
    std::size_t unitsDone = 0;
    std::size_t unitsTotal = 0;
};

class Progress {
public:
    virtual ~Progress() = default;

    // Cheap enough for an inner loop: a counter, a mask and a thread-local load.
    void step(const WorkState& state) {
        checkCancelled();
        if ((++steps_ & (stride - 1)) == 0)
            report(state);
    }
    // At a milestone (a new basis element, a prime finished): always reported.
    // Unlike step(), it may be called from several threads at once (see
    // UnitCounter); report() then runs on each of them.
    void milestone(const WorkState& state) {
        checkCancelled();
        report(state);
    }
    // The work is over: a display of it takes itself away. Called by the
    // driver, before it writes the result.
    virtual void finish() {}

protected:
    virtual void report(const WorkState&) {}

private:
    static constexpr std::uint64_t stride = 256;
    std::uint64_t steps_ = 0;
};

// The units of one phase, done by several threads at once: each advance()
// reports the state with one more unit done. For units that each cost far
// more than a look at the clock (a reduction to zero, a matrix product).
class UnitCounter {
public:
    UnitCounter(Progress& progress, const WorkState& state, const char* units,
                std::size_t total)
        : progress_(progress), state_(state) {
        state_.units = units;
        state_.unitsTotal = total;
        state_.unitsDone = 0;
        progress_.milestone(state_);
    }

    // One more unit done; from any thread.
    void advance() {
        WorkState state = state_;
        state.unitsDone = done_.fetch_add(1, std::memory_order_relaxed) + 1;
        progress_.milestone(state);
    }

private:
    Progress& progress_;
    WorkState state_;
    std::atomic<std::size_t> done_{0};
};

// The progress sink that ignores everything, for callers that want none.
inline Progress& noProgress() {
    static Progress silent;
    return silent;
}

}  // namespace groebner
