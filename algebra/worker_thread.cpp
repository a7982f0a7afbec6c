#include "algebra/worker_thread.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <new>

#include <flint/flint.h>

#include "algebra/cancellation.h"

namespace groebner {

namespace {

thread_local ThreadShortage* shortageInForce = nullptr;

}  // namespace

struct WorkerThread::State {
    std::function<void()> body;
    const Cancellation* cancellation;
    ThreadShortage* shortage;
    std::exception_ptr failure;
    pthread_t thread{};
    void* stack = nullptr;  // mapped by start (under a limit), unmapped once joined
};

void* WorkerThread::run(void* argument) {
    auto& state = *static_cast<WorkerThread::State*>(argument);
    {
        const CancellationScope cancellation(state.cancellation);
        const ThreadShortageScope shortage(state.shortage);
        try {
            state.body();
        } catch (...) {
            // Keeping the exception allocates nothing: it is already made.
            state.failure = std::current_exception();
        }
    }
    flint_cleanup();  // FLINT's caches are per thread: free this one's
    return nullptr;
}

// Two MiB: far more than the engines' frames, GMP's and FLINT's stack
// temporaries (at most some 64 KiB a call) and the thread's own storage need,
// and a quarter of the usual default, so that a limit on the address space
// leaves room for the data.
std::size_t WorkerThread::stackBytes() {
    return std::max<std::size_t>(std::size_t{2} << 20, PTHREAD_STACK_MIN);
}

// Under a limit on the address space the stack is the worker's own mapping
// rather than one of the threads library, which keeps the stacks of ended
// threads mapped for reuse: what a pool of threads took is then free again
// for the data once it is joined. Its lowest page is the guard against
// overflow. Without a limit the library's reuse saves the mapping each time.
bool WorkerThread::start(std::function<void()> body) {
    if (state_ != nullptr)
        join();
    std::unique_ptr<State> state;
    try {
        state.reset(new State{std::move(body), currentCancellation(), shortageInForce, {}, {}});
    } catch (const std::bad_alloc&) {
        return false;
    }
    const std::size_t bytes = stackBytes();
    void* stack = nullptr;
    if (addressSpaceLeft()) {
        stack = mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
        if (stack == MAP_FAILED)
            return false;
        if (mprotect(stack, static_cast<std::size_t>(sysconf(_SC_PAGESIZE)), PROT_NONE) != 0) {
            munmap(stack, bytes);
            return false;
        }
    }
    pthread_attr_t attributes;
    int error = pthread_attr_init(&attributes);
    if (error == 0) {
        error = stack != nullptr ? pthread_attr_setstack(&attributes, stack, bytes)
                                 : pthread_attr_setstacksize(&attributes, bytes);
        if (error == 0)
            error = pthread_create(&state->thread, &attributes, run, state.get());
        pthread_attr_destroy(&attributes);
    }
    if (error != 0) {
        if (stack != nullptr)
            munmap(stack, bytes);
        return false;
    }
    state->stack = stack;
    state_ = std::move(state);
    return true;
}

std::exception_ptr WorkerThread::join() {
    if (state_ == nullptr)
        return nullptr;
    pthread_join(state_->thread, nullptr);
    if (state_->stack != nullptr)
        munmap(state_->stack, stackBytes());
    std::exception_ptr failure = std::move(state_->failure);
    state_.reset();
    return failure;
}

WorkerThread::WorkerThread() = default;

WorkerThread::~WorkerThread() { join(); }

WorkerThread::WorkerThread(WorkerThread&& other) noexcept
    : state_(std::move(other.state_)) {}

WorkerThread& WorkerThread::operator=(WorkerThread&& other) noexcept {
    if (this != &other) {
        join();
        state_ = std::move(other.state_);
    }
    return *this;
}

void ThreadShortage::record(unsigned asked, unsigned started) {
    const std::lock_guard<std::mutex> guard(lock_);
    if (asked - started > worst_.asked - worst_.started)
        worst_ = {asked, started};
}

ThreadShortage::Shortfall ThreadShortage::worst() const {
    const std::lock_guard<std::mutex> guard(lock_);
    return worst_;
}

ThreadShortage* currentThreadShortage() { return shortageInForce; }

ThreadShortageScope::ThreadShortageScope(ThreadShortage* shortage) : previous_(shortageInForce) {
    shortageInForce = shortage;
}

ThreadShortageScope::~ThreadShortageScope() { shortageInForce = previous_; }

namespace {

// The address space the process has mapped (VmSize, which RLIMIT_AS bounds),
// from /proc/self/statm; 0 where it cannot be read.
std::uint64_t mappedBytes() {
    const int file = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return 0;
    char text[64] = {};
    const ssize_t length = read(file, text, sizeof text - 1);
    close(file);
    std::uint64_t pages = 0;
    for (ssize_t k = 0; k < length && text[k] >= '0' && text[k] <= '9'; ++k)
        pages = pages * 10 + static_cast<std::uint64_t>(text[k] - '0');
    return pages * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

// Under a limit on the address space the stacks of one pool take at most a
// quarter of what is left of it, so that the limit goes to the data first:
// the workers that fit, of `asked`.
unsigned stacksThatFit(unsigned asked) {
    const std::optional<std::uint64_t> left = addressSpaceLeft();
    if (!left)
        return asked;
    return static_cast<unsigned>(
        std::min<std::uint64_t>(asked, *left / 4 / WorkerThread::stackBytes()));
}

}  // namespace

std::optional<std::uint64_t> addressSpaceLeft() {
    struct rlimit limit {};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::nullopt;
    const std::uint64_t mapped = mappedBytes();
    return mapped < limit.rlim_cur ? limit.rlim_cur - mapped : 0;
}

std::vector<WorkerThread> startWorkers(unsigned count, const std::function<void(unsigned)>& body) {
    std::vector<WorkerThread> workers;
    unsigned fitting = stacksThatFit(count);
    try {
        workers.reserve(fitting);
    } catch (const std::bad_alloc&) {
        fitting = 0;
    }
    while (workers.size() < fitting) {
        const auto k = static_cast<unsigned>(workers.size());
        // Each worker holds a copy of the body: the pool outlives this call.
        std::function<void()> own;
        try {
            own = [body, k] { body(k); };
        } catch (const std::bad_alloc&) {
            break;
        }
        WorkerThread worker;
        if (!worker.start(std::move(own)))
            break;
        workers.push_back(std::move(worker));  // reserved: cannot throw
    }
    if (workers.size() < count && shortageInForce != nullptr)
        shortageInForce->record(count, static_cast<unsigned>(workers.size()));
    return workers;
}

}  // namespace groebner
