#include "modular/prime_runner.h"

#include <algorithm>
#include <new>

namespace groebner::modular {

namespace {

// The primes in flight once the first is done. Many a basis needs only a few
// primes in all: each prime's F4 run holds its matrices while it runs, and
// every worker that ever ran one keeps what its allocator cached.
constexpr std::size_t initialWindow = 2;
// Bases done and not yet taken beyond which no prime starts: when they wait,
// the lifting is slower than the workers, and a prime started then would only
// wait longer, holding its basis.
constexpr std::size_t readyAhead = 2;

}  // namespace

PrimeRunner::PrimeRunner(const IntegerSystem& system, PrimeBasis primeBasis, unsigned threads,
                         std::uint64_t seed, std::size_t passedOver)
    : system_(system),
      primeBasis_(std::move(primeBasis)),
      threads_(std::max(1u, threads)),
      primes_(seed),
      stop_(currentCancellation()) {
    for (std::size_t k = 0; k < passedOver; ++k)
        primes_.next();
    epochs_.push_back(std::make_unique<Cancellation>(&stop_));
}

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
    primeBasis_.forgetRecorded();
}

f4::ModularSystem PrimeRunner::nextImage(bool drawn) {
    if (!drawn && !takenBack_.empty()) {
        const std::uint32_t prime = takenBack_.front();
        takenBack_.erase(takenBack_.begin());
        if (auto image = reduceModulo(system_, prime))
            return std::move(*image);
    }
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
        handedAt_ = std::chrono::steady_clock::now();
        return result;
    }
    // A whole window taken and one more prime asked: the primes come too
    // slowly for the lifting's need.
    std::unique_lock<std::mutex> guard(lock_);
    if (!pausedSinceHanded_) {
        consumerSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() -
                                                          handedAt_).count();
        ++consumerPrimes_;
    }
    pausedSinceHanded_ = false;
    const bool more = taken_ - grownAt_ >= window_ && window_ < threads_ && !enoughInFlight();
    guard.unlock();
    if (more)
        grow();
    guard.lock();
    if (paused_) {
        paused_ = false;
        changed_.notify_all();
    }
    changed_.wait(guard, [&] { return done_.count(taken_) != 0 || poolFailure_; });
    if (poolFailure_)
        std::rethrow_exception(poolFailure_);
    Slot slot = std::move(done_[taken_]);
    done_.erase(taken_);
    primeOf_.erase(taken_);
    ++taken_;
    handedAt_ = std::chrono::steady_clock::now();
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

// Once both sides are measured: a worker's prime takes r times the
// consumer's time for one, so r + 1 primes in flight keep the consumer busy.
bool PrimeRunner::enoughInFlight() const {
    if (workerPrimes_ == 0 || consumerPrimes_ == 0)
        return false;
    const double worker = workerSeconds_ / static_cast<double>(workerPrimes_);
    const double consumer = consumerSeconds_ / static_cast<double>(consumerPrimes_);
    return static_cast<double>(window_) >= worker / std::max(consumer, 1e-6) + 1;
}

void PrimeRunner::pause() {
    std::lock_guard<std::mutex> guard(lock_);
    pausedSinceHanded_ = true;
    if (workers_.empty())
        return;
    paused_ = true;
    if (issued_ == taken_)
        return;
    epochs_.back()->request();
    epochs_.push_back(std::make_unique<Cancellation>(&stop_));
    std::vector<std::uint32_t> back;
    for (const auto& [index, prime] : primeOf_)
        back.push_back(prime);
    back.insert(back.end(), takenBack_.begin(), takenBack_.end());
    takenBack_ = std::move(back);
    primeOf_.clear();
    done_.clear();
    issued_ = taken_;
}

PrimeResult PrimeRunner::fresh() { return now(&PrimeBasis::computeFresh); }

PrimeResult PrimeRunner::checked() { return now(&PrimeBasis::computeChecked); }

PrimeResult PrimeRunner::now(Computation compute) {
    std::unique_lock<std::mutex> guard(lock_);
    f4::ModularSystem image = nextImage(true);
    guard.unlock();
    return {image.prime, (primeBasis_.*compute)(image)};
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
        changed_.wait(guard, [&] {
            return stopping_ ||
                   (!paused_ && issued_ < taken_ + window_ && done_.size() < readyAhead);
        });
        if (stopping_)
            return;
        const std::size_t index = issued_++;
        const std::size_t epoch = epochs_.size();
        const Cancellation* cancel = epochs_.back().get();
        Slot slot;
        try {
            f4::ModularSystem image = nextImage();
            primeOf_[index] = image.prime;
            guard.unlock();
            const CancellationScope cancellation(cancel);
            const auto start = std::chrono::steady_clock::now();
            slot.result = {image.prime, primeBasis_(image)};
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            guard.lock();
            workerSeconds_ += seconds;
            ++workerPrimes_;
        } catch (...) {
            slot.failure = std::current_exception();
        }
        if (!guard.owns_lock())
            guard.lock();
        if (epoch == epochs_.size())  // else paused meanwhile: taken back
            done_[index] = std::move(slot);
        changed_.notify_all();
    }
}

}  // namespace groebner::modular
