/*
 * Keeps one rank in a loop that polls for messages, starts or feeds the job each one asks for, and
 * sends back results until an exit status arrives. The communicator is used on the serving thread
 * alone: the image and proof threads compute, leave their results under a mutex, and the loop
 * collects them. At most one image job exists at a time, and it outlasts a proof, which drops its
 * primes but keeps its threads and recorded images. A proof runs a polling loop of its own, which
 * passes messages other than ranges to the same handler, so a finish command also ends the rank
 * from inside a proof.
 */
#include "mpi/worker.h"

#include <signal.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string>
#include <variant>

#include "algebra/cancellation.h"
#include "algebra/worker_thread.h"
#include "modular/certificate.h"
#include "modular/f4_prime_basis.h"
#include "modular/fglm_route.h"
#include "modular/parallel.h"
#include "mpi/protocol.h"
#include "mpi/wire.h"

namespace groebner::mpi {

// Reads rank, kind and task separated by colons: "2:prime:5" has its colons at 1 and 7, so the
// kind is the five characters from 2, the rank is 2 and the task 5. A missing colon, another kind
// or a number that does not convert gives the default Fault.
Fault faultFromEnvironment() {
    Fault fault;
    const char* given = std::getenv("GROEBNER_MPI_FAULT");
    if (given == nullptr)
        return fault;
    const std::string text = given;
    const auto first = text.find(':');
    // A search from npos finds nothing, so text without any colon ends at the same check as text
    // with one.
    const auto second = text.find(':', first == std::string::npos ? first : first + 1);
    if (second == std::string::npos)
        return fault;
    const std::string kind = text.substr(first + 1, second - first - 1);
    if (kind != "prime" && kind != "proof")
        return fault;
    try {
        fault.rank = std::stoi(text.substr(0, first));
        fault.task = std::stoull(text.substr(second + 1));
    } catch (const std::exception&) {
        // A fresh Fault, because the rank may already be stored when the task fails to convert, as
        // in "3:prime:x".
        return Fault{};
    }
    fault.kind = kind == "prime" ? Fault::Kind::prime : Fault::Kind::proof;
    return fault;
}

namespace {

// Counts the tasks given to this rank, and ends it as a crash would at the
// one the fault injection names.
class TaskCounter {
public:
    explicit TaskCounter(int rank) : fault_(faultFromEnvironment()), rank_(rank) {}
    void given(Fault::Kind kind) {
        // Counting starts at 1 and runs separately for primes and proof tasks. The count rises
        // before the comparison, so task 1 names the first one given. SIGKILL cannot be caught, so
        // no destructor runs and nothing more is sent.
        const std::uint64_t count = ++given_[kind == Fault::Kind::prime ? 0 : 1];
        if (rank_ == fault_.rank && kind == fault_.kind && count == fault_.task)
            raise(SIGKILL);
    }

private:
    Fault fault_;
    int rank_;
    std::uint64_t given_[2] = {0, 0};
};

// One system's images on this rank's threads: the first prime's computed at
// once, the others as rank 0 hands them out.
class ImageJob {
public:
    // Takes the words in the order they were written, then computes the first prime on the calling
    // thread. The threads start last because work() uses the newest entries of references_ and
    // epochs_ without checking that there are any.
    explicit ImageJob(Reader& in) {
        const auto kind = static_cast<modular::ImageJob::Kind>(in.word());
        threads_ = modular::threadCount(static_cast<unsigned>(in.word()));
        const auto firstPrime = static_cast<std::uint32_t>(in.word());
        system_ = in.system();
        const MonomialOrder target = in.order();
        if (kind == modular::ImageJob::Kind::f4) {
            f4_ = std::make_unique<modular::F4Primes>(noProgress(), threads_);
            primeBasis_ = std::make_unique<modular::PrimeBasis>(f4_->primeBasis());
        } else {
            primeBasis_ = std::make_unique<modular::PrimeBasis>(
                modular::changeOfOrderImages(target));
        }
        references_.push_back((*primeBasis_)(imageAt(firstPrime)));
        epochs_.push_back(std::make_unique<Cancellation>(&stop_));
        workers_ = startWorkers(threads_, [this](unsigned) { work(); });
    }

