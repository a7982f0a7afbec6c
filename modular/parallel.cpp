/*
 * Resolves a thread request: a nonzero one passes uncapped, even beyond the available processors.
 */
#include "modular/parallel.h"

#include "modular/available_processors.h"

namespace groebner::modular {

unsigned threadCount(unsigned requested) {
    if (requested != 0)
        return requested;
    return availableProcessors();
}

}  // namespace groebner::modular
