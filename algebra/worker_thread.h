#pragma once
// WorkerThread: a thread of the program, started with a modest stack (a
// std::thread takes the process default, often 8 MiB of address space each)
// and allowed to fail to start (EAGAIN, ENOMEM) without an exception, so that
// the caller goes on with the threads it has. Every thread the program starts
// is one. A worker takes over the cancellation and the thread shortage in
// force on the thread that starts it, frees FLINT's caches of its own when it
// ends, and lets no exception escape: the first one is kept for join().

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace groebner {

class WorkerThread {
public:
    WorkerThread();
    ~WorkerThread();  // joins a started thread
    WorkerThread(WorkerThread&&) noexcept;
    WorkerThread& operator=(WorkerThread&&) noexcept;

    // Runs `body` on a new thread; false when the system has no thread or no
    // memory for it (EAGAIN, ENOMEM: nothing runs then).
    bool start(std::function<void()> body);
    bool started() const { return state_ != nullptr; }
    // Waits for the end of a started thread; the exception that ended its
    // body, if one did (null otherwise, and for a thread never started).
    std::exception_ptr join();
    // The stack of every worker, in bytes.
    static std::size_t stackBytes();

private:
    struct State;
    static void* run(void* state);  // the new thread's start
    std::unique_ptr<State> state_;
};

// Threads that a computation asked for and could not start: of the pool that
// fell shortest, the threads asked and those started.
// Thread-safe; the pools of a computation record here through the one in
// force (ThreadShortageScope), which the workers they start take over.
class ThreadShortage {
public:
    struct Shortfall {
        unsigned asked = 0;
        unsigned started = 0;
    };

    void record(unsigned asked, unsigned started);
    // asked == 0 when every thread started.
    Shortfall worst() const;

private:
    mutable std::mutex lock_;
    Shortfall worst_;
};

// The shortage in force on this thread; null when none is.
ThreadShortage* currentThreadShortage();

class ThreadShortageScope {
public:
    explicit ThreadShortageScope(ThreadShortage* shortage);
    ~ThreadShortageScope();
    ThreadShortageScope(const ThreadShortageScope&) = delete;
    ThreadShortageScope& operator=(const ThreadShortageScope&) = delete;

private:
    ThreadShortage* previous_;
};

// Under a limit on the address space (RLIMIT_AS), what of it the process has
// not mapped yet; none without a limit.
std::optional<std::uint64_t> addressSpaceLeft();

// A pool: up to `count` workers, the k-th running a copy of body with k, k
// from 0 (what the body refers to must outlive the workers). Starting
// stops at the first worker that cannot start (a thread, or the memory for
// one, refused), and the shortfall goes to the shortage in force; the caller
// goes on with those that did, none at worst.
std::vector<WorkerThread> startWorkers(unsigned count, const std::function<void(unsigned)>& body);

}  // namespace groebner
