#include "driver/out_of_memory.h"

#include <malloc.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "driver/memory_use.h"

namespace groebner {

void reportOutOfMemory(bool severalThreads) {
    std::fputs("groebner: error: out of memory", stderr);
    struct rlimit limit {};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        // Short enough for the string's own buffer: no allocation.
        const std::string amount = formatBytes(limit.rlim_cur);
        std::fprintf(stderr, " (address-space limit %s)", amount.c_str());
    }
    if (severalThreads)
        std::fputs("; try fewer threads with --threads 1", stderr);
    std::fputc('\n', stderr);
}

void boundAllocatorArenas() {
    constexpr int arenas = 4;
    if (std::getenv("MALLOC_ARENA_MAX") == nullptr)
        mallopt(M_ARENA_MAX, arenas);
}

}  // namespace groebner
