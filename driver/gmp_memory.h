#pragma once
// GMP's memory functions made to throw std::bad_alloc when memory runs out,
// as the standard containers do, so that the program can report it as an
// error instead of GMP aborting the process.

namespace groebner {

// To be called once, before the first big integer is made.
void installGmpMemoryFunctions();

}  // namespace groebner
