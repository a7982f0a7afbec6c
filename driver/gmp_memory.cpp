#include "driver/gmp_memory.h"

#include <gmp.h>
#include <flint/flint.h>

#include <atomic>
#include <cstdlib>
#include <exception>
#include <new>

#include "driver/out_of_memory.h"

namespace groebner {

namespace {

// Set aside at the start, for clean-up that needs memory once it has run out.
std::atomic<void*> reserve{nullptr};

// A request that memory refused. Unwinding already (FLINT's clean-up in a
// destructor allocates, to keep a freed integer for reuse), a second
// exception would end the program by std::terminate: the reserve is given
// back for the clean-up to go on, and once it is spent the program ends as
// the error does, exit 1 with the message.
template <class Retry>
void* refused(Retry retry) {
    if (std::uncaught_exceptions() == 0)
        throw NumberLibraryOutOfMemory();
    if (void* spare = reserve.exchange(nullptr)) {
        std::free(spare);
        if (void* block = retry())
            return block;
    }
    reportOutOfMemory(false);
    std::_Exit(1);
}

// A request of 0 bytes may legitimately give a null pointer; it is not a
// failure, so it asks for one byte instead.
void* allocate(std::size_t size) {
    const auto attempt = [size] { return std::malloc(size == 0 ? 1 : size); };
    void* block = attempt();
    return block != nullptr ? block : refused(attempt);
}

// On failure the old block stays valid and is released with its integer.
void* reallocate(void* block, std::size_t, std::size_t newSize) {
    const auto attempt = [block, newSize] {
        return std::realloc(block, newSize == 0 ? 1 : newSize);
    };
    void* moved = attempt();
    return moved != nullptr ? moved : refused(attempt);
}

void release(void* block, std::size_t) { std::free(block); }

void* flintAllocate(std::size_t size) { return allocate(size); }

void* flintZeroed(std::size_t count, std::size_t size) {
    const auto attempt = [count, size] {
        return std::calloc(count == 0 ? 1 : count, size == 0 ? 1 : size);
    };
    void* block = attempt();
    return block != nullptr ? block : refused(attempt);
}

void* flintReallocate(void* block, std::size_t newSize) {
    return reallocate(block, 0, newSize);
}

void flintRelease(void* block) { std::free(block); }

// FLINT calls it where it would abort(), after its message; the exception
// unwinds the computation as a failed allocation does. (GNU's attribute, as
// FLINT's pointer type has it: clang keeps it in the type.)
__attribute__((noreturn)) void flintAbort() { throw FlintAbort(); }

}  // namespace

void installGmpMemoryFunctions() {
    if (reserve.load() == nullptr)
        reserve = std::malloc(std::size_t{1} << 20);
    mp_set_memory_functions(allocate, reallocate, release);
}

void installFlintMemoryFunctions() {
    __flint_set_memory_functions(flintAllocate, flintZeroed, flintReallocate, flintRelease);
    flint_set_abort(flintAbort);
}

}  // namespace groebner
