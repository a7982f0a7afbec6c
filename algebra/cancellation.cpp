/*
 * Swaps one thread-local pointer and restores it on destruction, so nested scopes must end in
 * reverse order of creation.
 */
#include "algebra/cancellation.h"

namespace groebner {

namespace {
thread_local const Cancellation* inForce = nullptr;
}  // namespace

const Cancellation* currentCancellation() { return inForce; }

CancellationScope::CancellationScope(const Cancellation* cancellation) : previous_(inForce) {
    inForce = cancellation;
}

CancellationScope::~CancellationScope() { inForce = previous_; }

}  // namespace groebner
