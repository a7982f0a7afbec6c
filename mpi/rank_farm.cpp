#include "mpi/rank_farm.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <new>
#include <stdexcept>
#include <tuple>

#include "algebra/cancellation.h"
#include "algebra/worker_thread.h"
#include "modular/prime_sequence.h"
#include "mpi/protocol.h"
#include "mpi/wire.h"

namespace groebner::mpi {

namespace {

using modular::PrimeResult;

void toWorkers(Communicator& world, const std::string& bytes) {
    for (int rank = 1; rank < world.size(); ++rank)
        world.send(rank, Tag::control, bytes);
}

struct Slot {
    PrimeResult result;
    std::exception_ptr failure;
};

// Rank 0's own threads computing primes beside the workers, once the first
// prime is done; only the thread that owns it calls it, and takes the
// results from it.
class LocalPrimes {
public:
    explicit LocalPrimes(const modular::PrimeBasis& primeBasis)
        : primeBasis_(primeBasis), stop_(currentCancellation()) {
        epochs_.push_back(std::make_unique<Cancellation>(&stop_));
    }
    ~LocalPrimes() { stop(); }

    void start(unsigned threads) {
        threads_ = startWorkers(threads, [this](unsigned) { work(); });
    }
    unsigned threads() const { return static_cast<unsigned>(threads_.size()); }
    unsigned inFlight() const { return inFlight_; }

    void add(std::uint64_t index, f4::ModularSystem image) {
        {
            const std::lock_guard<std::mutex> guard(lock_);
            waiting_.push_back({index, std::move(image), epochs_.size()});
        }
        ++inFlight_;
        changed_.notify_one();
    }

    std::vector<std::pair<std::uint64_t, Slot>> collect() {
        const std::lock_guard<std::mutex> guard(lock_);
        inFlight_ -= static_cast<unsigned>(done_.size());
        return std::move(done_);
    }

    // What waits is dropped, what is under way cancelled and its result
    // dropped.
    void drop() {
        const std::lock_guard<std::mutex> guard(lock_);
        waiting_.clear();
        done_.clear();
        inFlight_ = 0;
        epochs_.back()->request();
        epochs_.push_back(std::make_unique<Cancellation>(&stop_));
    }

    void stop() {
        {
            const std::lock_guard<std::mutex> guard(lock_);
            stopping_ = true;
        }
        stop_.request();
        changed_.notify_all();
        for (auto& thread : threads_)
            thread.join();
        threads_.clear();
    }

private:
    struct Task {
        std::uint64_t index;
        f4::ModularSystem image;
        std::size_t epoch;
    };

    void work() {
        const CancellationScope cancellation(&stop_);
        std::unique_lock<std::mutex> guard(lock_);
        for (;;) {
            changed_.wait(guard, [&] { return stopping_ || !waiting_.empty(); });
            if (stopping_)
                return;
            Task task = std::move(waiting_.front());
            waiting_.pop_front();
            const CancellationScope dropped(epochs_[task.epoch - 1].get());
            guard.unlock();
            Slot slot;
            try {
                slot.result = {task.image.prime, primeBasis_(task.image)};
            } catch (const Cancelled&) {
                guard.lock();
                if (stopping_)
                    return;
                continue;
            } catch (...) {
                slot.failure = std::current_exception();
            }
            guard.lock();
            if (task.epoch == epochs_.size())
                done_.emplace_back(task.index, std::move(slot));
        }
    }