    ~ImageJob() {
        {
            // The flag is set before the cancellation is requested, so a thread that catches
            // Cancelled finds it true and returns instead of taking another prime. Setting it
            // under the lock keeps a thread from missing it between testing the condition and
            // going to sleep.
            const std::lock_guard<std::mutex> guard(lock_);
            stopping_ = true;
        }
        stop_.request();
        changed_.notify_all();
        for (auto& worker : workers_)
            worker.join();
    }

    unsigned threads() const {
        return static_cast<unsigned>(std::max<std::size_t>(1, workers_.size()));
    }

    void add(std::uint64_t index, std::uint32_t prime, std::uint64_t generation) {
        {
            const std::lock_guard<std::mutex> guard(lock_);
            tasks_.push_back({index, prime, generation});
        }
        changed_.notify_one();
    }

    // Drops the primes waiting and cancels those under way: rank 0 hands
    // them out again after the proof, if it needs them.
    void drop() {
        // Clearing the queue, cancelling and opening the new epoch happen under one lock, so no
        // prime added later can start under the cancelled one. Answers already finished stay in
        // answers_ and are still sent.
        const std::lock_guard<std::mutex> guard(lock_);
        tasks_.clear();
        epochs_.back()->request();
        epochs_.push_back(std::make_unique<Cancellation>(&stop_));
    }

    // A new trace, recorded at `prime`, whose image the answers after it are on.
    void record(std::uint32_t prime) {
        // Computed before the lock is taken, so the threads can go on taking primes meanwhile.
        // Primes taken after the push name the new image in their answers; those under way keep
        // the index they started with.
        auto image = primeBasis_->computeFresh(imageAt(prime));
        const std::lock_guard<std::mutex> guard(lock_);
        references_.push_back(std::move(image));
    }

    // What `stopped` tells rank 0: the images by trace replay, and by a full
    // F4 run when a replay failed (the recordings rank 0 made as well are
    // left out).
    std::string figures() const {
        // Starts at 1 for the first prime, which the constructor computes. With 4 full runs and 2
        // traces recorded afresh, recordings is 3 and one full run is left to report.
        std::int64_t replays = 0, fullRuns = 0, recordings = 1;
        if (f4_) {
            Statistics statistics;
            f4_->report(statistics);
            for (const auto& [name, value] : statistics.entries()) {
                const auto* number = std::get_if<std::int64_t>(&value);
                if (number == nullptr)
                    continue;
                if (name == "primes by trace replay")
                    replays = *number;
                else if (name == "primes by full F4 run")
                    fullRuns = *number;
                else if (name == "traces recorded afresh")
                    recordings += *number;
            }
        }
        Writer out;
        out.word(static_cast<std::uint64_t>(replays));
        // Without f4_ there are no full runs and the difference is -1; the clamp makes it 0 rather
        // than a huge unsigned word.
        out.word(static_cast<std::uint64_t>(std::max<std::int64_t>(0, fullRuns - recordings)));
        return out.take();
    }

    // The answers done, to be sent.
    std::deque<std::string> answers() {
        // The whole queue is taken at once, so sending happens outside the lock and does not hold
        // up a thread that has an answer to store.
        const std::lock_guard<std::mutex> guard(lock_);
        return std::move(answers_);
    }

private:
    struct Task {
        std::uint64_t index;
        std::uint32_t prime;
        std::uint64_t generation;  // rank 0's, echoed
    };

    // Reads system_ without the lock, since it does not change once the threads run. The exception
    // becomes a failed answer when thrown in work(), but leaves the constructor and record() for
    // the caller.
    f4::ModularSystem imageAt(std::uint32_t prime) const {
        auto image = modular::reduceModulo(system_, prime);
        if (!image)
            throw std::logic_error("MPI: a prime that divides a leading coefficient");
        return std::move(*image);
    }

