#include "modular/prime_runner.h"

#include <algorithm>
#include <new>

namespace groebner::modular {

namespace {

// The primes in flight once the first is done. Many a basis needs only a few
// primes in all: each prime's F4 run holds its matrices while it runs, and
// every worker that ever ran one keeps what its allocator cached.
constexpr std::size_t initialWindow = 2;

}  // namespace

PrimeRunner::PrimeRunner(const IntegerSystem& system, PrimeBasis primeBasis, unsigned threads,
                         std::uint64_t seed)
    : system_(system),
      primeBasis_(std::move(primeBasis)),
      threads_(std::max(1u, threads)),
      primes_(seed),
      stop_(currentCancellation()) {}

PrimeRunner::~PrimeRunner() { stop(); }

void PrimeRunner::stop() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        stopping_ = true;
    }
    stop_.request();
    changed_.notify_all();
    for (auto& worker : workers_)
        worker.join();
    workers_.clear();
    done_.clear();
}

f4::ModularSystem PrimeRunner::nextImage() {
    for (;;) {
        const std::uint32_t prime = primes_.next();
        if (auto image = reduceModulo(system_, prime))
            return std::move(*image);
        ++skipped_;
    }
}

PrimeResult PrimeRunner::next() {
    // The first prime runs alone, and so does every prime when no worker
    // runs: one thread asked, or none could be started.
    if (taken_ == 0 || workers_.empty()) {
        f4::ModularSystem image = nextImage();
        PrimeResult result{image.prime, primeBasis_(image)};
        ++issued_;
        ++taken_;
        if (taken_ == 1 && threads_ > 1)
            grow();
        return result;
    }
    // A whole window taken and one more prime asked: the primes come too
    // slowly for the lifting's need.
    if (taken_ - grownAt_ >= window_ && window_ < threads_)
        grow();
    std::unique_lock<std::mutex> guard(lock_);
    changed_.wait(guard, [&] { return done_.count(taken_) != 0 || poolFailure_; });
    if (poolFailure_)
        std::rethrow_exception(poolFailure_);
    Slot slot = std::move(done_[taken_]);
    done_.erase(taken_);
    ++taken_;
    guard.unlock();
    changed_.notify_all();
    if (slot.failure)
        std::rethrow_exception(slot.failure);
    return std::move(slot.result);
}

// Doubles the window (the first time: opens it), with a worker for each prime
// in it; only the consumer's thread calls it. A worker that cannot start
// ends the growth at the workers there are.
void PrimeRunner::grow() {
    const std::size_t wanted =
        std::min<std::size_t>(window_ == 0 ? initialWindow : 2 * window_, threads_);
    bool room = true;
    try {
        // Keeping a started worker must not throw: the worker would be
        // joined while it waits for work.
        workers_.reserve(wanted);
    } catch (const std::bad_alloc&) {
        room = false;
    }
    const auto asked = room ? static_cast<unsigned>(wanted - workers_.size()) : 0u;
    // The destructor joins whatever started.
    std::vector<WorkerThread> started;
    if (asked > 0)
        started = startWorkers(asked, [this](unsigned) { work(); });
    const std::lock_guard<std::mutex> guard(lock_);
    for (auto& worker : started)
        workers_.push_back(std::move(worker));
    if (started.size() < asked || !room)
        threads_ = std::max<unsigned>(1, static_cast<unsigned>(workers_.size()));
    window_ = std::max<std::size_t>(1, workers_.size());
    grownAt_ = taken_;
    changed_.notify_all();
}

PrimeResult PrimeRunner::fresh() {
    std::unique_lock<std::mutex> guard(lock_);
    f4::ModularSystem image = nextImage();
    guard.unlock();
    return {image.prime, primeBasis_.computeFresh(image)};
}

// A failure outside one prime's work (out of memory while a result is
// stored) ends the worker; the consumer sees it instead of waiting forever.
void PrimeRunner::work() {
    const CancellationScope cancellation(&stop_);
    try {
        serve();
    } catch (...) {
        std::lock_guard<std::mutex> guard(lock_);
        if (!poolFailure_)
            poolFailure_ = std::current_exception();
        changed_.notify_all();
    }
}

// The workers keep at most a window of primes ahead of the consumer, so that
// a run that is nearly done wastes little.
void PrimeRunner::serve() {
    std::unique_lock<std::mutex> guard(lock_);
    for (;;) {
        changed_.wait(guard,
                      [&] { return stopping_ || issued_ < taken_ + window_; });
        if (stopping_)
            return;
        const std::size_t index = issued_++;
        Slot slot;
        try {
            f4::ModularSystem image = nextImage();
            guard.unlock();
            slot.result = {image.prime, primeBasis_(image)};
        } catch (...) {
            slot.failure = std::current_exception();
        }
        if (!guard.owns_lock())
            guard.lock();
        done_[index] = std::move(slot);
        changed_.notify_all();
    }
}

}  // namespace groebner::modular
