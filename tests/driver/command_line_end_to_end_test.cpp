// The command line end to end: the built program run with operands, options,
// standard input and environment in a scratch directory, against a table of
// what it must print, exit with and leave in the directory. Every row runs
// with the status line's delay at 0, so that a row without a status line
// shows that none is drawn, not that the run was quick.

#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <sstream>
#include <functional>
#include <string>
#include <vector>

#include "driver/statistics_report.h"
#include "program_runner.h"

namespace {

using namespace groebner::driver_test;

// x - y, x + y under lex: the basis is y, x.
const std::string system = "lex\n2\nx\ny\n2\nx -y\nx +y\n";
const std::string basis = "y\nx\n";
// An error on line 5, at the blank between two terms.
const std::string broken = "lex\n1\nx\n2\nx y\n";
// A warning on line 5: z is not declared.
const std::string undeclared = "lex\n1\nx\n1\nx -z\n";

using Files = std::map<std::string, std::string>;

// How a stream must look: exactly a text, or as a check says.
struct Text {
    std::string exactly;
    std::function<bool(const std::string&)> check;  // instead of `exactly` when set
};
Text exactly(std::string text) { return {std::move(text), nullptr}; }
Text startsWith(std::string start) {
    return {"", [start](const std::string& text) { return text.starts_with(start); }};
}
const Text nothing = exactly("");

void expectText(const Text& expected, const std::string& actual, const char* stream) {
    if (expected.check)
        EXPECT_TRUE(expected.check(actual)) << stream << ":\n" << actual;
    else
        EXPECT_EQ(actual, expected.exactly) << stream;
}

bool isVersion(const std::string& text) {
    const std::string digits = "0123456789.";
    return text.starts_with("groebner ") && text.ends_with("\n") && text.size() > 10 &&
           text.find_first_not_of(digits, 9) == text.size() - 1;
}

// The value on the line "  NAME   VALUE" of a statistics block; "" when absent.
std::string statistic(const std::string& text, const std::string& name) {
    const std::size_t line = text.find("\n  " + name + "  ");
    if (line == std::string::npos)
        return "";
    const std::size_t value = text.find_first_not_of(' ', line + 3 + name.size());
    return text.substr(value, text.find('\n', value) - value);
}

// The statistics block of the rows' system: a heading, then the figures.
bool isStatistics(const std::string& text) {
    return text.starts_with("groebner: statistics\n") && text.ends_with("\n") &&
           statistic(text, "pairs formed") == "3" &&
           statistic(text, "elements added to the basis") == "1" &&
           statistic(text, "basis size after interreduction") == "2" &&
           statistic(text, "largest coefficient in bits") == "1" &&
           statistic(text, "reading time").ends_with(" s") &&
           statistic(text, "peak memory").ends_with(" MiB");
}

// A status line drawn at least once and blanked at the end: "\r" and the
// line, then "\r", blanks, "\r"; no line feed anywhere.
bool isStatusLine(const std::string& text) {
    const std::size_t blanked = text.find_last_not_of(' ', text.size() - 2);
    return text.starts_with("\rgroebner ") && text.find(" | basis ") != std::string::npos &&
           text.find('\n') == std::string::npos && text.ends_with(" \r") &&
           blanked != std::string::npos && text[blanked] == '\r' && blanked > 0;
}

struct Case {
    const char* name;
    std::vector<std::string> arguments;
    Files before;  // the working directory's files before the run
    std::string standardInput;
    int status;
    Text out;
    Text err;
    Files changed;  // the files the run creates or replaces; all others stay
};

const std::vector<Case>& cases() {
    static const std::vector<Case> table = {
        {"NoOperandsReadInputAndWriteOutput", {}, {{"input", system}}, "", 0, nothing, nothing,
         {{"output", basis}}},
        {"InputAloneWritesOutput", {"mine.in"}, {{"mine.in", system}}, "", 0, nothing, nothing,
         {{"output", basis}}},
        {"InputAndOutput", {"mine.in", "basis.out"}, {{"mine.in", system}}, "", 0, nothing,
         nothing, {{"basis.out", basis}}},
        {"NamedOutputIsReplaced", {"mine.in", "basis.out"},
         {{"mine.in", system}, {"basis.out", "old\n"}}, "", 0, nothing, nothing,
         {{"basis.out", basis}}},
        {"StandardInputToStandardOutput", {"-", "-"}, {}, system, 0, exactly(basis), nothing, {}},
        {"StandardInputToAFile", {"-", "basis.out"}, {}, system, 0, nothing, nothing,
         {{"basis.out", basis}}},
        {"AFileToStandardOutput", {"mine.in", "-"}, {{"mine.in", system}}, "", 0,
         exactly(basis), nothing, {}},
        {"ErrorOnStandardInputNamesIt", {"-", "-"}, {}, broken, 1, nothing,
         startsWith("<stdin>:5:3: error: "), {}},
        {"ErrorNamesTheFileAsGivenAndKeepsTheOutput", {"./mine.in", "basis.out"},
         {{"mine.in", broken}, {"basis.out", "old\n"}}, "", 1, nothing,
         startsWith("./mine.in:5:3: error: "), {}},
        {"MissingInputNamedAsGiven", {"absent.in", "-"}, {}, "", 1, nothing,
         exactly("absent.in: error: cannot open the file: No such file or directory\n"), {}},
        {"OutputErrorNamesTheOutput", {"mine.in", "no/such/dir/out"}, {{"mine.in", system}}, "",
         1, nothing,
         exactly("no/such/dir/out: error: cannot create a temporary file beside it: "
                 "No such file or directory\n"),
         {}},
        {"HelpOnStandardOutputAndNothingElse", {"--help", "mine.in", "basis.out"},
         {{"mine.in", system}, {"basis.out", "old\n"}}, "", 0,
         startsWith("Usage: groebner [OPTION]... [INPUT [OUTPUT]]\n"), nothing, {}},
        {"ShortHelp", {"-h"}, {{"input", system}}, "", 0, startsWith("Usage: groebner "),
         nothing, {}},
        {"Version", {"--version"}, {{"input", system}}, "", 0,
         Text{"", isVersion}, nothing, {}},
        {"UnknownOptionIsAUsageError", {"--frobnicate"}, {{"input", system}, {"output", "old\n"}},
         "", 2, nothing,
         exactly("groebner: unknown option '--frobnicate' (see groebner --help)\n"), {}},
        {"ThirdOperandIsAUsageError", {"mine.in", "basis.out", "more"},
         {{"mine.in", system}, {"basis.out", "old\n"}}, "", 2, nothing,
         exactly("groebner: too many operands: 'more' after INPUT and OUTPUT "
                 "(see groebner --help)\n"),
         {}},
        {"MissingValueIsAUsageError", {"-", "-", "--threads"}, {}, system, 2, nothing,
         exactly("groebner: --threads needs a value (see groebner --help)\n"), {}},
        {"BadValueIsAUsageError", {"--modulus", "12"}, {{"input", system}}, "", 2, nothing,
         exactly("groebner: --modulus: '12' is not a prime from 2 to 2147483647 "
                 "(see groebner --help)\n"),
         {}},
        // The statistics checked are the reference engine's.
        {"VerboseGivesStatisticsOnStandardError", {"-v", "--engine=buchberger", "-", "-"}, {},
         system, 0, exactly(basis), Text{"", isStatistics}, {}},
        {"QuietKeepsTheStatistics", {"--quiet", "--verbose", "--engine=buchberger", "mine.in"},
         {{"mine.in", system}}, "", 0, nothing, Text{"", isStatistics}, {{"output", basis}}},
        {"NoStatusLineWhenStandardErrorIsAFile", {"-", "-"}, {}, system, 0, exactly(basis),
         nothing, {}},
        {"ProgressForcesTheStatusLine", {"--progress", "-", "-"}, {}, system, 0, exactly(basis),
         Text{"", isStatusLine}, {}},
        {"WarningsNameTheInputAsGiven", {"-", "-"}, {}, undeclared, 0, exactly("x -z\n"),
         startsWith("<stdin>:5:4: warning: "), {}},
        {"QuietSilencesWarnings", {"-q", "-", "-"}, {}, undeclared, 0, exactly("x -z\n"), nothing,
         {}},
        {"QuietWinsOverProgress", {"--progress", "-q", "-", "-"}, {}, system, 0, exactly(basis),
         nothing, {}},
    };
    return table;
}

void PrintTo(const Case& test, std::ostream* out) { *out << test.name; }

class CommandLineEndToEnd : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLineEndToEnd, PrintsExitsAndLeavesTheFilesAsExpected) {
    const Case& test = GetParam();
    Scratch scratch;
    const fs::path work = scratch.work();
    for (const auto& [name, content] : test.before)
        writeFile(work / name, content);

