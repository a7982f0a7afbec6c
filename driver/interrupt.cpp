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

InterruptWatch::InterruptWatch() {
    interruptSeen = false;
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &previousAction);
}

InterruptWatch::~InterruptWatch() { sigaction(SIGINT, &previousAction, nullptr); }

bool InterruptWatch::interrupted() { return interruptSeen.load(std::memory_order_relaxed); }

void endByInterrupt() {
    signal(SIGINT, SIG_DFL);
    raise(SIGINT);
    std::_Exit(130);
}

}  // namespace groebner
