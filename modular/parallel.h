#pragma once
// The modular engine's threads: how many a request means, and the tasks
// spread over them (parallelFor, shared with F4's linear algebra).

#include "algebra/parallel_for.h"

namespace groebner::modular {

using groebner::parallelFor;

// The number of threads that `requested` means: 0 is availableProcessors(),
// the processors that the affinity mask and the cgroup quota leave.
unsigned threadCount(unsigned requested);

}  // namespace groebner::modular