    const Outcome outcome = runProgramIn(
        work, {test.arguments, test.standardInput, {{"GROEBNER_STATUS_DELAY", "0"}}});

    EXPECT_EQ(outcome.status, test.status);
    expectText(test.out, outcome.out, "standard output");
    expectText(test.err, outcome.err, "standard error");
    Files expected = test.before;
    for (const auto& [name, content] : test.changed)
        expected[name] = content;
    Files after;
    for (const std::string& name : entriesOf(work))
        after[name] = contentOf(work / name);
    EXPECT_EQ(after, expected);
}

INSTANTIATE_TEST_SUITE_P(Table, CommandLineEndToEnd, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The basis, the help and the version alike: a write that fails is exit 1.
TEST(CommandLineEndToEndOutput, AFailedWriteToStandardOutputIsAnError) {
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"-", "-"}, {"--help"}, {"--version"}}) {
        SCOPED_TRACE(arguments[0]);
        Scratch scratch;
        Invocation invocation{arguments, system, {}};
        invocation.standardOutputFull = true;

        const Outcome outcome = runProgramIn(scratch.work(), invocation);

        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.err,
                  "<stdout>: error: cannot write the output: No space left on device\n");
        EXPECT_EQ(entriesOf(scratch.work()), std::vector<std::string>{});
    }
}

