#pragma once
// The primes of a seeded random sequence, computed on a pool of threads and
// handed out strictly in the order of the sequence, so that whatever consumes
// them decides the same way with any number of threads. A prime that divides
// a leading coefficient of the input is skipped. The primes in flight ramp up
// with the consumer's demand, so that a lifting that needs few primes does
// not pay (in memory above all) for as many as there are threads.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <vector>

#include "f4/modular_polynomial.h"
#include "modular/integer_polynomial.h"
#include "modular/prime_sequence.h"
#include "algebra/cancellation.h"
#include "algebra/worker_thread.h"

namespace groebner::modular {

// The reduced monic basis modulo system.prime, ascending by leading monomial,
// every element's terms descending. The runner calls it once, alone, for the
// first prime (an implementation may record a trace there) and then from
// several threads at once. `fresh`, when given, computes the same without
// relying on anything recorded before (a full F4 run, whose trace later calls
// then replay); it may run while other threads call the basis. `checked`,
// when given, computes the same so that no fault of what was recorded can
// make it wrong, more cheaply than `fresh` when it can (it may fall back to
// `fresh`); without it a checked computation is a fresh one. `forget`, when
// given, drops what was recorded for later calls (F4's trace), which the next
// call then records again: what a proof no longer holds.
struct PrimeBasis {
    using Function = std::function<std::vector<f4::ModularPolynomial>(const f4::ModularSystem&)>;

    template <class Computation>
        requires std::is_invocable_v<Computation, const f4::ModularSystem&>
    PrimeBasis(Computation computation, Function freshComputation = {},
               Function checkedComputation = {})
        : basis(std::move(computation)),
          fresh(std::move(freshComputation)),
          checked(std::move(checkedComputation)) {}

    std::vector<f4::ModularPolynomial> operator()(const f4::ModularSystem& system) const {
        return basis(system);
    }
    std::vector<f4::ModularPolynomial> computeFresh(const f4::ModularSystem& system) const {
        return fresh ? fresh(system) : basis(system);
    }
    std::vector<f4::ModularPolynomial> computeChecked(const f4::ModularSystem& system) const {
        return checked ? checked(system) : computeFresh(system);
    }
    void forgetRecorded() const {
        if (forget)
            forget();
    }

    Function basis;
    Function fresh;
    Function checked;
    std::function<void()> forget;
};

struct PrimeResult {
    std::uint32_t prime = 0;
    std::vector<f4::ModularPolynomial> basis;
};

// A source of the bases modulo the primes of a seeded sequence, handed out in
// the sequence's order: the runner below on this process's threads, or a farm
// of processes (modular/farm.h). PrimeRunner's members say what each call does.
class ImageSource {
public:
    virtual ~ImageSource() = default;
    virtual PrimeResult next() = 0;
    virtual PrimeResult fresh() = 0;
    virtual PrimeResult checked() = 0;
    virtual void pause() = 0;
    // Drops what this process recorded for the primes to come (F4's trace);
    // the next prime records it again.
    virtual void forgetRecorded() {}
    virtual void stop() = 0;
    virtual std::size_t skipped() const = 0;
};

class PrimeRunner : public ImageSource {
public:
    // The sequence's first `passedOver` primes are drawn and left unused (a
    // restart after an unlucky first prime begins further on).
    PrimeRunner(const IntegerSystem& system, PrimeBasis primeBasis, unsigned threads,
                std::uint64_t seed, std::size_t passedOver = 0);
    ~PrimeRunner() override;
    PrimeRunner(const PrimeRunner&) = delete;
    PrimeRunner& operator=(const PrimeRunner&) = delete;

    // The basis modulo the next prime of the sequence. Until the next call,
    // no prime beyond the window starts: while the consumer checks a
    // candidate, at most the window's primes are under way.
    PrimeResult next() override;
    // The basis modulo a prime that no result handed out or under way uses,
    // computed now by primeBasis.computeFresh in the calling thread.
    PrimeResult fresh() override;
    // The same by primeBasis.computeChecked.
    PrimeResult checked() override;

    // While the consumer works on what it was handed (a proof): the primes
    // under way are cancelled, the results not yet taken dropped, and none
    // starts until the next call of next(), which computes the same primes
    // again, in the same order. Their bases are not held meanwhile, and the
    // threads are free for the consumer's work.
    void pause() override;
    void forgetRecorded() override { primeBasis_.forgetRecorded(); }

    // Stops the primes under way (their F4 runs are cancelled, their results
    // dropped) and ends the workers: what they hold is freed now rather than
    // when the runner goes, what was recorded included. No call but
    // skipped() may follow.
    void stop() override;

    // Primes skipped because they divide a leading coefficient.
    std::size_t skipped() const override { return skipped_; }

private:
    using Computation = std::vector<f4::ModularPolynomial> (PrimeBasis::*)(
        const f4::ModularSystem&) const;
    // The basis modulo a prime that no result handed out or under way uses,
    // by `compute`, in the calling thread.
    PrimeResult now(Computation compute);

    struct Slot {
        PrimeResult result;
        std::exception_ptr failure;
    };

    // Under lock_ when the pool runs; the primes that pause() took back come
    // first unless `drawn`.
    f4::ModularSystem nextImage(bool drawn = false);
    void grow();
    void work();
    void serve();

    const IntegerSystem& system_;
    PrimeBasis primeBasis_;
    unsigned threads_;  // asked; once the pool is started, the workers that did start
    PrimeSequence primes_;
    std::size_t skipped_ = 0;

    std::mutex lock_;
    std::condition_variable changed_;
    std::map<std::size_t, Slot> done_;
    std::size_t issued_ = 0;
    std::size_t taken_ = 0;
    // The workers may have the primes of indices taken_ .. taken_ + window_ - 1
    // under way or done; the window doubles, up to the threads, each time the
    // consumer has taken a whole window's worth since it last grew (grownAt_).
    std::size_t window_ = 0;
    std::size_t grownAt_ = 0;
    bool stopping_ = false;
    std::exception_ptr poolFailure_;
    // In force on the workers; requested by stop(), and with the consumer's
    // own cancellation.
    Cancellation stop_;
    // The primes of the indices issued and not taken, and those that pause()
    // took back, to be issued again from index taken_ on.
    std::map<std::size_t, std::uint32_t> primeOf_;
    std::vector<std::uint32_t> takenBack_;
    bool paused_ = false;
    // How long one prime takes a worker, and the consumer between two
    // primes (both the mean so far, in seconds): more primes in flight than
    // the ratio of the two, and one more, would only wait with their bases.
    double workerSeconds_ = 0;
    std::size_t workerPrimes_ = 0;
    double consumerSeconds_ = 0;
    std::size_t consumerPrimes_ = 0;
    std::chrono::steady_clock::time_point handedAt_;
    bool pausedSinceHanded_ = false;
    bool enoughInFlight() const;
    // Each pause starts a new epoch: a computation of an older one is
    // cancelled, and its result dropped. Kept to the end: a few, one for
    // each candidate proven.
    std::vector<std::unique_ptr<Cancellation>> epochs_;
    std::vector<WorkerThread> workers_;
};

}  // namespace groebner::modular
