// Memory running out at any point of a run: the run from reading the input to
// replacing the output is repeated with the N-th allocation failing, for every
// N up to the run's last allocation, C++, GMP and FLINT allocations alike (the
// proof divides with FLINT). Each run must either write the right output or
// end in std::bad_alloc (which the program reports as "out of memory") with
// the previous output intact and no temporary file left. The command line is
// swept the same way: it is read as without the failure, or std::bad_alloc.
//
// The failures come from a replacement of the global operator new in this test
// program and from GMP and FLINT memory functions layered over the program's
// own, which throw what the program's do; all stay disarmed outside the
// sweep. (A preloaded allocation shim does not combine with AddressSanitizer,
// which must come first in the library list.)

#include <flint/flint.h>
#include <gmp.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstddef>
#include <cstdio>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <string>

#if defined(__SANITIZE_ADDRESS__) && __has_include(<sanitizer/lsan_interface.h>)
#include <sanitizer/lsan_interface.h>
#define GROEBNER_LEAK_CHECKED 1
#else
#define GROEBNER_LEAK_CHECKED 0
#endif

#if GROEBNER_LEAK_CHECKED
// A refused allocation inside FLINT unwinds through its C frames, which then
// never free their temporaries; on a worker thread the ScopedDisabler of
// runWithFailure does not reach them. The program ends with "out of memory"
// right after, so what FLINT strands there is not a leak of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libflint.so\n"; }
#endif

#include "driver/command_line.h"
#include "driver/dispatch.h"
#include "driver/gmp_memory.h"
#include "driver/options.h"
#include "driver/run.h"
#include "text/header.h"
#include "text/line_reader.h"
#include "text/var_dump.h"