    const modular::PrimeBasis& primeBasis_;
    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<Task> waiting_;
    std::vector<std::pair<std::uint64_t, Slot>> done_;
    unsigned inFlight_ = 0;
    bool stopping_ = false;
    Cancellation stop_;
    // One for each drop, kept to the end (a few, one a proof).
    std::vector<std::unique_ptr<Cancellation>> epochs_;
    std::vector<WorkerThread> threads_;
};

// The images of one system: the first computed here, the others by the
// workers and rank 0's own threads.
class RankImages : public modular::ImageSource {
public:
    RankImages(RankFarm& farm, Communicator& world, const modular::IntegerSystem& system,
               const modular::PrimeBasis& primeBasis, const modular::ImageJob& job,
               unsigned threads, std::uint64_t seed, RankFarm::Figures& figures)
        : farm_(farm),
          world_(world),
          system_(system),
          primeBasis_(primeBasis),
          traced_(job.kind == modular::ImageJob::Kind::f4),
          primes_(seed),
          figures_(figures),
          workers_(static_cast<std::size_t>(world.size())),
          threads_(threads),
          local_(primeBasis) {
        first_ = drawImage();
        Writer out;
        out.word(static_cast<std::uint64_t>(Command::images));
        out.word(static_cast<std::uint64_t>(job.kind));
        out.word(threads);
        out.word(first_.prime);
        out.system(system);
        out.order(job.target, system.variables);
        toWorkers(world, out.bytes());
    }

    ~RankImages() override {
        try {
            stop();
        } catch (...) {  // the run is ending on an error already
        }
    }

    PrimeResult next() override {
        farm_.settleProof();
        if (taken_ == 0) {
            PrimeResult result{first_.prime, primeBasis_(first_)};
            first_ = {};
            references_.push_back(result.basis);
            taken_ = issued_ = 1;
            local_.start(threads_);
            return result;
        }
        paused_ = false;
        for (;;) {
            if (auto it = done_.find(taken_); it != done_.end()) {
                Slot slot = std::move(it->second);
                done_.erase(it);
                primeOf_.erase(taken_);
                ++taken_;
                handOut();
                if (slot.failure)
                    std::rethrow_exception(slot.failure);
                return std::move(slot.result);
            }
            handOut();
            checkCancelled();
            if (!receive())
                world_.idle();
        }
    }

    // Computed here, the workers told to record afresh at the same prime
    // when the computation records a trace.
    PrimeResult fresh() override {
        farm_.settleProof();
        const f4::ModularSystem image = drawImage();
        PrimeResult result{image.prime, primeBasis_.computeFresh(image)};
        if (traced_) {
            references_.push_back(result.basis);
            Writer out;
            out.word(static_cast<std::uint64_t>(Command::record));
            out.word(image.prime);
            toWorkers(world_, out.bytes());
        }
        return result;
    }

    PrimeResult checked() override {
        farm_.settleProof();
        const f4::ModularSystem image = drawImage();
        return {image.prime, primeBasis_.computeChecked(image)};
    }

    // As the threads' runner does: the images under way or not yet taken
    // are dropped (the workers drop theirs when the proof starts, and an
    // answer that still comes is ignored), and next() hands the same primes
    // out again, to be computed by whatever trace is recorded meanwhile.
    void pause() override {
        paused_ = true;
        ++generation_;
        for (Worker& worker : workers_)
            worker.inFlight = 0;  // what is under way is dropped on the workers
        local_.drop();
        std::map<std::uint64_t, std::uint32_t> again;
        for (std::uint64_t index = taken_; index < issued_; ++index)
            again[index] = primeOf_.at(index);
        redo_.merge(again);
        primeOf_.clear();
        done_.clear();
    }

    void stop() override {
        if (stopped_)
            return;
        farm_.settleProof();
        stopped_ = true;
        Writer out;
        out.word(static_cast<std::uint64_t>(Command::stopImages));
        toWorkers(world_, out.bytes());
        // Every image under way comes before its worker's answer.
        for (int left = world_.size() - 1; left > 0;) {
            const Message message = world_.wait(-1);
            if (message.tag != Tag::stopped)
                continue;
            --left;
            if (message.bytes.empty())
                continue;
            Reader in(message.bytes);
            figures_.replaysElsewhere += in.word();
            figures_.fullRunsElsewhere += in.word();
        }
        done_.clear();
    }

    std::size_t skipped() const override { return skipped_; }

private:
    struct Worker {
        bool ready = false;
        unsigned threads = 0;
        unsigned inFlight = 0;
    };

    f4::ModularSystem drawImage() {
        for (;;) {
            if (auto image = modular::reduceModulo(system_, primes_.next()))
                return std::move(*image);
            ++skipped_;
        }
    }