    // The lock is held except while an image is computed and written, and each path back to the
    // top of the loop holds it again, as the wait requires.
    void work() {
        const CancellationScope cancellation(&stop_);
        std::unique_lock<std::mutex> guard(lock_);
        for (;;) {
            changed_.wait(guard, [&] { return stopping_ || !tasks_.empty(); });
            if (stopping_)
                return;
            const Task task = tasks_.front();
            tasks_.pop_front();
            // This is an index into references_, not into epochs_: record() lengthens the first
            // and drop() the second. After one record and two drops, a prime is sent with epoch 1
            // but runs under epochs_[2].
            const std::size_t epoch = references_.size() - 1;
            const CancellationScope dropped(epochs_.back().get());
            guard.unlock();
            Writer out;
            out.word(task.index);
            out.word(task.prime);
            out.word(task.generation);
            out.word(epoch);
            try {
                const auto image = (*primeBasis_)(imageAt(task.prime));
                out.word(static_cast<std::uint64_t>(ImageStatus::image));
                guard.lock();
                // The lookup needs the lock because record() may be appending; the pointer stays
                // valid after the unlock because appending to a deque does not move its elements.
                const auto* reference = &references_[epoch];
                guard.unlock();
                writeImage(out, image, reference);
            } catch (const Cancelled&) {  // dropped, or the job stops
                // A cancelled prime gets no answer: what was written to out is discarded.
                guard.lock();
                if (stopping_)
                    return;
                continue;
            } catch (const std::bad_alloc&) {
                out.word(static_cast<std::uint64_t>(ImageStatus::outOfMemory));
            } catch (const std::exception& error) {
                out.word(static_cast<std::uint64_t>(ImageStatus::failed));
                out.text(error.what());
            }
            guard.lock();
            answers_.push_back(out.take());
        }
    }

    modular::IntegerSystem system_;
    unsigned threads_ = 1;
    std::unique_ptr<modular::F4Primes> f4_;
    // Declared after f4_, from which it is made in the f4 case, so it is destroyed first.
    std::unique_ptr<modular::PrimeBasis> primeBasis_;
    // Guards references_, tasks_, answers_, stopping_ and epochs_.
    std::mutex lock_;
    std::condition_variable changed_;
    // By epoch; only appended to, so an element stays where it is (a deque).
    std::deque<std::vector<f4::ModularPolynomial>> references_;
    std::deque<Task> tasks_;
    std::deque<std::string> answers_;
    bool stopping_ = false;
    Cancellation stop_;
    // Each drop starts a new epoch, whose cancellation the primes started in
    // it run under; kept to the end (a few, one a proof).
    std::vector<std::unique_ptr<Cancellation>> epochs_;
    std::vector<WorkerThread> workers_;
};

// The proof's tasks on this rank's threads, fed range after range without
// a pause between them: a thread that ends a task takes the next one queued,
// whichever range it is of.
class ProofPool {
public:
    ProofPool(modular::TaskSet& tasks, unsigned threads) : tasks_(tasks) {
        threads_ = startWorkers(threads, [this](unsigned worker) { work(worker); });
        // With no thread, queued_ would never fall and prove() would wait without end. Nothing
        // needs joining when this throws.
        if (threads_.empty())
            throw std::runtime_error("no thread for the proof could be started");
    }
    ~ProofPool() {
        {
            // Threads leave at their next wait even if ranges remain; a task already running is
            // finished first, and the join waits for it.
            const std::lock_guard<std::mutex> guard(lock_);
            stopping_ = true;
        }
        changed_.notify_all();
        for (auto& thread : threads_)
            thread.join();
    }

    unsigned threads() const { return static_cast<unsigned>(threads_.size()); }

    // The range must not be empty: work() takes a task before comparing the ends, so a range 5 to
    // 5 would run task 5, move on to 6 and never be removed. Ranges that arrive after a refutation
    // are discarded.
    void add(std::uint64_t begin, std::uint64_t end) {
        {
            const std::lock_guard<std::mutex> guard(lock_);
            if (!refuted_)
                ranges_.push_back({begin, end});
            queued_ += refuted_ ? 0 : end - begin;
        }
        changed_.notify_all();
    }

    std::uint64_t queued() {
        const std::lock_guard<std::mutex> guard(lock_);
        return queued_;
    }
    bool idle() {
        const std::lock_guard<std::mutex> guard(lock_);
        // The first exception a task threw surfaces here, on the calling thread. Both counts are
        // needed, since the queue is empty while the last tasks still run.
        if (failure_)
            std::rethrow_exception(failure_);
        return queued_ == 0 && running_ == 0;
    }

