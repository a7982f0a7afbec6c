#pragma once
// What the program says when memory runs out, and how it spends less of its
// address space on threads: a bound on the allocator's per-thread arenas.

namespace groebner {

// "groebner: error: out of memory (address-space limit 238 MiB); try fewer
// threads with --threads 1" on standard error: the limit when the process
// has one (RLIMIT_AS, `ulimit -v`), the advice when the run had several
// threads. Allocates nothing on the heap, as memory is short.
void reportOutOfMemory(bool severalThreads);

// Bounds glibc's malloc arenas (each thread that allocates while the others
// hold theirs reserves one of 64 MiB of address space) by the threads asked
// (0: the default) and a limit on the address space, unless the
// environment's MALLOC_ARENA_MAX says how many. To be called before any
// thread starts.
void boundAllocatorArenas(unsigned threads);

// Grows the calling (main) thread's stack now by what a computation on it
// may use, under a limit on the address space. The kernel grows that stack on
// demand, which a full address space refuses with SIGSEGV; the workers'
// stacks are mapped whole when they start.
void reserveMainStack();

}  // namespace groebner
