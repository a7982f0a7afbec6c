// The program end to end, on a table of case folders under cases/. Each folder
// holds the "input" file (or directory) to run on, and what to expect:
//   output           the expected "output" file; without it, "output" must be
//                    left as it was before the run (absent, or previous-output)
//   status           the expected exit status, 0 when absent
//   stderr           the expected standard error, empty when absent
//   previous-output  a file or directory that stands as "output" before the run
// The program runs in a fresh directory of its own, which afterwards must hold
// nothing but "input" and "output": no temporary file is left behind.

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path casesRoot = fs::path(GROEBNER_TEST_DATA) / "cases";

std::string contentOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A file or a directory tree as relative path -> content ("/" for a directory).
std::map<std::string, std::string> snapshot(const fs::path& path) {
    std::map<std::string, std::string> entries;
    if (!fs::exists(fs::symlink_status(path)))
        return entries;
    if (!fs::is_directory(path)) {
        entries["."] = contentOf(path);
        return entries;
    }
    entries["."] = "/";
    for (const auto& entry : fs::recursive_directory_iterator(path))
        entries[fs::relative(entry.path(), path).string()] =
            entry.is_directory() ? "/" : contentOf(entry.path());
    return entries;
}

std::vector<std::string> entriesOf(const fs::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// Runs the program with the given working directory; its standard streams go
// to files beside that directory.
Outcome runProgramIn(const fs::path& workDirectory) {
    const fs::path outPath = workDirectory.parent_path() / "stdout";
    const fs::path errPath = workDirectory.parent_path() / "stderr";
    const pid_t child = fork();
    if (child == 0) {
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 ||
            chdir(workDirectory.c_str()) != 0)
            _exit(126);
        execl(GROEBNER_BINARY, "groebner", static_cast<char*>(nullptr));
        _exit(127);
    }
    int waitStatus = 0;
    waitpid(child, &waitStatus, 0);
    const int status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
    return {status, contentOf(outPath), contentOf(errPath)};
}

// A fresh scratch directory with an empty "work" directory inside.
class Scratch {
public:
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "groebner-e2e-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        fs::create_directory(work());
    }
    ~Scratch() {
        std::error_code ignored;
        fs::permissions(work(), fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(root_, ignored);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    fs::path work() const { return root_ / "work"; }

private:
    fs::path root_;
};

std::vector<std::string> caseNames() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(casesRoot))
        if (entry.is_directory())
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class EndToEnd : public ::testing::TestWithParam<std::string> {};

TEST_P(EndToEnd, MatchesTheCaseFolder) {
    const fs::path folder = casesRoot / GetParam();
    const auto given = [&](const char* name) { return fs::exists(folder / name); };
    Scratch scratch;
    const fs::path work = scratch.work();
    if (given("input"))
        fs::copy(folder / "input", work / "input", fs::copy_options::recursive);
    if (given("previous-output"))
        fs::copy(folder / "previous-output", work / "output", fs::copy_options::recursive);
    const auto outputBefore = snapshot(work / "output");

    const Outcome outcome = runProgramIn(work);

    EXPECT_EQ(outcome.status, given("status") ? std::stoi(contentOf(folder / "status")) : 0);
    EXPECT_EQ(outcome.err, given("stderr") ? contentOf(folder / "stderr") : "");
    EXPECT_EQ(outcome.out, "");
    if (given("output")) {
        ASSERT_TRUE(fs::is_regular_file(work / "output"));
        EXPECT_EQ(contentOf(work / "output"), contentOf(folder / "output"));
    } else {
        EXPECT_EQ(snapshot(work / "output"), outputBefore) << "output was changed";
    }
    std::vector<std::string> expectedEntries;
    if (given("input"))
        expectedEntries.push_back("input");
    if (given("output") || given("previous-output"))
        expectedEntries.push_back("output");
    EXPECT_EQ(entriesOf(work), expectedEntries);
}

INSTANTIATE_TEST_SUITE_P(Cases, EndToEnd, ::testing::ValuesIn(caseNames()),
                         [](const auto& info) { return info.param; });

// Root may create files in a directory without write permission, so this
// failure can only be provoked for other users.
TEST(EndToEndOutput, AReadOnlyDirectoryIsReportedAndLeavesOutputIntact) {
    if (geteuid() == 0)
        GTEST_SKIP() << "runs as root, who may write into a read-only directory";
    Scratch scratch;
    const fs::path work = scratch.work();
    std::ofstream(work / "input") << "lex\n1\nx\n1\nx\n";
    std::ofstream(work / "output") << "previous\n";
    fs::permissions(work, fs::perms::owner_read | fs::perms::owner_exec);

    const Outcome outcome = runProgramIn(work);

    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err,
              "output: error: cannot create a temporary file beside it: Permission denied\n");
    EXPECT_EQ(contentOf(work / "output"), "previous\n");
    EXPECT_EQ(entriesOf(work), (std::vector<std::string>{"input", "output"}));
}

TEST(EndToEndOutput, AReplacedOutputKeepsItsPermissions) {
    Scratch scratch;
    const fs::path work = scratch.work();
    std::ofstream(work / "input") << "lex\n1\nx\n1\nx\n";
    std::ofstream(work / "output") << "previous\n";
    const auto mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(work / "output", mode);

    ASSERT_EQ(runProgramIn(work).status, 0);

    EXPECT_EQ(contentOf(work / "output"), "x\n");
    EXPECT_EQ(fs::status(work / "output").permissions(), mode);
}

}  // namespace
