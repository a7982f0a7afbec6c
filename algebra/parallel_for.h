#pragma once
// Independent tasks spread over threads: each worker takes the next index
// until all are done or one task says stop. With one thread everything runs
// on the caller's thread, and so do the tasks of workers that cannot be
// started. An exception of a task is passed on to the caller.

#include <cstddef>
#include <functional>

namespace groebner {

// Runs task(index, worker) for index = 0 .. count-1 on up to `threads`
// workers (worker in 0 .. threads-1); a task returning false stops the
// others from taking further indices. True when no task returned false.
bool parallelFor(std::size_t count, unsigned threads,
                 const std::function<bool(std::size_t index, unsigned worker)>& task);

}  // namespace groebner
