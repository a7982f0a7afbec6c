#include "driver/out_of_memory.h"

#include <alloca.h>
#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "driver/memory_use.h"
#include "modular/worker_thread.h"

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

// Four arenas cost the threads little time in waiting for each other (the
// default is eight for each processor); under a limit on the address space
// all share one, so that the limit goes to the data.
void boundAllocatorArenas() {
    if (std::getenv("MALLOC_ARENA_MAX") != nullptr)
        return;
    struct rlimit limit {};
    const bool limited = getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
    mallopt(M_ARENA_MAX, limited ? 1 : 4);
}

namespace {

// Writes one byte a page over `bytes` of stack below the caller's frame.
[[gnu::noinline]] void touchStack(std::size_t bytes) {
    volatile char* block = static_cast<volatile char*>(alloca(bytes));
    for (std::size_t at = 0; at < bytes; at += 4096)
        block[at] = 0;
}

}  // namespace

// As much as a worker's stack, within half the stack's own limit and an
// eighth of the address space left.
void reserveMainStack() {
    std::size_t bytes = modular::WorkerThread::stackBytes();
    struct rlimit limit {};
    if (getrlimit(RLIMIT_STACK, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        bytes = std::min<std::size_t>(bytes, limit.rlim_cur / 2);
    if (const std::optional<std::uint64_t> left = modular::addressSpaceLeft())
        bytes = static_cast<std::size_t>(std::min<std::uint64_t>(bytes, *left / 8));
    touchStack(bytes);
}

}  // namespace groebner
