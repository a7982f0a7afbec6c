// The command line parsed in-process: what each option and operand sets, and
// the one-line message and exit status 2 of every kind of wrong command line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/command_line.h"

namespace {

using groebner::CommandLine;
using groebner::Engine;
using groebner::Options;
using groebner::OutputFormat;
using groebner::parseCommandLine;

// Puts the program name in front, as main would receive it, so the parser finds its first real
// argument at index 1. The argv entries borrow the strings in arguments, which stay alive for the
// whole call, and no null pointer ends the array: the count is all that marks its end.
CommandLine parse(const std::vector<std::string>& arguments) {
    std::vector<const char*> argv{"groebner"};
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());
    return parseCommandLine(static_cast<int>(argv.size()), argv.data());
}

// Puts each argument in quotes, so that blanks and empty arguments show in a failure:
// {"--modulus", "7 "} reads groebner '--modulus' '7 '.
std::string show(const std::vector<std::string>& arguments) {
    std::string text = "groebner";
    for (const std::string& argument : arguments)
        text += " '" + argument + "'";
    return text;
}

// Starts from default Options and applies change to them, so a row names just the fields that its
// command line should alter. A row whose change does nothing, such as the one for --format plain,
// expects the defaults.
template <class Change>
Options optionsWith(Change change) {
    Options options;
    change(options);
    return options;
}

struct RunCase {
    std::vector<std::string> arguments;
    Options expected;
};

TEST(CommandLine, OptionsAndOperandsOfARun) {
    // A value may follow its option as the next argument or after '='; the rows mix both forms.
    // The limits themselves are valid: 2 and 2147483647 for --modulus, 0 and 18446744073709551615
    // for --seed. Repeated --eliminate options add up in order, so "t" and then "s,u" give t, s,
    // u, and blanks around a name are dropped. --complex switches on solve too.
    const std::vector<RunCase> cases = {
        {{}, Options()},
        {{"mine.in"}, optionsWith([](Options& o) { o.inputPath = "mine.in"; })},
        {{"mine.in", "basis.out"}, optionsWith([](Options& o) {
             o.inputPath = "mine.in";
             o.outputPath = "basis.out";
             o.outputGiven = true;
         })},
        {{"-", "-"}, optionsWith([](Options& o) {
             // A lone "-" is an operand and not an option. As the second operand it still sets
             // outputGiven, which tells it apart from an output that was not named.
             o.inputPath = o.outputPath = "-";
             o.outputGiven = true;
         })},
        {{"--", "-v"}, optionsWith([](Options& o) { o.inputPath = "-v"; })},
        {{"a", "--", "-"}, optionsWith([](Options& o) {
             // The "--" takes no operand's place: "a" before it is the input, so the "-" after it
             // is the second operand and becomes the output.
             o.inputPath = "a";
             o.outputPath = "-";
             o.outputGiven = true;
         })},
        {{"a", "-v", "b"}, optionsWith([](Options& o) {
             // Options may stand between the operands without shifting them: "b" is still the
             // second operand.
             o.inputPath = "a";
             o.outputPath = "b";
             o.outputGiven = true;
             o.verbose = true;
         })},
        {{"-v", "-q", "--progress", "--probabilistic"}, optionsWith([](Options& o) {
             // Opposite switches do not cancel each other: verbose and quiet both stay set, here
             // as well as in the long and the bundled "-qv" forms below.
             o.verbose = o.quiet = o.progress = o.probabilistic = true;
         })},
        {{"--verbose", "--quiet"}, optionsWith([](Options& o) { o.verbose = o.quiet = true; })},
        {{"-qv"}, optionsWith([](Options& o) { o.verbose = o.quiet = true; })},
        {{"--engine", "f4"}, optionsWith([](Options& o) { o.engine = Engine::f4; })},
        {{"--engine=buchberger"}, optionsWith([](Options& o) { o.engine = Engine::buchberger; })},
        {{"--modulus", "2"}, optionsWith([](Options& o) { o.modulus = 2; })},
        {{"--modulus=2147483647"}, optionsWith([](Options& o) { o.modulus = 2147483647; })},
        {{"--modulus", "65521"}, optionsWith([](Options& o) { o.modulus = 65521; })},
        {{"--threads", "1"}, optionsWith([](Options& o) { o.threads = 1; })},
        {{"--threads=12"}, optionsWith([](Options& o) { o.threads = 12; })},
        {{"--strict"}, optionsWith([](Options& o) { o.strict = true; })},
        {{"--format", "plain"}, optionsWith([](Options&) {})},
        {{"--format=sympy"}, optionsWith([](Options& o) { o.format = OutputFormat::sympy; })},
        {{"--format", "m2"}, optionsWith([](Options& o) { o.format = OutputFormat::m2; })},
        {{"--solve"}, optionsWith([](Options& o) { o.solve = true; })},
        {{"--complex"}, optionsWith([](Options& o) { o.solve = o.complex = true; })},
        {{"--solve", "--digits", "1000"}, optionsWith([](Options& o) {
             // --digits is accepted because --solve is there too; alone it is one of the wrong
             // command lines below.
             o.solve = true;
             o.digits = 1000;
         })},
        {{"--seed", "0"}, optionsWith([](Options& o) { o.seed = 0; })},
        {{"--seed=18446744073709551615"},
         optionsWith([](Options& o) { o.seed = 18446744073709551615u; })},
        {{"--eliminate", "t,s"}, optionsWith([](Options& o) { o.eliminate = {"t", "s"}; })},
        {{"--eliminate", "t, s "}, optionsWith([](Options& o) { o.eliminate = {"t", "s"}; })},
        {{"--eliminate", "t", "--eliminate=s,u"},
         optionsWith([](Options& o) { o.eliminate = {"t", "s", "u"}; })},
    };
    for (const RunCase& test : cases) {
        SCOPED_TRACE(show(test.arguments));
        const CommandLine result = parse(test.arguments);
        // This must be an ASSERT, because the next line dereferences run. On failure the parser's
        // own message is printed, and the remaining rows are not tried.
        ASSERT_TRUE(result.run.has_value()) << result.text;
        // The whole objects are compared, so that an option which also disturbs a field its row
        // does not name can be caught. The trace above tells which row failed.
        EXPECT_TRUE(*result.run == test.expected);
    }
}

