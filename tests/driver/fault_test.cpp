// Faults around the output: an output that cannot be replaced (found before
// the computation), a full file system, a file-size limit, an address-space
// limit, and the program killed while it computes and while it writes. In
// each, an earlier output stays exactly as it was, no temporary file is left
// after an orderly error or a catchable signal, and the message says what
// happened.

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "program_runner.h"

namespace groebner::driver_test {
namespace {

struct Ending {
    int status;  // the exit status, or 128 + the signal that ended the program
    std::string err;
};

// The program started in workDirectory with its standard error going to a
// file beside it; `prepare` runs in the child first (limits, user). The
// reference engine runs: the faults concern the run around any engine, and it
// takes a predictable time.
class Started {
public:
    explicit Started(const fs::path& workDirectory, const std::function<void()>& prepare = {},
                     std::vector<std::string> options = {})
        : errPath_(workDirectory.parent_path() / "stderr") {
        std::vector<std::string> words{"groebner", "--engine", "buchberger"};
        words.insert(words.end(), options.begin(), options.end());
        std::vector<char*> argv;
        for (auto& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        pid_ = fork();
        if (pid_ == 0) {
            const int out = open("/dev/null", O_WRONLY);
            const int err = open(errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 ||
                chdir(workDirectory.c_str()) != 0)
                _exit(126);
            if (prepare)
                prepare();
            signal(SIGINT, SIG_DFL);  // as from a terminal, even when the tests run in the background
            execv(GROEBNER_BINARY, argv.data());
            _exit(127);
        }
    }
    Started(const Started&) = delete;
    Started& operator=(const Started&) = delete;

    pid_t pid() const { return pid_; }

    // Whether the program catches the signal now.
    bool catches(int signalNumber) const {
        std::FILE* file = std::fopen(("/proc/" + std::to_string(pid_) + "/status").c_str(), "r");
        if (file == nullptr)
            return false;
        char line[256];
        unsigned long long caught = 0;
        while (std::fgets(line, sizeof line, file) != nullptr)
            if (std::sscanf(line, "SigCgt: %llx", &caught) == 1)
                break;
        std::fclose(file);
        return (caught & (1ULL << (signalNumber - 1))) != 0;
    }

    // Sends the signal once the program has caught it for `settle` and still
    // does (waiting up to a minute; false if it never does): the program
    // catches SIGINT briefly while it checks the output, then leaves it to the
    // default while it reads the input, and catches it for the computation. A
    // signal sent in between, which a loaded machine makes likely, would meet
    // the default disposition and prove nothing about the cancellation.
    bool sendOnceCaught(int signalNumber, std::chrono::milliseconds settle) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (std::chrono::steady_clock::now() < deadline) {
            if (catches(signalNumber)) {
                std::this_thread::sleep_for(settle);
                if (catches(signalNumber))
                    return kill(pid_, signalNumber) == 0;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    Ending wait() {
        int waitStatus = 0;
        waitpid(pid_, &waitStatus, 0);
        const int status =
            WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
        return {status, contentOf(errPath_)};
    }

private:
    fs::path errPath_;
    pid_t pid_;
};

Ending runWith(const fs::path& workDirectory, const std::function<void()>& prepare = {}) {
    return Started(workDirectory, prepare).wait();
}

const std::string previous = "previous\n";
const std::vector<std::string> inputAndOutput = {"input", "output"};

// Stops with an error in the completion, at once.
const std::string failingComputation =
    "grevlex\n2\nx\ny\n2\nx^2000000000*y +1\nx*y^2000000000 +1\n";

// A basis of `lines` polynomials x_k + c_k, each c_k of `digits` digits: its
// writing converts long numbers while the temporary file exists.
std::string longCoefficients(int lines, int digits) {
    std::string text = "lex\n" + std::to_string(lines) + '\n';
    for (int k = 0; k < lines; ++k)
        text += "x" + std::to_string(k) + '\n';
    text += std::to_string(lines) + '\n';
    for (int k = 0; k < lines; ++k)
        text += "x" + std::to_string(k) + " +" +
                std::string(digits, static_cast<char>('1' + k % 9)) + '\n';
    return text;
}

// lines polynomials x - k: the reference engine works on them for seconds.
std::string longComputation(int lines) {
    std::string text = "lex\n1\nx\n" + std::to_string(lines) + '\n';
    for (int k = 1; k <= lines; ++k)
        text += "x -" + std::to_string(k) + '\n';
    return text;
}

void prepareWork(const Scratch& scratch, const std::string& input) {
    writeFile(scratch.work() / "input", input);
    writeFile(scratch.work() / "output", previous);
}

void expectOutputIntact(const Scratch& scratch) {
    EXPECT_EQ(contentOf(scratch.work() / "output"), previous);
    EXPECT_EQ(entriesOf(scratch.work()), inputAndOutput) << "a temporary file is left";
}

TEST(OutputFault, ADirectoryIsFoundBeforeTheComputation) {
    Scratch scratch;
    writeFile(scratch.work() / "input", failingComputation);
    fs::create_directory(scratch.work() / "output");
    writeFile(scratch.work() / "output" / "keep", previous);

    const Ending ending = runWith(scratch.work());

    EXPECT_EQ(ending.status, 1);
    EXPECT_EQ(ending.err, "output: error: cannot replace the file: Is a directory\n");
    EXPECT_EQ(contentOf(scratch.work() / "output" / "keep"), previous);
    EXPECT_EQ(entriesOf(scratch.work()), inputAndOutput);
}

// Root may write into any directory, so the program runs as "nobody" then.
TEST(OutputFault, AnUnwritableDirectoryIsFoundBeforeTheComputation) {
    Scratch scratch;
    prepareWork(scratch, failingComputation);
    fs::permissions(scratch.root(), fs::perms::owner_all | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read |
                                        fs::perms::others_exec);
    fs::permissions(scratch.work(), fs::perms::owner_read | fs::perms::owner_exec |
                                        fs::perms::group_read | fs::perms::group_exec |
                                        fs::perms::others_read | fs::perms::others_exec);
    const bool asRoot = geteuid() == 0;
    constexpr uid_t nobody = 65534;
    if (asRoot && ::access(GROEBNER_BINARY, X_OK) != 0)
        GTEST_SKIP() << "the program is not executable";

    const Ending ending = runWith(scratch.work(), [asRoot] {
        if (asRoot && (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0))
            _exit(125);
    });

    if (ending.status == 125 || ending.status == 127)
        GTEST_SKIP() << "cannot run the program as an unprivileged user (uid 65534)";
    EXPECT_EQ(ending.status, 1);
    EXPECT_EQ(ending.err,
              "output: error: cannot create a temporary file beside it: Permission denied\n");
    expectOutputIntact(scratch);
}

TEST(OutputFault, AFileSizeLimitIsAWriteError) {
    Scratch scratch;
    prepareWork(scratch, longCoefficients(1, 20000));

    const Ending ending = runWith(scratch.work(), [] {
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
    });

    EXPECT_EQ(ending.status, 1);
    EXPECT_EQ(ending.err, "output: error: cannot write the file: File too large\n");
    expectOutputIntact(scratch);
}

// A tmpfs of 64 KiB in a mount namespace of its own; the input lies outside
// it and is reached through a link. The script copies what it finds before
// the namespace and its mount go away.
TEST(OutputFault, AFullFileSystemIsAWriteError) {
    if (std::system("unshare -rm true >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "cannot make a mount namespace (unshare -rm) for a small file system";
    Scratch scratch;
    writeFile(scratch.root() / "input", longCoefficients(1, 100000));
    const fs::path mounted = scratch.work();
    const fs::path seen = scratch.root() / "seen";
    fs::create_directory(seen);
    const std::string script =
        "set -e; mount -t tmpfs -o size=64k tmpfs \"$1\"; cd \"$1\"; ln -s ../input input; "
        "printf \"previous\\n\" > output; status=0; \"$2\" --engine buchberger 2>\"$3/stderr\" || status=$?; "
        "echo $status > \"$3/status\"; cp output \"$3/output\"; ls -A > \"$3/entries\"";
    const std::string command = "unshare -rm sh -c '" + script + "' sh " + mounted.string() +
                                " " + GROEBNER_BINARY + " " + seen.string();
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    EXPECT_EQ(contentOf(seen / "status"), "1\n");
    EXPECT_EQ(contentOf(seen / "stderr"),
              "output: error: cannot write the file: No space left on device\n");
    EXPECT_EQ(contentOf(seen / "output"), previous);
    EXPECT_EQ(contentOf(seen / "entries"), "input\noutput\n") << "a temporary file is left";
}

// Address-space limits from below what the run needs to above it: each run
// writes the right output or reports that memory ran out, leaving the old
// output. The sanitizers reserve far more address space than any limit here.
TEST(OutputFault, AnAddressSpaceLimitGivesTheRightOutputOrAnError) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer cannot run under an address-space limit";
#else
    Scratch scratch;
    const std::string input = "lex\n1\nx\n1\n" + std::string(300000, '7') + "x +1\n";
    const std::string expected = std::string(300000, '7') + "x +1\n";
    bool written = false;
    int outOfMemory = 0;
    for (rlim_t megabytes = 4; !written && megabytes <= 256; megabytes += 2) {
        SCOPED_TRACE(std::to_string(megabytes) + " MiB");
        prepareWork(scratch, input);
        const Ending ending = runWith(scratch.work(), [megabytes] {
            const rlimit limit{megabytes << 20, megabytes << 20};
            setrlimit(RLIMIT_AS, &limit);
        });
        if (ending.status == 127 || ending.status == 126 || ending.status == 128 + SIGSEGV)
            continue;  // too little to load the program at all
        if (ending.status == 0) {
            written = true;
            EXPECT_EQ(contentOf(scratch.work() / "output"), expected);
        } else {
            ++outOfMemory;
            EXPECT_EQ(ending.status, 1);
            const std::string said = "groebner: error: out of memory (address-space limit ";
            EXPECT_EQ(ending.err.rfind(said, 0), 0u) << ending.err;
            EXPECT_TRUE(ending.err.ends_with(" MiB)\n")) << ending.err;
            expectOutputIntact(scratch);
        }
    }
    EXPECT_TRUE(written);
    EXPECT_GT(outOfMemory, 0) << "no limit was tight enough to fail the run";
#endif
}

// The modular engine under address-space limits, with the default threads
// and with many more: threads that do not fit are not started, a computation
// that runs out of memory on several threads is repeated on one, and a run
// that cannot be done says so (exit 1, the old output intact, nothing on
// standard output). From the least limit at which one thread succeeds on,
// every thread count succeeds.
TEST(OutputFault, ThreadsGiveWayUnderAnAddressSpaceLimit) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer cannot run under an address-space limit";
#else
    Scratch scratch;
    const std::string input =
        contentOf(fs::path(GROEBNER_TEST_DATA) / "benchmark_systems" / "katsura-4.grevlex.in");
    prepareWork(scratch, input);
    ASSERT_EQ(runProgramIn(scratch.work()).status, 0);
    const std::string expected = contentOf(scratch.work() / "output");
    std::optional<std::uint64_t> oneThreadFits;
    for (std::uint64_t megabytes : {24, 28, 32, 40, 48, 64, 96, 160}) {
        for (const char* threads : {"1", "", "64"}) {
            SCOPED_TRACE(std::to_string(megabytes) + " MiB, threads " + threads);
            prepareWork(scratch, input);
            Invocation invocation;
            if (*threads != '\0')
                invocation.arguments = {"--threads", threads};
            invocation.addressSpace = megabytes << 20;
            const Outcome outcome = runProgramIn(scratch.work(), invocation);
            if (outcome.status == 127)
                continue;  // too little to load the program at all
            EXPECT_EQ(outcome.out, "");
            if (outcome.status == 0) {
                EXPECT_EQ(contentOf(scratch.work() / "output"), expected);
                if (std::string(threads) == "1" && !oneThreadFits)
                    oneThreadFits = megabytes;
                continue;
            }
            EXPECT_FALSE(oneThreadFits) << "one thread fitted at " << *oneThreadFits << " MiB";
            EXPECT_EQ(outcome.status, 1);
            EXPECT_EQ(outcome.err.rfind("groebner: error: out of memory (address-space limit ", 0),
                      0u)
                << outcome.err;
            expectOutputIntact(scratch);
        }
    }
    EXPECT_TRUE(oneThreadFits) << "no limit fitted even one thread";
#endif
}

// The signals whose default ends the program, sent from outside; a signal
// that dumps core dumps none here, so that the scratch directory holds only
// what the program leaves. (The faults, SIGSEGV, SIGBUS, SIGFPE, are caught by
// the sanitizers of the test build during the computation.)
class Killed : public ::testing::TestWithParam<int> {};

void withoutCoreDump() {
    const rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
}

TEST_P(Killed, DuringTheComputationLeavesTheOutput) {
    Scratch scratch;
    prepareWork(scratch, longComputation(5000));
    // The reference engine spends seconds on these lines; the modular one
    // would be done before the signal comes.
    Started program(scratch.work(), withoutCoreDump);
    if (GetParam() == SIGINT) {
        ASSERT_TRUE(program.sendOnceCaught(SIGINT, std::chrono::milliseconds(300)));
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        kill(program.pid(), GetParam());
    }
    const Ending ending = program.wait();
    EXPECT_EQ(ending.status, 128 + GetParam());
    if (GetParam() == SIGINT) {  // stopped through the cancellation, not by the signal's default
        EXPECT_EQ(ending.err, "groebner: interrupted; nothing written\n");
    }
    expectOutputIntact(scratch);
}

// SIGINT stops the questions and the solutions through the cancellation too.
TEST(Interrupt, DuringAQuestionStopsIt) {
    const std::vector<std::vector<std::string>> questions{
        {"--invariants"}, {"--reduce", "/dev/null"}, {"--verify", "/dev/null"}, {"--solve"}};
    for (const auto& question : questions) {
        SCOPED_TRACE(question[0]);
        Scratch scratch;
        prepareWork(scratch, longComputation(5000));
        Started program(scratch.work(), {}, question);
        ASSERT_TRUE(program.sendOnceCaught(SIGINT, std::chrono::milliseconds(100)));
        const Ending ending = program.wait();
        EXPECT_EQ(ending.status, 128 + SIGINT);
        EXPECT_EQ(ending.err, "groebner: interrupted; nothing written\n");
        expectOutputIntact(scratch);
    }
}

// Waits up to a minute for the n-th temporary output file ("output.XXXXXX")
// to be created in the watched directory; false if it never comes.
bool awaitTemporaryFile(int watch, int n) {
    alignas(inotify_event) char events[4096];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    for (int seen = 0; seen < n;) {
        pollfd ready{watch, POLLIN, 0};
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        if (poll(&ready, 1, 100) <= 0)
            continue;
        const ssize_t got = read(watch, events, sizeof events);
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            if (event->len > 0 && std::string(event->name).rfind("output.", 0) == 0)
                ++seen;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    return true;
}

// The signal is sent as soon as the temporary output appears, while the long
// coefficients are written into it. The first temporary file is the check
// made before the computation, the second the output being written.
TEST_P(Killed, DuringTheWriteRemovesTheTemporaryFile) {
    Scratch scratch;
    prepareWork(scratch, longCoefficients(4, 200000));
    const int watch = inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, scratch.work().c_str(), IN_CREATE), 0);
    Started program(scratch.work(), withoutCoreDump);
    const bool writing = awaitTemporaryFile(watch, 2);
    EXPECT_TRUE(writing) << "no temporary output appeared after the check before the computation";
    kill(program.pid(), writing ? GetParam() : SIGKILL);
    close(watch);
    const Ending ending = program.wait();
    EXPECT_EQ(ending.status, 128 + GetParam()) << "the write was over before the signal";
    expectOutputIntact(scratch);
}

INSTANTIATE_TEST_SUITE_P(Signals, Killed,
                         ::testing::Values(SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2,
                                           SIGALRM, SIGXCPU, SIGPIPE, SIGVTALRM, SIGPROF, SIGPOLL,
                                           SIGPWR, SIGSYS, SIGRTMIN, SIGRTMAX),
                         [](const auto& info) {
                             const char* name = sigabbrev_np(info.param);
                             return name != nullptr ? std::string(name)
                                                    : "RT" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace groebner::driver_test
