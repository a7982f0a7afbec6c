#include "driver/interrupt.h"

#include <signal.h>

#include <atomic>
#include <cstdlib>

namespace groebner {

namespace {

// The process has one disposition per signal: the flag is the program's, not
// the library's.
std::atomic<bool> interruptSeen{false};
struct sigaction previousAction;

extern "C" void onInterrupt(int) { interruptSeen.store(true, std::memory_order_relaxed); }

}  // namespace

// An ignored SIGINT (a job started in the background by a shell, or under
// nohup) stays ignored.
InterruptWatch::InterruptWatch() {
    interruptSeen = false;
    sigaction(SIGINT, nullptr, &previousAction);
    if (previousAction.sa_handler == SIG_IGN)
        return;
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
}

InterruptWatch::~InterruptWatch() { sigaction(SIGINT, &previousAction, nullptr); }

bool InterruptWatch::interrupted() { return interruptSeen.load(std::memory_order_relaxed); }

void endByInterrupt() {
    signal(SIGINT, SIG_DFL);
    raise(SIGINT);
    std::_Exit(130);
}

}  // namespace groebner