// The program with standard error on a pseudo-terminal and standard output in
// a file: what the terminal showed, and what the file received.
struct TerminalRun {
    int status;
    std::string terminal;
    std::string out;
};

TerminalRun runOnATerminal(const fs::path& work, const std::vector<std::string>& arguments) {
    const fs::path outPath = work.parent_path() / "stdout";
    std::vector<char*> argv{const_cast<char*>("groebner")};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    int terminal = -1;
    const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child == 0) {
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || dup2(out, 1) < 0 || chdir(work.c_str()) != 0)
            _exit(126);
        setenv("GROEBNER_STATUS_DELAY", "0", 1);
        execv(GROEBNER_BINARY, argv.data());
        _exit(127);
    }
    std::string shown;
    if (child > 0) {
        char buffer[4096];
        // Reading fails with EIO once the program has closed the terminal.
        for (ssize_t got; (got = read(terminal, buffer, sizeof buffer)) > 0;)
            shown.append(buffer, static_cast<std::size_t>(got));
        close(terminal);
    }
    int waitStatus = 0;
    if (child < 0 || waitpid(child, &waitStatus, 0) != child)
        return {-1, "", ""};
    return {WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128, shown, contentOf(outPath)};
}

// The names of a statistics block, line by line.
std::vector<std::string> statisticNames(const std::string& text) {
    std::vector<std::string> names;
    std::istringstream lines(text);
    std::string line;
    std::getline(lines, line);  // the heading
    while (std::getline(lines, line)) {
        const std::size_t end = line.find("  ", 2);
        names.push_back(line.substr(2, end - 2));
    }
    return names;
}

// Every route prints its lines in the one fixed order, each a line that the
// order knows (and so the manual page explains), with the figures of the
// result and the run always first.
TEST(CommandLineEndToEndStatistics, EveryRouteInTheFixedOrder) {
    const std::string lex = "lex\n3\nx\ny\nz\n3\nx^2 +y +z -1\nx +y^2 +z -1\nx +y +z^2 -1\n";
    const std::string grevlex = "grevlex\n2\nx\ny\n2\nx^2 -y\nx*y -1\n";
    const std::vector<std::pair<std::string, std::vector<std::string>>> runs = {
        {lex, {}},
        {lex, {"--probabilistic"}},
        {grevlex, {}},
        {grevlex, {"--engine", "buchberger"}},
        {grevlex, {"--modulus", "32003"}},
        {system, {}},
    };
    const auto& order = groebner::statisticsOrder();
    for (const auto& [input, options] : runs) {
        std::vector<std::string> arguments = options;
        arguments.insert(arguments.end(), {"-v", "-", "-"});
        SCOPED_TRACE(input + ::testing::PrintToString(options));
        Scratch scratch;
        const Outcome outcome = runProgramIn(scratch.work(), {arguments, input, {}});
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        const auto names = statisticNames(outcome.err);
        ASSERT_GE(names.size(), 5u);
        EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 5),
                  (std::vector<std::string>{"basis size", "terms in the basis",
                                            "largest coefficient in bits", "threads",
                                            "total time"}));
        std::size_t previous = 0;
        for (const std::string& name : names) {
            const std::size_t place =
                static_cast<std::size_t>(std::find(order.begin(), order.end(), name) - order.begin());
            EXPECT_LT(place, order.size()) << "not in the fixed order: " << name;
            EXPECT_GE(place, previous) << name;
            previous = place;
        }
    }
}

TEST(CommandLineEndToEndStatistics, TheDefaultThreadsFitTheAffinityMask) {
    Scratch scratch;
    Invocation invocation{{"-v", "-", "-"}, "lex\n2\nx\ny\n2\nx^2 -y\nx*y -1\n", {}};
    invocation.processors = 1;
    const Outcome outcome = runProgramIn(scratch.work(), invocation);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(statistic(outcome.err, "threads"), "1") << outcome.err;
    EXPECT_EQ(statistic(outcome.err, "route"), "grevlex, then change of order (FGLM)");
}

