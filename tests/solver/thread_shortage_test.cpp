// Threads that the system refuses: pthread_create of this test program fails,
// while armed, once a given number of threads has started, as it does under
// a thread quota or a full address space. Every computation must still give
// the same result, on the threads that started, down to the calling thread
// alone, and count what it went without.

#include <dlfcn.h>
#include <pthread.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <variant>
#include <vector>

#include "algebra/statistics.h"
#include "solver/solver.h"
#include "systems.h"

namespace {

std::atomic<bool> armed{false};
std::atomic<int> startsLeft{0};
std::atomic<int> refused{0};

}  // namespace

// Every thread of the program (and of the sanitizers' interceptor after it)
// starts here; the system's pthread_create is the next one in the search order.
extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes,
                              void* (*start)(void*), void* argument) {
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const auto system = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    if (armed && startsLeft.fetch_sub(1) <= 0) {
        ++refused;
        return EAGAIN;
    }
    return system(thread, attributes, start, argument);
}

namespace groebner::solver {
namespace {

std::int64_t threadsNotStarted(const Statistics& statistics) {
    for (const auto& [name, value] : statistics.entries())
        if (name == "threads not started")
            return std::get<std::int64_t>(value);
    return 0;
}

TEST(ThreadShortage, EveryRefusedThreadLeavesTheResultUnchanged) {
    System lex = cyclic(4);  // lex goes through the change of order and its proof
    lex.order = {{OrderKind::lex, 4}};
    for (const System& system : {cyclic(5), lex}) {
        Options options;
        options.threads = 4;
        options.seed = 11;
        options.cancel = [] { return false; };  // the watcher is a thread too
        const std::vector<Polynomial> expected = reducedBasis(system, options).basis;
        ASSERT_FALSE(expected.empty());
        int points = 0;
        for (int started = 0;; ++started) {
            SCOPED_TRACE("threads started before the refusals: " + std::to_string(started));
            Statistics statistics;
            options.statistics = &statistics;
            refused = 0;
            startsLeft = started;
            armed = true;
            const Result result = reducedBasis(system, options);
            armed = false;
            EXPECT_EQ(result.outcome, Outcome::basis);
            EXPECT_EQ(result.basis, expected);
            if (refused == 0)
                break;  // past the last thread the computation starts
            ++points;
            EXPECT_GT(threadsNotStarted(statistics), 0);
            // The result says the same as the statistics.
            EXPECT_EQ(result.shortfall.asked - result.shortfall.started,
                      threadsNotStarted(statistics));
            EXPECT_EQ(result.shortfall.rerunFrom, 0u);
            if (::testing::Test::HasFailure())
                break;
        }
        EXPECT_GT(points, 2) << "the computation started hardly any thread";
    }
}

}  // namespace
}  // namespace groebner::solver
