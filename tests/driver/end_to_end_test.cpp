// The program end to end, on a table of case folders under cases/. Each folder
// holds the "input" file (or directory) to run on, and what to expect:
//   output           the expected "output" file; without it, "output" must be
//                    left as it was before the run (absent, or previous-output)
//   status           the expected exit status, 0 when absent
//   stderr           the expected standard error, empty when absent
//   previous-output  a file or directory that stands as "output" before the run
//   arguments        options for the run, one a line (none when absent)
// The program runs in a fresh directory of its own, which afterwards must hold
// nothing but "input" and "output": no temporary file is left behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "program_runner.h"

namespace {

using namespace groebner::driver_test;

const fs::path casesRoot = fs::path(GROEBNER_TEST_DATA) / "cases";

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

    Invocation invocation;
    if (given("arguments")) {
        std::ifstream lines(folder / "arguments");
        for (std::string line; std::getline(lines, line);)
            invocation.arguments.push_back(line);
    }
    const Outcome outcome = runProgramIn(work, invocation);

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
