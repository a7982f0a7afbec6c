/*
 * Runs a range of tasks on this process's threads and condenses the result into one verdict, and
 * chooses between a given farm and a local PrimeRunner as the source of images.
 */
#include "modular/farm.h"

#include <atomic>

#include "modular/parallel.h"

namespace groebner::modular {

TaskVerdict runOnThreads(TaskSet& tasks, unsigned threads, std::size_t begin, std::size_t end) {
    std::atomic<std::size_t> run{0};
    std::atomic<std::size_t> refutedBy{0};
    TaskVerdict verdict;
    verdict.passed = parallelFor(end - begin, threads, [&](std::size_t k, unsigned worker) {
        // Counted before the task runs, so a refuting task is included.
        ++run;
        if (tasks.run(begin + k, worker))
            return true;
        // An index into the whole set: begin 10 and k 3 store 13. When several tasks refute, the
        // last store stays.
        refutedBy = begin + k;
        return false;
    });
    verdict.refutedBy = refutedBy;
    verdict.tasksRun = run;
    return verdict;
}

TaskVerdict runOnThreads(TaskSet& tasks, unsigned threads) {
    return runOnThreads(tasks, threads, 0, tasks.size());
}

std::unique_ptr<ImageSource> imageSource(Farm* farm, const IntegerSystem& system,
                                         const PrimeBasis& primeBasis, const ImageJob& job,
                                         unsigned threads, std::uint64_t seed) {
    if (farm)
        return farm->images(system, primeBasis, job, threads, seed);
    return std::make_unique<PrimeRunner>(system, primeBasis, threads, seed);
}

}  // namespace groebner::modular
