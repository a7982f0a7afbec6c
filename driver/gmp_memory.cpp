#include "driver/gmp_memory.h"

#include <gmp.h>
#include <flint/flint.h>

#include <cstdlib>
#include <new>

namespace groebner {

namespace {

// A request of 0 bytes may legitimately give a null pointer; it is not a
// failure, so it asks for one byte instead.
void* allocate(std::size_t size) {
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr)
        throw std::bad_alloc();
    return block;
}

void* reallocate(void* block, std::size_t, std::size_t newSize) {
    void* moved = std::realloc(block, newSize == 0 ? 1 : newSize);
    if (moved == nullptr)
        throw std::bad_alloc();  // the old block stays valid and is released with its integer
    return moved;
}

void release(void* block, std::size_t) { std::free(block); }

void* flintAllocate(std::size_t size) { return allocate(size); }

void* flintZeroed(std::size_t count, std::size_t size) {
    void* block = std::calloc(count == 0 ? 1 : count, size == 0 ? 1 : size);
    if (block == nullptr)
        throw std::bad_alloc();
    return block;
}

void* flintReallocate(void* block, std::size_t newSize) {
    return reallocate(block, 0, newSize);
}

void flintRelease(void* block) { std::free(block); }

// FLINT calls it where it would abort(), after its message; the exception
// unwinds the computation as a failed allocation does.
[[noreturn]] void flintAbort() { throw FlintAbort(); }

}  // namespace

void installGmpMemoryFunctions() { mp_set_memory_functions(allocate, reallocate, release); }

void installFlintMemoryFunctions() {
    __flint_set_memory_functions(flintAllocate, flintZeroed, flintReallocate, flintRelease);
    flint_set_abort(flintAbort);
}

}  // namespace groebner