namespace {

// Allocations left before the one that fails; negative when disarmed.
long allocationsBeforeFailure = -1;
bool failureInjected = false;
long flintFailures = 0;  // of the points swept, those that failed in FLINT

// Counts one allocation; true when it is the one that must fail.
bool allocationFails() {
    if (allocationsBeforeFailure < 0)
        return false;
    if (allocationsBeforeFailure-- > 0)
        return false;
    failureInjected = true;
    return true;
}

void* allocateOrThrow(std::size_t size) {
    if (allocationFails())
        throw std::bad_alloc();
    if (void* block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return allocateOrThrow(size); }
void* operator new[](std::size_t size) { return allocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocationFails() ? nullptr : std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocationFails() ? nullptr : std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }

namespace {

namespace fs = std::filesystem;

// GMP's memory functions as the program installs them, for the failing layer
// to pass the other requests on to.
struct GmpFunctions {
    void* (*allocate)(std::size_t);
    void* (*reallocate)(void*, std::size_t, std::size_t);
    void (*release)(void*, std::size_t);
};
GmpFunctions program;

// FLINT's memory functions as the program installs them.
struct FlintFunctions {
    void* (*allocate)(std::size_t);
    void* (*zeroed)(std::size_t, std::size_t);
    void* (*reallocate)(void*, std::size_t);
    void (*release)(void*);
};
FlintFunctions programFlint;

void* failingGmpAllocate(std::size_t size) {
    if (allocationFails())
        throw groebner::NumberLibraryOutOfMemory();
    return program.allocate(size);
}

void* failingGmpReallocate(void* block, std::size_t oldSize, std::size_t newSize) {
    if (allocationFails())
        throw groebner::NumberLibraryOutOfMemory();
    return program.reallocate(block, oldSize, newSize);
}

bool flintAllocationFails() {
    if (!allocationFails())
        return false;
    ++flintFailures;
    return true;
}

void* failingFlintAllocate(std::size_t size) {
    if (flintAllocationFails())
        throw groebner::NumberLibraryOutOfMemory();
    return programFlint.allocate(size);
}

void* failingFlintZeroed(std::size_t count, std::size_t size) {
    if (flintAllocationFails())
        throw groebner::NumberLibraryOutOfMemory();
    return programFlint.zeroed(count, size);
}

void* failingFlintReallocate(void* block, std::size_t size) {
    if (flintAllocationFails())
        throw groebner::NumberLibraryOutOfMemory();
    return programFlint.reallocate(block, size);
}

class FailingAllocations {
public:
    FailingAllocations() {
        groebner::installGmpMemoryFunctions();
        mp_get_memory_functions(&program.allocate, &program.reallocate, &program.release);
        mp_set_memory_functions(failingGmpAllocate, failingGmpReallocate, program.release);
        groebner::installFlintMemoryFunctions();
        __flint_get_memory_functions(&programFlint.allocate, &programFlint.zeroed,
                                     &programFlint.reallocate, &programFlint.release);
        __flint_set_memory_functions(failingFlintAllocate, failingFlintZeroed,
                                     failingFlintReallocate, programFlint.release);
    }
    ~FailingAllocations() {
        allocationsBeforeFailure = -1;
        mp_set_memory_functions(program.allocate, program.reallocate, program.release);
        __flint_set_memory_functions(programFlint.allocate, programFlint.zeroed,
                                     programFlint.reallocate, programFlint.release);
    }
    FailingAllocations(const FailingAllocations&) = delete;
    FailingAllocations& operator=(const FailingAllocations&) = delete;
};

std::string contentOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

enum class Ending { written, outOfMemory };

// The program's run, as main makes it, with the N-th allocation failing
// (none for a negative N).
Ending runWithFailure(const fs::path& input, const fs::path& output, long failAt) {
    using namespace groebner;
#if GROEBNER_LEAK_CHECKED
    // A failing GMP allocation unwinds through FLINT's C code, which then
    // cannot free its own temporaries; the program ends with "out of memory"
    // at that point, so what such a run strands is not a leak of ours.
    __lsan::ScopedDisabler strandedByTheUnwinding;
#endif
    failureInjected = false;
    std::FILE* stream = std::fopen(input.c_str(), "r");
    if (stream == nullptr)
        throw std::runtime_error("cannot open " + input.string());
    allocationsBeforeFailure = failAt;
    try {
        LineReader reader(stream);
        const OrderLine order = readOrder(reader);
        VarDump vars;
        readVariableNames(reader, vars);
        Options options;
        options.outputPath = output.string();
        options.threads = 2;  // the worker threads' failures too, on any machine
        const WarningSink ignore = [](const InputWarning&) {};
        Statistics statistics;
        RunContext context{options, ignore, noProgress(), statistics,
                           std::chrono::steady_clock::now()};
        order.run(reader, vars, context);
        allocationsBeforeFailure = -1;
        return Ending::written;
    } catch (const std::bad_alloc&) {
        allocationsBeforeFailure = -1;
        return Ending::outOfMemory;
    }
}

TEST(AllocationFailure, EveryPointGivesTheRightOutputOrAnErrorWithTheOldOneIntact) {
    const fs::path input = fs::path(GROEBNER_TEST_DATA) / "../../examples/input";
    std::string pattern = (fs::temp_directory_path() / "groebner-oom-XXXXXX").string();
    const fs::path directory = mkdtemp(pattern.data());
    const fs::path output = directory / "output";
    const std::string previous = "previous\n";

    FailingAllocations failing;
    std::ofstream(output) << previous;
    ASSERT_EQ(runWithFailure(input, output, -1), Ending::written);
    const std::string expected = contentOf(output);
    ASSERT_NE(expected, previous);

    long points = 0;
    for (long failAt = 0;; ++failAt) {
        std::ofstream(output, std::ios::trunc) << previous;
        const Ending ending = runWithFailure(input, output, failAt);
        if (!failureInjected) {
            EXPECT_EQ(ending, Ending::written);
            EXPECT_EQ(contentOf(output), expected);
            break;  // past the last allocation of the run
        }
        ++points;
        const std::string got = contentOf(output);
        if (ending == Ending::written)
            EXPECT_EQ(got, expected) << "allocation " << failAt << " failed unreported";
        else
            EXPECT_EQ(got, previous) << "allocation " << failAt << " changed the output";
        ASSERT_EQ(std::distance(fs::directory_iterator(directory), fs::directory_iterator()), 1)
            << "allocation " << failAt << " left a temporary file";
        if (::testing::Test::HasFailure())
            break;  // one point is enough to show the fault
    }
    EXPECT_GT(flintFailures, 0) << "no allocation of FLINT was swept";
    RecordProperty("allocation_points", std::to_string(points));
    std::printf("allocation failures swept: %ld, %ld of them in FLINT\n", points, flintFailures);
    fs::remove_all(directory);
}

// The command line as the program reads it; "out of memory" for std::bad_alloc.
std::string readCommandLine(const std::vector<const char*>& words, long failAt) {
    std::string seen;
    allocationsBeforeFailure = failAt;
    try {
        const groebner::CommandLine command =
            groebner::parseCommandLine(static_cast<int>(words.size()), words.data());
        allocationsBeforeFailure = -1;
        seen = std::to_string(command.status) + " " + command.text;
        if (command.run)
            seen += command.run->inputPath + " " + command.run->outputPath + " " +
                    std::to_string(command.run->threads) + " " +
                    std::to_string(command.run->eliminate.size());
    } catch (const std::bad_alloc&) {
        allocationsBeforeFailure = -1;
        seen = "out of memory";
    }
    return seen;
}

TEST(AllocationFailure, TheCommandLineIsReadRightOrMemoryRunsOut) {
    FailingAllocations failing;
    const std::vector<std::vector<const char*>> lines = {
        {"groebner", "-v", "--threads", "3", "--eliminate", "t,s", "mine.in", "mine.out"},
        {"groebner", "--threads", "nine"},
        {"groebner", "--help"}};
    for (const auto& words : lines) {
        SCOPED_TRACE(std::string(words[1]) + " " + (words.size() > 2 ? words[2] : ""));
        const std::string expected = readCommandLine(words, -1);
        ASSERT_NE(expected, "out of memory");
        for (long failAt = 0;; ++failAt) {
            failureInjected = false;
            const std::string seen = readCommandLine(words, failAt);
            if (!failureInjected) {
                EXPECT_EQ(seen, expected);
                break;
            }
            if (seen != "out of memory") {
                EXPECT_EQ(seen, expected) << "allocation " << failAt << " failed unreported";
            }
            if (::testing::Test::HasFailure())
                break;
        }
    }
}

}  // namespace
