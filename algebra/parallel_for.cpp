#include "algebra/parallel_for.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <vector>

#include "algebra/cancellation.h"
#include "algebra/worker_thread.h"

namespace groebner {

bool parallelFor(std::size_t count, unsigned threads,
                 const std::function<bool(std::size_t, unsigned)>& task) {
    threads = static_cast<unsigned>(std::min<std::size_t>(std::max(1u, threads), count));
    // Each task begins with a look at the cancellation, which the workers
    // take over from the calling thread.
    if (threads <= 1) {
        for (std::size_t index = 0; index < count; ++index)
            if (checkCancelled(), !task(index, 0))
                return false;
        return true;
    }
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stopped{false};
    std::exception_ptr failure;
    std::mutex failureLock;
    const auto work = [&](unsigned worker) {
        try {
            for (std::size_t index; !stopped && (index = next++) < count;)
                if (checkCancelled(), !task(index, worker))
                    stopped = true;
        } catch (...) {
            std::lock_guard<std::mutex> guard(failureLock);
            if (!failure)
                failure = std::current_exception();
            stopped = true;
        }
    };
    // The workers that start share the indices with the calling thread; any
    // that cannot start leave theirs to the others.
    std::vector<WorkerThread> workers =
        startWorkers(threads - 1, [&work](unsigned k) { work(k + 1); });
    work(0);
    for (auto& thread : workers)
        thread.join();
    if (failure)
        std::rethrow_exception(failure);
    return !stopped;
}

}  // namespace groebner
