#pragma once
// Where the modular engine's independent work runs: the images of the system
// modulo primes, and the proof's tasks. The engine's own farm is this
// process's threads (PrimeRunner, parallelFor); another farm may spread the
// same work over processes, which rebuild it from the job's description (the
// system and what is computed of it, or the proof's input and candidate).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "algebra/statistics.h"
#include "modular/integer_polynomial.h"
#include "modular/prime_runner.h"

namespace groebner::modular {

// Independent tasks, each of which passes or refutes: the proof's reductions
// (single S-pairs, or batches of them). run() may be called from several
// threads at once, each with its own worker index below the threads the set
// was built for.
class TaskSet {
public:
    virtual ~TaskSet() = default;
    virtual std::size_t size() const = 0;
    virtual bool run(std::size_t task, unsigned worker) = 0;
    // Tasks that passed elsewhere, for the progress shown here.
    virtual void ranElsewhere(std::size_t /*tasks*/) {}
};

// What a farm found: all tasks passed, or one refuted (the first a process
// met; which one when several would is not defined).
struct TaskVerdict {
    bool passed = true;
    std::size_t refutedBy = 0;  // a task that refuted, when !passed
    std::size_t tasksRun = 0;   // of the set, before the verdict
};

// The tasks begin .. end-1, or all of them, on `threads` threads of this
// process, the set's own worker indices 0 .. threads-1.
TaskVerdict runOnThreads(TaskSet& tasks, unsigned threads, std::size_t begin, std::size_t end);
TaskVerdict runOnThreads(TaskSet& tasks, unsigned threads);

// What is computed modulo each prime, so that another process can compute
// it alike: the basis by F4 (with a trace), or the change of a reduced
// grevlex basis to `target` (modular/fglm_route.h).
struct ImageJob {
    enum class Kind : std::uint8_t { f4, changeOfOrder };
    Kind kind = Kind::f4;
    MonomialOrder target = MonomialOrder::grevlex;
};

// The proof's data as every process rebuilds its tasks from it
// (modular/certificate.h: proofTasks).
struct ProofJob {
    const IntegerSystem& input;
    const std::vector<IntegerPolynomial>& candidate;
};

class Farm {
public:
    virtual ~Farm() = default;
    // The images of `system` by `primeBasis`, which computes what `job`
    // describes; `system` and `primeBasis` outlive the source.
    virtual std::unique_ptr<ImageSource> images(const IntegerSystem& system,
                                                const PrimeBasis& primeBasis, const ImageJob& job,
                                                unsigned threads, std::uint64_t seed) = 0;
    // The proof of `job` comes next, on `threads` threads a process: a farm of
    // processes may start building its tasks while this one checks what is
    // not a task. Followed by prove() of the same job, or by none when a
    // check refused the candidate.
    virtual void proofAhead(const ProofJob& /*job*/, unsigned /*threads*/) {}
    // `tasks`, built here from `job` for `threads` threads.
    virtual TaskVerdict prove(const ProofJob& job, TaskSet& tasks, unsigned threads) = 0;
    // The farm's figures, added to a run's statistics.
    virtual void report(Statistics& /*statistics*/) const {}
};

// The images on this process's threads: a PrimeRunner, or `farm`'s when
// one is given.
std::unique_ptr<ImageSource> imageSource(Farm* farm, const IntegerSystem& system,
                                         const PrimeBasis& primeBasis, const ImageJob& job,
                                         unsigned threads, std::uint64_t seed);

}  // namespace groebner::modular
