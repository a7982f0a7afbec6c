#include "driver/gmp_memory.h"

#include <gmp.h>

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

}  // namespace

void installGmpMemoryFunctions() { mp_set_memory_functions(allocate, reallocate, release); }

}  // namespace groebner