// Holds just the part of the message that varies; the check below adds the fixed beginning and
// end.
struct UsageCase {
    std::vector<std::string> arguments;
    std::string message;  // between "groebner: " and " (see groebner --help)"
};

TEST(CommandLine, WrongCommandLinesGiveOneLineAndStatus2) {
    // Numbers are tried just outside their limits, such as 0 and 4097 threads or a seed of 2^64.
    // For --modulus, 91 = 7 * 13 is in range but not prime, while 2147483659 is prime but too
    // large. A value too long for 64 bits must be refused rather than wrapped. An empty value
    // after '=' counts as a missing one, and a name repeated across two --eliminate options is
    // still a duplicate.
    const std::vector<UsageCase> cases = {
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"-x", "mine.in"}, "unknown option '-x'"},
        {{"mine.in", "--modulo=7"}, "unknown option '--modulo=7'"},
        {{"a", "b", "c"}, "too many operands: 'c' after INPUT and OUTPUT"},
        {{"--engine"}, "--engine needs a value"},
        {{"--modulus"}, "--modulus needs a value"},
        {{"mine.in", "--threads"}, "--threads needs a value"},
        {{"--engine", "F4"}, "--engine: unknown engine 'F4': it is buchberger or f4"},
        {{"--engine="}, "--engine needs a value"},
        {{"--modulus", "1"}, "--modulus: '1' is not a prime from 2 to 2147483647"},
        {{"--modulus", "91"}, "--modulus: '91' is not a prime from 2 to 2147483647"},
        {{"--modulus", "2147483659"},
         "--modulus: '2147483659' is not a prime from 2 to 2147483647"},
        {{"--modulus", "99999999999999999999999"},
         "--modulus: '99999999999999999999999' is not a prime from 2 to 2147483647"},
        {{"--modulus", "-7"}, "--modulus: '-7' is not a prime from 2 to 2147483647"},
        {{"--modulus", "+7"}, "--modulus: '+7' is not a prime from 2 to 2147483647"},
        {{"--modulus", "7 "}, "--modulus: '7 ' is not a prime from 2 to 2147483647"},
        {{"--modulus="}, "--modulus needs a value"},
        {{"a", "b", "--", "-c"}, "too many operands: '-c' after INPUT and OUTPUT"},
        {{"--threads", "0"}, "--threads: '0' is not a number of threads from 1 to 4096"},
        {{"--threads", "-2"}, "--threads: '-2' is not a number of threads from 1 to 4096"},
        {{"--threads", "4097"}, "--threads: '4097' is not a number of threads from 1 to 4096"},
        {{"--threads", "two"}, "--threads: 'two' is not a number of threads from 1 to 4096"},
        {{"--format", "latex"},
         "--format: unknown format 'latex': it is plain, input, json, singular, m2, sympy or rur"},
        {{"--format"}, "--format needs a value"},
        {{"--digits", "20"}, "--digits goes with --solve"},
        {{"--solve", "--digits", "0"},
         "--digits: '0' is not a number of digits from 1 to 100000"},
        {{"--solve", "--digits", "100001"},
         "--digits: '100001' is not a number of digits from 1 to 100000"},
        {{"--solve", "--modulus", "7"}, "--solve finds solutions over Q, not with --modulus"},
        {{"--seed"}, "--seed needs a value"},
        {{"--seed", "18446744073709551616"},
         "--seed: '18446744073709551616' is not a number from 0 to 18446744073709551615"},
        {{"--seed", "-1"}, "--seed: '-1' is not a number from 0 to 18446744073709551615"},
        {{"--eliminate", "t,,s"},
         "--eliminate: 't,,s' holds an empty name: it is names separated by commas"},
        {{"--eliminate", "t", "--eliminate", "t"}, "--eliminate: 't' is named twice"},
    };
    for (const UsageCase& test : cases) {
        SCOPED_TRACE(show(test.arguments));
        const CommandLine result = parse(test.arguments);
        // Nothing here reads run, so an EXPECT is enough and the status and text are still checked
        // after a failure.
        EXPECT_FALSE(result.run.has_value());
        EXPECT_EQ(result.status, 2);
        // The full text is compared, not a part of it, so a second line, a missing newline or a
        // value not quoted exactly as given fails.
        EXPECT_EQ(result.text, "groebner: " + test.message + " (see groebner --help)\n");
    }
}

