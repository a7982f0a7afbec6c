#include "driver/interrupt.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <new>

#include "algebra/worker_thread.h"

namespace groebner {

namespace {

// The process has one disposition per signal: the flag is the program's, not
// the library's.
std::atomic<bool> interruptSeen{false};
struct sigaction previousAction;

extern "C" void onInterrupt(int) { interruptSeen.store(true, std::memory_order_relaxed); }

// How long a computation has, after SIGINT, to stop through the cancellation
// (which it polls about every 10 ms) before the watch ends the program.
constexpr auto grace = std::chrono::milliseconds(200);
// How often the guard looks at the flag, which the signal handler may only set.
constexpr auto pollInterval = std::chrono::milliseconds(10);

}  // namespace

// Waits for the flag while the watch lives; once it is set, gives the
// computation the grace to return, then ends the program. The lock is held
// from the decision to the end, so that the watch's destructor, and with it
// any writing of an output, cannot begin meanwhile.
struct InterruptWatch::Guard {
    std::mutex lock;
    std::condition_variable ended;
    bool watchEnded = false;
    WorkerThread thread;

    void watch() {
        std::unique_lock<std::mutex> hold(lock);
        while (!ended.wait_for(hold, pollInterval, [&] { return watchEnded; }))
            if (interruptSeen.load(std::memory_order_relaxed)) {
                if (ended.wait_for(hold, grace, [&] { return watchEnded; }))
                    return;
                if (isatty(STDERR_FILENO))
                    std::fputs("\n", stderr);  // below a status line that may be shown
                std::fputs("groebner: interrupted; nothing written\n", stderr);
                endByInterrupt();
            }
    }
};

// An ignored SIGINT (a job started in the background by a shell, or under
// nohup) stays ignored.
// Without memory or a thread for the guard, the cancellation alone stops the
// computation.
InterruptWatch::InterruptWatch() : guard_(nullptr) {
    interruptSeen = false;
    sigaction(SIGINT, nullptr, &previousAction);
    if (previousAction.sa_handler == SIG_IGN)
        return;
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    guard_ = new (std::nothrow) Guard;
    if (guard_ != nullptr && !guard_->thread.start([guard = guard_] { guard->watch(); })) {
        delete guard_;
        guard_ = nullptr;
    }
}

InterruptWatch::~InterruptWatch() {
    if (guard_ != nullptr) {
        {
            const std::lock_guard<std::mutex> hold(guard_->lock);
            guard_->watchEnded = true;
        }
        guard_->ended.notify_one();
        guard_->thread.join();
        delete guard_;
    }
    sigaction(SIGINT, &previousAction, nullptr);
}

bool InterruptWatch::interrupted() { return interruptSeen.load(std::memory_order_relaxed); }

void endByInterrupt() {
    signal(SIGINT, SIG_DFL);
    raise(SIGINT);
    std::_Exit(130);
}

}  // namespace groebner
