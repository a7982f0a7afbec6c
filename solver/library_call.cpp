/*
 * Runs a caller's computation so that it can be cancelled, is repeated on one thread after running
 * out of memory on several, and reports the threads it went without. cancellable clears the
 * shortfall, puts a ShortfallScope in force and hands over to watchedRun, which sets up the
 * cancellation and the thread count, then calls compute. Questions asked inside that computation
 * reach the same shortfall through a thread-local pointer. Once the scope has ended, the total
 * goes on to the enclosing question. shortfallWarnings puts such a total into words.
 */
#include "solver/library_call.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <typeinfo>
#include <utility>

#include "algebra/cancellation.h"
#include "algebra/worker_thread.h"
#include "modular/parallel.h"
#include "modular/prime_sequence.h"

namespace groebner::solver {

namespace {

// Asks the caller's callback every 10 ms, on a thread of its own, whether to
// stop, and raises the cancellation when it says so. Without a thread for it
// (none to be had) the computation goes on without the callback, one thread
// short.
class CancelWatch {
public:
    CancelWatch(const std::function<bool()>& cancel, Cancellation& cancellation) {
        const auto watching = [this, &cancel, &cancellation] { watch(cancel, cancellation); };
        if (cancel && !watcher_.start(watching))
            if (ThreadShortage* shortage = currentThreadShortage())
                shortage->record(1, 0);
    }
    ~CancelWatch() {
        {
            // Setting the flag under the lock means the watcher cannot miss it between its test
            // and its wait. The lock must be released before the join, because the watcher needs
            // it to come back from the wait.
            std::lock_guard<std::mutex> guard(lock_);
            done_ = true;
        }
        changed_.notify_all();
        watcher_.join();
    }
    CancelWatch(const CancelWatch&) = delete;
    CancelWatch& operator=(const CancelWatch&) = delete;

private:
    void watch(const std::function<bool()>& cancel, Cancellation& cancellation) {
        std::unique_lock<std::mutex> guard(lock_);
        while (!done_) {
            // The callback is asked at once and then after each wait, with the lock held, so the
            // destructor waits for a call in progress and none follows it.
            if (cancel()) {
                cancellation.request();
                return;
            }
            changed_.wait_for(guard, std::chrono::milliseconds(10));
        }
    }

    std::mutex lock_;
    std::condition_variable changed_;
    bool done_ = false;
    WorkerThread watcher_;
};

thread_local ThreadShortfall* askerShortfall = nullptr;

}  // namespace

// The earlier pointer is kept and put back by the destructor, so scopes nest, and must end on the
// thread that opened them, innermost first.
ShortfallScope::ShortfallScope(ThreadShortfall& collected) : previous_(askerShortfall) {
    askerShortfall = &collected;
}

ShortfallScope::~ShortfallScope() { askerShortfall = previous_; }

void addToAsker(const ThreadShortfall& shortfall) {
    if (askerShortfall != nullptr)
        askerShortfall->update(shortfall);
}

namespace {

// cancellable's computation, the questions it asks adding their shortfall
// to `shortfall`.
bool watchedRun(const Options& options, const std::function<void(const Options&)>& compute,
                ThreadShortfall& shortfall) {
    Cancellation cancellation;
    const CancellationScope scope(&cancellation);
    ThreadShortage shortage;
    const ThreadShortageScope shortageScope(&shortage);
    // Declared last, hence destroyed first: its thread is joined while the cancellation it refers
    // to still exists. The shortage scope is already open, so a watcher that cannot start is
    // counted too.
    const CancelWatch watch(options.cancel, cancellation);
    const auto countShortage = [&] {
        const ThreadShortage::Shortfall worst = shortage.worst();
        shortfall.update({worst.asked, worst.started, 0});
        if (worst.asked != 0 && options.statistics != nullptr)
            options.statistics->set("threads not started", worst.asked - worst.started);
    };
    try {
        const unsigned threads = modular::threadCount(options.threads);
        // With one thread there is nothing smaller to fall back on, so running out of memory goes
        // straight to the caller.
        if (threads <= 1) {
            compute(options);
        } else {
            std::optional<Statistics> before;
            if (options.statistics != nullptr)
                before = *options.statistics;
            try {
                compute(options);
            } catch (const std::bad_alloc& error) {
                // Only the standard allocators' own failure, which leaves
                // every object whole, is retried: one that unwound through
                // GMP's or FLINT's C code (a type derived from it, thrown by
                // their memory functions) may have left their data half made.
                if (typeid(error) != typeid(std::bad_alloc))
                    throw;
                // The copy keeps the callback and the statistics pointer. A cancellation during
                // the rerun still reaches the outer handler, whereas a second memory failure
                // leaves the function.
                Options alone = options;
                alone.threads = 1;
                shortfall = {0, 0, threads};  // the statistics start again too
                // The note is written after the restore, which would otherwise wipe it out.
                if (before) {
                    *options.statistics = std::move(*before);
                    options.statistics->text("rerun on one thread", "out of memory on " +
                                                                      std::to_string(threads) +
                                                                      " threads");
                }
                compute(alone);
            }
        }
    } catch (const Cancelled&) {
        countShortage();
        return false;
    }
    countShortage();
    return true;
}

}  // namespace

std::vector<std::string> shortfallWarnings(const ThreadShortfall& shortfall) {
    std::vector<std::string> warnings;
    if (shortfall.rerunFrom != 0)
        warnings.push_back("out of memory on " + std::to_string(shortfall.rerunFrom) +
                           " threads; the run was repeated on one thread");
    // Asking for 8 and starting 5 reports 3 threads. This warning and the one above can both
    // appear.
    if (const unsigned missing = shortfall.asked - shortfall.started; shortfall.asked != 0)
        warnings.push_back(std::to_string(missing) + (missing == 1 ? " thread" : " threads") +
                           " could not be started; the run went on with fewer");
    return warnings;
}

bool cancellable(const Options& options, const std::function<void(const Options&)>& compute,
                 ThreadShortfall& shortfall) {
    shortfall = {};
    bool finished = false;
    {
        // The scope closes before addToAsker below, so the total goes to the enclosing question
        // and not back into itself.
        const ShortfallScope asked(shortfall);
        finished = watchedRun(options, compute, shortfall);
    }
    addToAsker(shortfall);
    return finished;
}

modular::ModularRun modularRun(const Options& options, Progress& progress,
                               Statistics& statistics) {
    modular::ModularRun run;
    run.threads = options.threads;
    run.probabilistic = options.probabilistic;
    // A given seed of 0 counts as given.
    run.seed = options.seed ? *options.seed : modular::entropySeed();
    run.progress = &progress;
    run.statistics = &statistics;
    return run;
}

}  // namespace groebner::solver
