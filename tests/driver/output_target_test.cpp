// A named OUTPUT that is not a regular file: a character device, FIFO or
// socket is written in place and stays what it is; a symbolic link, or a
// chain of them, is followed and its target replaced while the links stay; a
// link that leads nowhere creates its target; a directory or a block device
// is refused before the input is read. Everything but /dev/null and /dev/full
// is made in a scratch directory.

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "program_runner.h"

namespace {

using namespace groebner::driver_test;

const std::string system = "lex\n2\nx\ny\n2\nx -y\nx +y\n";
const std::string basis = "y\nx\n";
// An error on line 5: a refused output must be reported before it.
const std::string broken = "lex\n1\nx\n2\nx y\n";

Outcome runWithOutput(const Scratch& scratch, const std::string& input,
                      const std::string& output) {
    writeFile(scratch.work() / "mine.in", input);
    return runProgramIn(scratch.work(), {{"mine.in", output}, "", {}});
}

bool isCharacterDevice(const char* path) {
    struct stat status;
    return lstat(path, &status) == 0 && S_ISCHR(status.st_mode);
}

// On a shared machine a program that replaces /dev/null by a file may have
// run before: then there is no device here to check.
const char* const notADevice = " is not a character device on this machine";

TEST(OutputTarget, DevNullTakesTheBasisAndStaysADevice) {
    if (!isCharacterDevice("/dev/null"))
        GTEST_SKIP() << "/dev/null" << notADevice;
    Scratch scratch;
    const Outcome outcome = runProgramIn(scratch.work(), {{"-v", "-", "/dev/null"}, system, {}});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_TRUE(outcome.err.starts_with("groebner: statistics\n")) << outcome.err;
    EXPECT_TRUE(isCharacterDevice("/dev/null"));
    EXPECT_EQ(entriesOf(scratch.work()), std::vector<std::string>{});
}

TEST(OutputTarget, AFailedWriteToADeviceIsAnError) {
    if (!isCharacterDevice("/dev/full"))
        GTEST_SKIP() << "/dev/full" << notADevice;
    Scratch scratch;
    const Outcome outcome = runProgramIn(scratch.work(), {{"-", "/dev/full"}, system, {}});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "/dev/full: error: cannot write the output: No space left on device\n");
    EXPECT_TRUE(isCharacterDevice("/dev/full"));
}

TEST(OutputTarget, AFifoIsWrittenInPlace) {
    Scratch scratch;
    const fs::path fifo = scratch.root() / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    std::thread reader([&] { received = contentOf(fifo); });  // opening waits for the writer
    const Outcome outcome = runWithOutput(scratch, system, fifo.string());
    reader.join();
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(received, basis);
    struct stat status;
    ASSERT_EQ(lstat(fifo.c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_EQ(entriesOf(scratch.root()),
              (std::vector<std::string>{"fifo", "stderr", "stdin", "stdout", "work"}));
}

TEST(OutputTarget, ASocketIsConnectedToAndWrittenInPlace) {
    Scratch scratch;
    const fs::path path = scratch.root() / "socket";
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.string().size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, path.c_str());
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 1), 0);
    std::string received;
    std::thread reader([&] {
        const int connection = accept(listener, nullptr, nullptr);
        char buffer[256];
        for (ssize_t got; connection >= 0 && (got = read(connection, buffer, sizeof buffer)) > 0;)
            received.append(buffer, static_cast<std::size_t>(got));
        close(connection);
    });
    const Outcome outcome = runWithOutput(scratch, system, path.string());
    reader.join();
    close(listener);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(received, basis);
}

// Links from the working directory: output -> ... -> a file or nothing.
struct LinkCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;  // link, what it names
    bool targetExists;
};

void PrintTo(const LinkCase& test, std::ostream* out) { *out << test.name; }

class LinkedOutput : public ::testing::TestWithParam<LinkCase> {};

TEST_P(LinkedOutput, TheTargetIsReplacedAndTheLinksStay) {
    const LinkCase& test = GetParam();
    Scratch scratch;
    const fs::path target = scratch.root() / "elsewhere" / "target";
    fs::create_directory(target.parent_path());
    if (test.targetExists)
        writeFile(target, "old\n");
    for (const auto& [link, to] : test.links)
        fs::create_symlink(to, scratch.work() / link);

    const Outcome outcome = runWithOutput(scratch, system, "output");

    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(contentOf(target), basis);
    for (const auto& [link, to] : test.links) {
        EXPECT_TRUE(fs::is_symlink(scratch.work() / link)) << link;
        EXPECT_EQ(fs::read_symlink(scratch.work() / link), to) << link;
    }
    EXPECT_EQ(entriesOf(target.parent_path()), std::vector<std::string>{"target"});
}

INSTANTIATE_TEST_SUITE_P(
    Links, LinkedOutput,
    ::testing::Values(LinkCase{"RelativeLink", {{"output", "../elsewhere/target"}}, true},
                      LinkCase{"LinkToALink",
                               {{"output", "middle"}, {"middle", "../elsewhere/target"}},
                               true},
                      LinkCase{"DanglingLinkCreatesItsTarget",
                               {{"output", "../elsewhere/target"}}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OutputTarget, AbsoluteLinkIsFollowed) {
    Scratch scratch;
    const fs::path target = scratch.root() / "target";
    writeFile(target, "old\n");
    fs::create_symlink(target, scratch.work() / "output");
    const Outcome outcome = runWithOutput(scratch, system, "output");
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(contentOf(target), basis);
    EXPECT_TRUE(fs::is_symlink(scratch.work() / "output"));
}

// Refused with a message about the output, although the input is broken too:
// the output is looked at before the input is read.
TEST(OutputTarget, WhatCannotTakeTheOutputIsRefusedFirst) {
    struct Case {
        const char* name;
        std::function<bool(const fs::path& work)> make;  // false: cannot be made here
        std::string err;
    };
    const std::vector<Case> cases = {
        {"directory", [](const fs::path& work) { return fs::create_directory(work / "output"); },
         "output: error: cannot replace the file: Is a directory\n"},
        {"link to a directory",
         [](const fs::path& work) {
             fs::create_directory(work / "dir");
             fs::create_symlink("dir", work / "output");
             return true;
         },
         "output: error: cannot replace the file: Is a directory\n"},
        {"loop of links",
         [](const fs::path& work) {
             fs::create_symlink("other", work / "output");
             fs::create_symlink("output", work / "other");
             return true;
         },
         "output: error: cannot follow the symbolic link: Too many levels of symbolic links\n"},
        {"dangling link into a missing directory",
         [](const fs::path& work) {
             fs::create_symlink("no/such/target", work / "output");
             return true;
         },
         "output: error: cannot create a temporary file beside it: No such file or directory\n"},
        {"block device",
         [](const fs::path& work) {
             // Only where mknod is allowed (as root); the device is never opened.
             return mknod((work / "output").c_str(), S_IFBLK | 0600, makedev(7, 0)) == 0;
         },
         "output: error: cannot replace the file: it is neither a regular file nor a "
         "character device, FIFO or socket\n"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Scratch scratch;
        if (!test.make(scratch.work()))
            continue;
        const auto before = entriesOf(scratch.work());
        const Outcome outcome = runWithOutput(scratch, broken, "output");
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.err, test.err);
        auto after = entriesOf(scratch.work());
        std::erase(after, "mine.in");
        EXPECT_EQ(after, before);
    }
}

}  // namespace
