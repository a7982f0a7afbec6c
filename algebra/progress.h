#pragma once
// Progress: how an engine tells, while it runs, how far it has come. Engines
// call step() often and cheaply; only every so many steps reach report(),
// where a status line may look at the clock. The default reports nothing.
// Every step and milestone also polls the cancellation in force
// (algebra/cancellation.h).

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

// The progress sink that ignores everything, for callers that want none.
inline Progress& noProgress() {
    static Progress silent;
    return silent;
}

}  // namespace groebner
