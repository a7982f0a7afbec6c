// Memory exhaustion inside GMP becomes std::bad_alloc, which the program
// reports as an error, instead of GMP aborting the process.

#include "driver/gmp_memory.h"

#include <gmp.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <new>

// Under AddressSanitizer a failed malloc gives a null pointer, as it does
// without it, rather than ending the test program; and no single block may
// exceed 64 MiB, so that exhaustion can be provoked on any machine.
extern "C" const char* __asan_default_options() {
    return "allocator_may_return_null=1:max_allocation_size_mb=64";
}

namespace {

TEST(GmpMemory, ARequestThatCannotBeMetThrowsBadAlloc) {
    groebner::installGmpMemoryFunctions();
    void* (*allocate)(std::size_t);
    void* (*reallocate)(void*, std::size_t, std::size_t);
    void (*release)(void*, std::size_t);
    mp_get_memory_functions(&allocate, &reallocate, &release);
    const std::size_t impossible = SIZE_MAX / 2;

    EXPECT_THROW(allocate(impossible), std::bad_alloc);
    void* block = allocate(16);
    EXPECT_THROW(reallocate(block, 16, impossible), std::bad_alloc);
    release(block, 16);  // a failed reallocation leaves the block to its owner
}

// The exception must pass through GMP's own frames to reach the caller.
TEST(GmpMemory, BadAllocLeavesAGmpOperation) {
#if defined(__SANITIZE_ADDRESS__)
    groebner::installGmpMemoryFunctions();
    mpz_t number;
    mpz_init_set_ui(number, 1);
    EXPECT_THROW(mpz_mul_2exp(number, number, mp_bitcnt_t{1} << 30), std::bad_alloc);
    mpz_clear(number);
#else
    GTEST_SKIP() << "needs AddressSanitizer's cap on the size of one allocation";
#endif
}

}  // namespace
