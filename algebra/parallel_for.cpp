#include "algebra/parallel_for.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include <flint/flint.h>

#include "algebra/cancellation.h"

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
    const Cancellation* const cancellation = currentCancellation();
    const auto work = [&](unsigned worker) {
        const CancellationScope scope(cancellation);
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
    std::vector<std::thread> workers;
    workers.reserve(threads - 1);
    try {
        for (unsigned worker = 1; worker < threads; ++worker)
            workers.emplace_back([&work, worker] {
                work(worker);
                flint_cleanup();  // FLINT's caches are per thread: free this one's
            });
    } catch (...) {
        // No thread (or no memory for one): stop the started ones before the
        // vector, which must not destroy a running thread, goes away.
        stopped = true;
        for (auto& thread : workers)
            thread.join();
        throw;
    }
    work(0);
    for (auto& thread : workers)
        thread.join();
    if (failure)
        std::rethrow_exception(failure);
    return !stopped;
}

}  // namespace groebner
