#pragma once
// Cancellation: a request to stop a computation. The caller raises it, from
// any thread; the engines poll it in their long loops and, once it is raised,
// throw Cancelled, which unwinds the computation. A thread sees the
// cancellation that a CancellationScope put in force on it; the engines' worker
// threads take over the one of the thread that starts them, so that two
// computations in one process stop independently.

#include <atomic>
#include <stdexcept>

namespace groebner {

class Cancelled : public std::runtime_error {
public:
    Cancelled() : std::runtime_error("the computation was cancelled") {}
};

// A cancellation may have a parent: it is then requested as soon as the
// parent is, so that a part of a computation can be stopped on its own and
// still stops with the whole.
class Cancellation {
public:
    Cancellation() = default;
    explicit Cancellation(const Cancellation* parent) : parent_(parent) {}

    void request() { requested_.store(true, std::memory_order_relaxed); }
    bool requested() const {
        return requested_.load(std::memory_order_relaxed) ||
               (parent_ != nullptr && parent_->requested());
    }

private:
    std::atomic<bool> requested_{false};
    const Cancellation* parent_ = nullptr;
};

// The cancellation in force on this thread; null when none is.
const Cancellation* currentCancellation();

// Puts a cancellation (or none) in force on this thread for its lifetime.
class CancellationScope {
public:
    explicit CancellationScope(const Cancellation* cancellation);
    ~CancellationScope();
    CancellationScope(const CancellationScope&) = delete;
    CancellationScope& operator=(const CancellationScope&) = delete;

private:
    const Cancellation* previous_;
};

// Throws Cancelled when the cancellation in force has been requested. Cheap:
// a thread-local pointer and a relaxed load.
inline void checkCancelled() {
    if (const Cancellation* cancellation = currentCancellation();
        cancellation != nullptr && cancellation->requested())
        throw Cancelled();
}

}  // namespace groebner