    // The index to hand out next, its prime in primeOf_: one that a pause
    // took back, else the sequence's next.
    std::uint64_t nextIndex() {
        std::uint64_t index = 0;
        std::uint32_t prime = 0;
        if (!redo_.empty()) {
            std::tie(index, prime) = *redo_.begin();
            redo_.erase(redo_.begin());
        } else {
            index = issued_++;
            prime = drawImage().prime;
        }
        primeOf_[index] = prime;
        return index;
    }

    f4::ModularSystem imageAt(std::uint32_t prime) const {
        auto image = modular::reduceModulo(system_, prime);
        if (!image)
            throw std::logic_error("MPI: a prime that divides a leading coefficient");
        return std::move(*image);
    }

    // Keeps rank 0's threads and every ready worker's busy, unless the engine paused the
    // source or the images done already wait for it.
    void handOut() {
        std::size_t busy = local_.threads();
        for (const Worker& worker : workers_)
            busy += worker.threads;
        if (paused_ || stopped_ || done_.size() >= std::max<std::size_t>(2, busy))
            return;
        while (local_.inFlight() < local_.threads()) {
            const std::uint64_t index = nextIndex();
            local_.add(index, imageAt(primeOf_.at(index)));
        }
        for (int rank = 1; rank < world_.size(); ++rank) {
            Worker& worker = workers_[static_cast<std::size_t>(rank)];
            // One more than its threads, so that a thread that is done finds
            // its next prime waiting.
            while (worker.ready && worker.inFlight < worker.threads + 1) {
                const std::uint64_t index = nextIndex();
                Writer out;
                out.word(index);
                out.word(primeOf_.at(index));
                out.word(generation_);
                world_.send(rank, Tag::imageTask, out.take());
                ++worker.inFlight;
            }
        }
    }

    bool receive() {
        bool received = false;
        for (auto& [index, slot] : local_.collect()) {
            done_[index] = std::move(slot);
            received = true;
        }
        auto message = world_.poll(-1);
        if (!message)
            return received;
        Reader in(message->bytes);
        Worker& worker = workers_[static_cast<std::size_t>(message->source)];
        if (message->tag == Tag::ready) {
            worker.ready = true;
            worker.threads = std::max<unsigned>(1, static_cast<unsigned>(in.word()));
            return true;
        }
        if (message->tag != Tag::imageResult)
            throw std::logic_error("MPI: an unexpected message while the primes run");
        const std::uint64_t index = in.word();
        Slot slot;
        slot.result.prime = static_cast<std::uint32_t>(in.word());
        const std::uint64_t generation = in.word();
        const std::uint64_t epoch = in.word();
        ++figures_.primesElsewhere;
        if (generation != generation_)
            return true;  // handed out before a pause: handed out again since
        --worker.inFlight;
        switch (static_cast<ImageStatus>(in.word())) {
        case ImageStatus::image:
            slot.result.basis =
                readImage(in, epoch < references_.size() ? &references_[epoch] : nullptr);
            break;
        case ImageStatus::outOfMemory:
            slot.failure = std::make_exception_ptr(std::bad_alloc());
            break;
        case ImageStatus::failed:
            slot.failure = std::make_exception_ptr(std::runtime_error(in.text()));
            break;
        }
        done_[index] = std::move(slot);
        return true;
    }