// Over Z/P the one prime's linear algebra takes the threads: the statistic
// says how many, and the basis is the one of a single thread.
TEST(CommandLineEndToEndStatistics, ThreadsOverAPrimeFieldGoToTheLinearAlgebra) {
    const std::string input = "grevlex\n3\nx\ny\nz\n3\nx^2 +3y*z -2x\nx*y^2 -5z^3 +y\ny^3 -x*z +7\n";
    std::string single;
    for (const char* threads : {"1", "3"}) {
        Scratch scratch;
        const Outcome outcome = runProgramIn(
            scratch.work(), {{"-v", "--modulus", "32003", "--threads", threads, "-", "-"}, input, {}});
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_EQ(statistic(outcome.err, "threads"), threads) << outcome.err;
        if (single.empty())
            single = outcome.out;
        EXPECT_EQ(outcome.out, single);
    }
}

TEST(CommandLineOnATerminal, StatusLineOnTheTerminalUnlessQuiet) {
    Scratch scratch;
    writeFile(scratch.work() / "mine.in", system);

    const TerminalRun shown = runOnATerminal(scratch.work(), {"mine.in", "-"});
    EXPECT_EQ(shown.status, 0);
    EXPECT_TRUE(isStatusLine(shown.terminal)) << shown.terminal;
    EXPECT_EQ(shown.out, basis);

    const TerminalRun quiet = runOnATerminal(scratch.work(), {"-q", "mine.in", "-"});
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.terminal, "");
    EXPECT_EQ(quiet.out, basis);
}

// "groebner: 2 polynomials written to basis.out (0.05 s)" and the line end
// of the terminal.
bool isWrittenLine(const std::string& text, const std::string& name,
                   const std::string& what = "2 polynomials") {
    const std::string start = "groebner: " + what + " written to " + name + " (";
    return text.starts_with(start) && text.ends_with(" s)\r\n") &&
           text.find_first_not_of("0123456789.", start.size()) == text.size() - 5;
}

TEST(CommandLineOnATerminal, WhereTheBasisWentUnlessQuiet) {
    Scratch scratch;
    writeFile(scratch.work() / "mine.in", system);

    const TerminalRun shown = runOnATerminal(scratch.work(), {"mine.in", "basis.out"});
    EXPECT_EQ(shown.status, 0);
    const std::size_t lineEnd = shown.terminal.rfind('\r', shown.terminal.size() - 3);
    ASSERT_NE(lineEnd, std::string::npos) << shown.terminal;
    EXPECT_TRUE(isStatusLine(shown.terminal.substr(0, lineEnd + 1))) << shown.terminal;
    EXPECT_TRUE(isWrittenLine(shown.terminal.substr(lineEnd + 1), "basis.out"))
        << shown.terminal;
    EXPECT_EQ(contentOf(scratch.work() / "basis.out"), basis);

    const TerminalRun quiet = runOnATerminal(scratch.work(), {"-q", "mine.in", "basis.out"});
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.terminal, "");
}

// The other answers, when they go to a file, say so the same way.
TEST(CommandLineOnATerminal, WhereTheOtherAnswersWent) {
    struct Case {
        std::vector<std::string> arguments;
        std::string what;
        int status;
    };
    const std::vector<Case> cases = {
        {{"--reduce", "mine.in", "mine.in", "out"}, "2 normal forms", 0},
        {{"--solve", "mine.in", "out"}, "1 solution", 0},
        {{"--invariants", "mine.in", "out"}, "the invariants", 0},
        {{"--verify", "mine.in", "mine.in", "out"}, "the verdict", 3},  // x -y, x +y: no basis
    };
    for (const auto& [arguments, what, status] : cases) {
        SCOPED_TRACE(arguments[0]);
        Scratch scratch;
        writeFile(scratch.work() / "mine.in", system);
        const TerminalRun shown = runOnATerminal(scratch.work(), arguments);
        EXPECT_EQ(shown.status, status);
        const std::size_t lineEnd = shown.terminal.rfind('\r', shown.terminal.size() - 3);
        const std::string last =
            lineEnd == std::string::npos ? shown.terminal : shown.terminal.substr(lineEnd + 1);
        EXPECT_TRUE(isWrittenLine(last, "out", what)) << shown.terminal;
        EXPECT_TRUE(fs::is_regular_file(scratch.work() / "out"));
    }
}

}  // namespace
