#pragma once
// GMP's and FLINT's memory functions made to throw std::bad_alloc when memory
// runs out, as the standard containers do, so that the program can report it
// as an error instead of the library aborting the process (FLINT would print
// its failure on standard output first). FLINT's other aborts become an
// exception too. Memory refused while an exception unwinds (a clean-up that
// allocates) cannot become a second exception: a reserve set aside at the
// start serves it, and without one the program ends with the message, exit 1.

#include <new>
#include <stdexcept>

namespace groebner {

// What the memory functions throw: a std::bad_alloc of its own type, as it
// unwinds through the libraries' C code, which may leave their data half
// made; the library does not compute on after one (no rerun on one thread).
class NumberLibraryOutOfMemory : public std::bad_alloc {
public:
    const char* what() const noexcept override { return "out of memory in GMP or FLINT"; }
};

// What FLINT's abort hook throws: FLINT found a state it cannot go on from.
class FlintAbort : public std::runtime_error {
public:
    FlintAbort() : std::runtime_error("the FLINT library stopped the computation") {}
};

// To be called once, before the first big integer is made.
void installGmpMemoryFunctions();
// To be called once, before FLINT allocates anything.
void installFlintMemoryFunctions();

}  // namespace groebner
