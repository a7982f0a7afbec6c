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
#include "algebra/worker_thread.h"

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

// A quarter as many arenas as threads, and at least four, cost the threads
// little time in waiting for each other (glibc's own bound is eight for each
// processor); under a limit on the address space the arenas take at most an
// eighth of it, and at least one, so that the limit goes to the data.
void boundAllocatorArenas(unsigned threads) {
    if (std::getenv("MALLOC_ARENA_MAX") != nullptr)
        return;
    constexpr std::uint64_t arenaBytes = std::uint64_t{64} << 20;
    std::uint64_t arenas = std::max(4u, threads / 4);
    struct rlimit limit {};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        arenas = std::max<std::uint64_t>(
            1, std::min<std::uint64_t>(arenas, limit.rlim_cur / 8 / arenaBytes));
    mallopt(M_ARENA_MAX, static_cast<int>(arenas));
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
// eighth of the address space left. Without a limit on the address space
// nothing can refuse the stack its growth up to its own limit, and the pages
// are left for the computation to touch (or not): they count in the peak.
void reserveMainStack() {
    const std::optional<std::uint64_t> left = addressSpaceLeft();
    if (!left)
        return;
    std::size_t bytes = WorkerThread::stackBytes();
    struct rlimit limit {};
    if (getrlimit(RLIMIT_STACK, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        bytes = std::min<std::size_t>(bytes, limit.rlim_cur / 2);
    bytes = static_cast<std::size_t>(std::min<std::uint64_t>(bytes, *left / 8));
    touchStack(bytes);
}

}  // namespace groebner