    RankFarm& farm_;
    Communicator& world_;
    const modular::IntegerSystem& system_;
    const modular::PrimeBasis& primeBasis_;
    bool traced_;  // the computation replays a trace, which `record` replaces
    modular::PrimeSequence primes_;
    RankFarm::Figures& figures_;
    std::vector<Worker> workers_;  // by rank; rank 0's unused
    unsigned threads_;             // rank 0's
    LocalPrimes local_;
    f4::ModularSystem first_;
    // The images the workers' answers are on, by epoch: the first prime's,
    // then each recorded afresh.
    std::vector<std::vector<f4::ModularPolynomial>> references_;
    std::map<std::uint64_t, Slot> done_;
    std::map<std::uint64_t, std::uint32_t> primeOf_;  // of the indices under way or done
    std::map<std::uint64_t, std::uint32_t> redo_;     // dropped by a pause, to go out again
    std::uint64_t generation_ = 0;                    // of the pauses
    std::uint64_t issued_ = 0;
    std::uint64_t taken_ = 0;
    std::size_t skipped_ = 0;
    bool paused_ = false;
    bool stopped_ = false;
};

// One run of the proof's tasks: rank 0's threads and the workers' ranges
// from one queue.
class ProofQueue {
public:
    ProofQueue(Communicator& world, modular::TaskSet& tasks, RankFarm::Figures& figures)
        : world_(world),
          tasks_(tasks),
          figures_(figures),
          total_(tasks.size()),
          cap_(std::max<std::size_t>(1, total_ / (8 * static_cast<std::size_t>(world.size())))),
          pace_(static_cast<std::size_t>(world.size()), 0) {}

    modular::TaskVerdict run(unsigned threads) {
        std::vector<WorkerThread> local =
            startWorkers(threads, [this](unsigned worker) { runHere(worker); });
        std::exception_ptr failure;
        try {
            serveWorkers(local.size());
        } catch (...) {
            failure = std::current_exception();
            stop_ = true;
        }
        for (auto& thread : local)
            if (auto thrown = thread.join(); thrown && !failure)
                failure = thrown;
        if (failure)
            std::rethrow_exception(failure);
        modular::TaskVerdict verdict;
        verdict.passed = !refuted_;
        verdict.refutedBy = refutedBy_;
        verdict.tasksRun = run_;
        return verdict;
    }

private:
    void runHere(unsigned worker) {
        try {
            for (;;) {
                if (stop_)
                    break;
                const std::size_t task = next_++;
                if (task >= total_)
                    break;
                ++run_;
                if (!tasks_.run(task, worker))
                    refute(task);
            }
        } catch (...) {
            stop_ = true;
            ++localDone_;
            throw;
        }
        ++localDone_;
    }

    void refute(std::size_t task) {
        const std::lock_guard<std::mutex> guard(lock_);
        if (!refuted_) {
            refuted_ = true;
            refutedBy_ = task;
        }
        stop_ = true;
    }

    // Until every worker has sent its last verdict and rank 0's threads are
    // done.
    void serveWorkers(std::size_t localThreads) {
        int working = world_.size() - 1;
        while (working > 0 || localDone_ < localThreads) {
            checkCancelled();
            auto message = world_.poll(Tag::proofRequest);
            if (!message) {
                world_.idle();
                continue;
            }
            if (!answer(*message))
                --working;
        }
    }

    // The verdict on a worker's tasks since its last request, and its next
    // range (none when the proof needs no more); false for its last word.
    bool answer(const Message& message) {
        Reader in(message.bytes);
        const std::uint64_t ran = in.word();
        const bool passed = in.word() != 0;
        const std::uint64_t refutedBy = in.word();
        const double seconds = static_cast<double>(in.word()) * 1e-9;
        const auto threads = static_cast<std::size_t>(std::max<std::uint64_t>(1, in.word()));
        const bool last = in.word() != 0;
        run_ += ran;
        figures_.tasksElsewhere += ran;
        if (passed)
            tasks_.ranElsewhere(ran);
        else
            refute(refutedBy);
        const auto rank = static_cast<std::size_t>(message.source);
        if (ran > 0)
            pace_[rank] = seconds / static_cast<double>(ran);
        if (last)
            return false;
        std::uint64_t begin = total_, end = total_;
        if (!stop_) {
            const std::size_t size = rangeSize(pace_[rank], threads);
            begin = std::min<std::uint64_t>(next_.fetch_add(size), total_);
            end = std::min<std::uint64_t>(begin + size, total_);
        }
        Writer out;
        out.word(begin);
        out.word(end);
        world_.send(message.source, Tag::proofRange, out.take());
        return true;
    }