TEST(CommandLine, HelpAndVersionAskForNoRun) {
    // The last row shows that --help wins even after both operands have been read.
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"-h"}, {"--help"}, {"mine.in", "out", "--help"}}) {
        SCOPED_TRACE(show(arguments));
        const CommandLine help = parse(arguments);
        EXPECT_FALSE(help.run.has_value());
        EXPECT_EQ(help.status, 0);
        // With a start position of 0, rfind can match nowhere but at the very beginning, so this
        // tests that the help starts with the usage line.
        EXPECT_EQ(help.text.rfind("Usage: groebner [OPTION]... [INPUT [OUTPUT]]\n", 0), 0u)
            << help.text;
        // Looks for the option names alone, so the descriptions around them can be reworded
        // without touching this test.
        for (const char* option : {"--verbose", "--quiet", "--progress", "--engine", "--modulus",
                                   "--threads", "--probabilistic", "--version", "--strict",
                                   "--format", "--invariants", "--reduce", "--verify",
                                   "--solve", "--complex", "--digits"})
            EXPECT_NE(help.text.find(option), std::string::npos) << option;
    }
    const CommandLine version = parse({"--version"});
    EXPECT_FALSE(version.run.has_value());
    EXPECT_EQ(version.status, 0);
    // Adjacent string literals are joined, so GROEBNER_VERSION has to be defined as a quoted
    // string.
    EXPECT_EQ(version.text, "groebner " GROEBNER_VERSION "\n");
}

}  // namespace