    // The verdict on the tasks done since the last one.
    modular::TaskVerdict verdict() {
        const std::lock_guard<std::mutex> guard(lock_);
        modular::TaskVerdict verdict;
        verdict.tasksRun = done_;
        // A refutation is reported once, so passed must be worked out before reported_ is updated.
        // If task 7 refutes, the next verdict has passed false and refutedBy 7; later ones have
        // passed true, and their refutedBy means nothing.
        verdict.passed = !refuted_ || reported_;
        verdict.refutedBy = refutedBy_;
        reported_ = refuted_;
        done_ = 0;
        return verdict;
    }

private:
    void work(unsigned worker) {
        std::unique_lock<std::mutex> guard(lock_);
        for (;;) {
            changed_.wait(guard, [&] { return stopping_ || !ranges_.empty(); });
            if (stopping_)
                return;
            // The names refer to the queue's front element, so the increment shortens the range in
            // place: 10 to 13 yields 10, 11 and 12, and is then removed. The task number is a copy
            // because the pop ends those references.
            auto& [begin, end] = ranges_.front();
            const std::uint64_t task = begin++;
            if (begin == end)
                ranges_.pop_front();
            // Both counts change under the same lock, so idle() cannot see the task as neither
            // queued nor running.
            --queued_;
            ++running_;
            guard.unlock();
            // Stays true when the task throws, so an exception is kept as a failure and not taken
            // for a refutation.
            bool passed = true;
            std::exception_ptr failure;
            try {
                passed = tasks_.run(task, worker);
            } catch (...) {
                failure = std::current_exception();
            }
            guard.lock();
            --running_;
            ++done_;
            if (failure && !failure_)
                failure_ = failure;
            // Keeps the first refuting task to finish, which need not be the one with the lowest
            // number.
            if (!passed && !refuted_) {
                refuted_ = true;
                refutedBy_ = task;
            }
            if (!passed || failure) {
                // Tasks not yet started are given up, while those on other threads finish and
                // still count in done_.
                ranges_.clear();
                queued_ = 0;
            }
        }
    }

    modular::TaskSet& tasks_;
    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<std::pair<std::uint64_t, std::uint64_t>> ranges_;
    std::uint64_t queued_ = 0;   // tasks in ranges_
    unsigned running_ = 0;
    std::uint64_t done_ = 0;     // since the last verdict
    bool refuted_ = false;
    bool reported_ = false;      // the refutation went out with a verdict
    std::uint64_t refutedBy_ = 0;
    std::exception_ptr failure_;
    bool stopping_ = false;
    std::vector<WorkerThread> threads_;
};

class Worker {
public:
    explicit Worker(Communicator& world) : world_(world), tasks_(world.rank()) {}

    int serve() {
        for (;;) {
            sendAnswers();
            auto message = world_.poll(-1, 0);
            if (!message) {
                world_.idle();
                continue;
            }
            if (auto status = handle(*message))
                return *status;
        }
    }

private:
    // The exit status once rank 0 told it.
    std::optional<int> handle(const Message& message) {
        Reader in(message.bytes);
        if (message.tag == Tag::imageTask) {
            tasks_.given(Fault::Kind::prime);
            const std::uint64_t index = in.word();
            const auto prime = static_cast<std::uint32_t>(in.word());
            const std::uint64_t generation = in.word();
            // A prime that arrives when there is no job is ignored, though the counter has counted
            // it.
            if (images_)
                images_->add(index, prime, generation);
            return std::nullopt;
        }
        if (message.tag != Tag::control)
            throw std::logic_error("MPI: an unexpected message");
        switch (static_cast<Command>(in.word())) {
        case Command::images: {
            tasks_.given(Fault::Kind::prime);
            // Ends the old job first, so its threads are joined before the new one computes its
            // first prime; answers not yet collected go with it.
            images_.reset();
            images_ = std::make_unique<ImageJob>(in);
            Writer out;
            out.word(images_->threads());
            world_.send(0, Tag::ready, out.take());
            break;
        }
        case Command::record:
            if (images_)
                images_->record(static_cast<std::uint32_t>(in.word()));
            break;
        case Command::stopImages: {
            // The figures are read from the job, so they must be taken before it is destroyed.
            // Without a job the message is empty.
            std::string figures = images_ ? images_->figures() : std::string();
            images_.reset();
            world_.send(0, Tag::stopped, std::move(figures));
            break;
        }
        case Command::proof:
            return prove(in);
        case Command::finish:
            // The word goes through a signed type so that a negative status survives: 2^64 - 1
            // becomes -1.
            return finish(static_cast<int>(static_cast<std::int64_t>(in.word())));
        }
        return std::nullopt;
    }