    // About 10 ms of the rank's work (a request's round trip, with the
    // polls' sleeps, is some 0.2 ms), and at most an eighth of each rank's
    // share, so that the ranks end close together.
    std::size_t rangeSize(double secondsPerTask, std::size_t threads) const {
        constexpr double rangeSeconds = 0.01;
        if (secondsPerTask <= 0)
            return std::min(cap_, threads);
        const double tasks = rangeSeconds / secondsPerTask;
        return std::clamp<std::size_t>(static_cast<std::size_t>(tasks), 1, cap_);
    }

    Communicator& world_;
    modular::TaskSet& tasks_;
    RankFarm::Figures& figures_;
    const std::size_t total_;
    const std::size_t cap_;
    std::vector<double> pace_;  // seconds a task, by rank, as last measured
    std::atomic<std::size_t> next_{0};
    std::atomic<std::size_t> run_{0};
    std::atomic<std::size_t> localDone_{0};
    std::atomic<bool> stop_{false};
    std::mutex lock_;
    bool refuted_ = false;
    std::size_t refutedBy_ = 0;
};

}  // namespace

std::unique_ptr<modular::ImageSource> RankFarm::images(const modular::IntegerSystem& system,
                                                       const modular::PrimeBasis& primeBasis,
                                                       const modular::ImageJob& job,
                                                       unsigned threads, std::uint64_t seed) {
    settleProof();
    return std::make_unique<RankImages>(*this, world_, system, primeBasis, job, threads, seed,
                                        figures_);
}

void RankFarm::proofAhead(const modular::ProofJob& job, unsigned threads) {
    settleProof();
    Writer out;
    out.word(static_cast<std::uint64_t>(Command::proof));
    out.word(threads);
    out.system(job.input);
    out.polynomials(job.candidate);
    toWorkers(world_, out.bytes());
    proofAnnounced_ = true;
}

modular::TaskVerdict RankFarm::prove(const modular::ProofJob& job, modular::TaskSet& tasks,
                                     unsigned threads) {
    if (!proofAnnounced_)
        proofAhead(job, threads);
    proofAnnounced_ = false;
    return ProofQueue(world_, tasks, figures_).run(threads);
}

void RankFarm::settleProof() {
    if (!proofAnnounced_)
        return;
    proofAnnounced_ = false;
    Writer none;
    none.word(0);
    none.word(0);
    for (int left = world_.size() - 1; left > 0;) {
        const Message message = world_.wait(-1);
        if (message.tag != Tag::proofRequest)
            continue;  // an image of a paused source: dropped
        Reader in(message.bytes);
        for (int word = 0; word < 5; ++word)
            in.word();
        if (in.word() != 0)
            --left;  // its last word
        else
            world_.send(message.source, Tag::proofRange, none.bytes());
    }
}

void RankFarm::report(Statistics& statistics) const {
    if (figures_.replaysElsewhere > 0)
        statistics.count("primes by trace replay",
                         static_cast<std::int64_t>(figures_.replaysElsewhere));
    if (figures_.fullRunsElsewhere > 0)
        statistics.count("primes by full F4 run",
                         static_cast<std::int64_t>(figures_.fullRunsElsewhere));
    statistics.set("ranks", world_.size());
    statistics.set("primes computed on other ranks",
                   static_cast<std::int64_t>(figures_.primesElsewhere));
    statistics.set("proof tasks run on other ranks",
                   static_cast<std::int64_t>(figures_.tasksElsewhere));
    statistics.set("bytes shipped",
                   static_cast<std::int64_t>(world_.bytesSent() + world_.bytesReceived()));
    statistics.seconds("seconds rank 0 waited for the others", world_.secondsWaiting());
}

void RankFarm::finish(int status) {
    settleProof();
    Writer out;
    out.word(static_cast<std::uint64_t>(Command::finish));
    out.word(static_cast<std::uint64_t>(static_cast<std::int64_t>(status)));
    toWorkers(world_, out.bytes());
    // What the workers still send is dropped; each ends with `stopped`.
    for (int left = world_.size() - 1; left > 0;)
        if (world_.wait(-1).tag == Tag::stopped)
            --left;
    while (!world_.sendsDone())
        world_.idle();
}

}  // namespace groebner::mpi