    std::optional<int> finish(int status) {
        images_.reset();
        world_.send(0, Tag::stopped, {});
        // Returning ends serve(), so the messages still being sent are waited for here.
        while (!world_.sendsDone())
            world_.idle();
        return status;
    }

    void sendAnswers() {
        if (!images_)
            return;
        for (auto& answer : images_->answers())
            world_.send(0, Tag::imageResult, std::move(answer));
    }

    // Asks for ranges of the proof's tasks until rank 0 has none left, the
    // next one while the threads still have a task each of the last; a
    // control message meanwhile (the end of the run) is handled as always.
    std::optional<int> prove(Reader& in) {
        // The proof command itself counts as proof task 1, and each non-empty range after it as
        // one more.
        tasks_.given(Fault::Kind::proof);
        if (images_)
            images_->drop();
        const unsigned threads = modular::threadCount(static_cast<unsigned>(in.word()));
        const modular::IntegerSystem input = in.system();
        const auto candidate = in.polynomials();
        const auto tasks = modular::proofTasks(input, candidate, threads);
        // The pool keeps a reference to the task set and is declared after it, so each return
        // joins the threads before the tasks are destroyed.
        ProofPool pool(*tasks, threads);
        auto since = std::chrono::steady_clock::now();
        const auto report = [&](bool last) {
            const auto now = std::chrono::steady_clock::now();
            const auto nanoseconds =
                std::chrono::duration_cast<std::chrono::nanoseconds>(now - since).count();
            // Each report starts the next interval, and verdict() resets its count, so time and
            // tasks cover the same stretch and nothing is reported twice.
            since = now;
            world_.send(0, Tag::proofRequest,
                        request(pool.verdict(), static_cast<std::uint64_t>(nanoseconds),
                                pool.threads(), last));
        };
        report(false);
        // Keeps at most one request outstanding: set when one is sent, cleared by the range that
        // answers it.
        bool asked = true;
        bool noneLeft = false;
        for (;;) {
            sendAnswers();
            // The last report waits until the pool is idle, so that its verdict includes the tasks
            // that were still running.
            if (noneLeft && pool.idle()) {
                report(true);
                return std::nullopt;
            }
            // Queued tasks exclude running ones: with 8 threads, the next range is requested once
            // 8 or fewer tasks wait. A refutation empties the queue, so it is reported as soon as
            // no request is outstanding.
            if (!asked && !noneLeft && pool.queued() <= pool.threads()) {
                report(false);
                asked = true;
            }
            auto message = world_.poll(-1, 0);
            if (!message) {
                world_.idle();
                continue;
            }
            if (message->tag != Tag::proofRange) {
                // A status here means the run is over: it goes up to serve(), and the pool is
                // destroyed on the way.
                if (auto status = handle(*message))
                    return status;
                continue;
            }
            asked = false;
            Reader range(message->bytes);
            const std::uint64_t begin = range.word();
            const std::uint64_t end = range.word();
            // An empty range means rank 0 has no more tasks; it must not reach the pool.
            if (begin >= end) {
                noneLeft = true;
                continue;
            }
            tasks_.given(Fault::Kind::proof);
            pool.add(begin, end);
        }
    }

    // A request for a range, or the last word on the proof: the tasks run
    // since the last request, passed, the refuting task, the nanoseconds
    // since the last request, the threads, whether it is the last.
    static std::string request(const modular::TaskVerdict& verdict, std::uint64_t nanoseconds,
                               unsigned threads, bool last) {
        Writer out;
        out.word(verdict.tasksRun);
        out.word(verdict.passed);
        out.word(verdict.refutedBy);
        out.word(nanoseconds);
        out.word(threads);
        out.word(last);
        return out.take();
    }

    Communicator& world_;
    TaskCounter tasks_;
    // Null when no image job is under way.
    std::unique_ptr<ImageJob> images_;
};

}  // namespace

int serveAsWorker(Communicator& world) { return Worker(world).serve(); }

}  // namespace groebner::mpi
