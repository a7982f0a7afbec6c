// --format: the texts of each format for a small basis, the input format read
// back, and the Singular, Macaulay2 and SymPy texts fed to those systems,
// which must read them and find there the reduced Gröbner basis of the ideal
// the text defines, in the ring and order it declares.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "program_runner.h"

namespace {

using namespace groebner::driver_test;

// The first system of the manual page, under each order.
std::string system(const std::string& order) {
    // The layout is the order, the number of variables, their names one to a line, the number of
    // polynomials, then the polynomials. Here both counts are 3.
    return order + "\n3\nx\ny\nz\n3\nx^2 +y +z -1\nx +y^2 +z -1\nx +y +z^2 -1\n";
}

// The output of the program on the input with the options; "" on failure.
std::string outputOf(const std::string& input, std::vector<std::string> options,
                     int expectedStatus = 0) {
    Scratch scratch;
    writeFile(scratch.work() / "input", input);
    // The two operands follow the options: the file just written as input, and `-` so that the
    // basis arrives on standard output, where the harness captures it.
    options.push_back("input");
    options.push_back("-");
    Invocation invocation;
    invocation.arguments = options;
    const Outcome outcome = runProgramIn(scratch.work(), invocation);
    EXPECT_EQ(outcome.status, expectedStatus) << outcome.err;
    // The stream returned depends on the status the caller expects, not on the one received. A
    // mismatch is recorded above without ending the test, and the caller then compares whatever
    // the chosen stream holds.
    return expectedStatus == 0 ? outcome.out : outcome.err;
}

TEST(OutputFormat, WritesEachFormatOfASmallBasis) {
    const std::string input = "lex\n2\nx\ny'\n2\nx^2 -y'\nx*y' -1\n";
    // By hand: x*y' = 1 and x^2 = y' give x = x^2*y' = y'^2, and so y'^3 = x*y' = 1. The
    // apostrophe in the name shows which formats carry it through unchanged.
    EXPECT_EQ(outputOf(input, {}), "y'^3 -1\nx -y'^2\n");
    EXPECT_EQ(outputOf(input, {"--format", "plain"}), "y'^3 -1\nx -y'^2\n");
    EXPECT_EQ(outputOf(input, {"--format", "input"}),
              "lex\n2\nx\ny'\n2\ny'^3 -1\nx -y'^2\n");
    // Modulo 7 the coefficient -1 is written as its residue 6, so y'^3 -1 becomes y'^3 +6.
    EXPECT_EQ(outputOf(input, {"--format", "json", "--modulus", "7"}),
              "{\n  \"variables\": [\"x\", \"y'\"],\n  \"order\": \"lex\",\n"
              "  \"modulus\": 7,\n  \"basis\": [\n    \"y'^3 +6\",\n    \"x +6y'^2\"\n  ]\n}\n");
    EXPECT_EQ(outputOf(input, {"--format", "m2"}),
              "R = QQ[x, y', MonomialOrder => Lex];\nG = {\n  y'^3 - 1,\n  x - y'^2\n};\n");
    const std::string plain = "grevlex\n2\na\nb_1\n1\n-2a^2*b_1 +3b_1\n";
    // Over Q the result has integer coefficients and a positive leading one: -2a^2*b_1 +3b_1 is
    // multiplied by -1, not divided by 2.
    EXPECT_EQ(outputOf(plain, {"--format", "singular"}),
              "ring R = 0, (a, b_1), dp;\nideal G =\n  2*a^2*b_1 - 3*b_1;\n");
    // Modulo 5 the input is 3a^2*b_1 +3b_1, and multiplying by 2, the inverse of 3, makes both
    // coefficients 1. The trailing comma in `symbols` makes SymPy return a tuple even for a single
    // name, so the unpacking works for any number of variables.
    EXPECT_EQ(outputOf(plain, {"--format", "sympy", "--modulus", "5"}),
              "from sympy import symbols\n\na, b_1, = symbols('a, b_1,')\nG = [\n"
              "    a**2*b_1 + b_1\n]\ngens = (a, b_1)\norder = 'grevlex'\nmodulus = 5\n");
    // No basis at all: the zero ideal.
    EXPECT_EQ(outputOf("lex\n1\nx\n1\n0\n", {"--format", "json"}),
              "{\n  \"variables\": [\"x\"],\n  \"order\": \"lex\",\n  \"modulus\": null,\n"
              "  \"basis\": []\n}\n");
}

TEST(OutputFormat, JsonHoldsTheStatisticsWithVerbose) {
    const std::string json = outputOf(system("grevlex"), {"--format", "json", "-v"});
    // The match starts at the bracket closing a nonempty basis and runs to the quote opening the
    // first statistic, so it fixes both the place of the object and that it has an entry.
    EXPECT_NE(json.find("\n  ],\n  \"statistics\": {\n    \""), std::string::npos) << json;
    EXPECT_NE(json.find("\"reading time\": "), std::string::npos) << json;
    // The two braces close the statistics and the whole document, so nothing may follow them.
    EXPECT_TRUE(json.ends_with("\n  }\n}\n")) << json;
}

TEST(OutputFormat, TheInputFormatReadsBackToTheSameBasis) {
    for (const char* order : {"lex", "grlex", "grevlex"}) {
        const std::string input = system(order);
        const std::string written = outputOf(input, {"--format", "input"});
        // A reduced basis is its own reduced basis, so computing again from the written text must
        // give what the original system gave.
        EXPECT_EQ(outputOf(written, {"--strict"}), outputOf(input, {})) << order;
        EXPECT_EQ(outputOf(written, {"--format", "input"}), written) << order;
    }
}

TEST(OutputFormat, RefusesNamesTheLanguageCannotHoldBeforeComputing) {
    const std::string input = "lex\n2\na[1]\nb\n1\na[1]*b -1\n";
    EXPECT_EQ(outputOf(input, {"--format", "singular"}, 1),
              "groebner: error: --format singular: the variable `a[1]` cannot be written: "
              "Singular takes names of ASCII letters, digits and '_', beginning with a letter\n");
    // `lambda` satisfies the rule on letters and digits, so only the check against Python's
    // keywords can refuse it.
    EXPECT_EQ(outputOf("lex\n1\nlambda\n1\nlambda -1\n", {"--format", "sympy"}, 1),
              "groebner: error: --format sympy: the variable `lambda` cannot be written: Python "
              "takes names of ASCII letters, digits and '_', beginning with a letter, other than "
              "its keywords\n");
    // `G` is a well-formed name, but the text assigns its list to `G`, which would clash with a
    // ring variable so called.
    EXPECT_EQ(outputOf("lex\n1\nG\n1\nG -1\n", {"--format", "m2"}, 1),
              "groebner: error: --format m2: the variable `G` cannot be written: the text names "
              "its ring R and its list G\n");
    EXPECT_EQ(outputOf(input, {"--format", "json"}), outputOf(input, {"--format", "json"}));
}

// Runs the command in a shell; its status and standard output.
std::pair<int, std::string> shell(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return {-1, ""};
    std::string output;
    char buffer[4096];
    // Reading goes on to end of file before the pipe is closed, so the command is not cut off
    // while still writing. The count from fread sets the length, as the buffer has no terminator.
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, got);
    // pclose gives a wait status, not a plain exit code. It is 0 exactly when the shell exited
    // normally with 0, which is all the caller tests.
    return {pclose(pipe), output};
}

// The command that runs a checker, when the system is installed. In CI, where
// scripts/test.sh installs SymPy and Singular, their absence is a failure, not
// a skip.
std::optional<std::string> toolOrSkip(const std::string& probe, const std::string& command,
                                      bool requiredInCI) {
    // The parentheses make the redirection cover the whole probe; without them it would apply only
    // to the last command of one joined by `||`.
    if (std::system((probe + " >/dev/null 2>&1").c_str()) == 0)
        return command;
    // The failure is not fatal and the result is still empty, so the caller goes on to the
    // remaining checkers.
    if (requiredInCI && std::getenv("CI") != nullptr)
        ADD_FAILURE() << "CI is set, but `" << probe << "` fails";
    return std::nullopt;
}

struct Checker {
    const char* format;
    const char* probe;
    const char* command;  // runs the file `text` of the scratch directory
    const char* check;    // appended to the text; prints "ok" when the basis is right
    bool requiredInCI;
};

// Each check recomputes a reduced basis from the G in the text and compares it with G itself.
// SymPy and Macaulay2 compare sets of polynomials made monic, since G may have leading
// coefficients other than 1, and also the lengths, since a set hides duplicates. Singular instead
// requires equal sizes and that each basis reduces to zero by the other; the `isSB` attribute
// declares G a standard basis for that reduction.
const Checker checkers[] = {
    {"sympy", "/usr/bin/python3 -c 'import sympy' || python3 -c 'import sympy'",
     "(/usr/bin/python3 -c 'import sympy' 2>/dev/null && /usr/bin/python3 text || python3 text)",
     "\nfrom sympy import groebner, Poly\n"
     "options = {'modulus': modulus} if modulus else {}\n"
     "reference = groebner(G, *gens, order=order, **options)\n"
     "def monic(p):\n"
     "    return Poly(p, *gens, **options).monic().as_expr()\n"
     "if set(map(monic, G)) == set(map(monic, reference.exprs)) and len(G) == len(reference):\n"
     "    print('ok')\n",
     true},
    {"singular", "Singular -q </dev/null", "Singular -q text",
     "\noption(redSB); option(redTail);\nideal S = std(G);\nattrib(G, \"isSB\", 1);\n"
     "if (size(S) == size(G) && size(reduce(S, G)) == 0 && size(reduce(G, S)) == 0) "
     "{ print(\"ok\"); }\nquit;\n",
     true},
    {"m2", "M2 --version", "M2 --script text",
     "\nmonic = g -> (1 / leadCoefficient g) * g;\n"
     "S = flatten entries gens gb ideal G;\n"
     "if set apply(S, monic) === set apply(G, monic) and #S == #G then print \"ok\";\n"
     "exit 0\n",
     false},
};

TEST(OutputFormat, OtherSystemsReadTheirTextsAndFindTheSameReducedBasis) {
    for (const Checker& checker : checkers) {
        const auto command = toolOrSkip(checker.probe, checker.command, checker.requiredInCI);
        if (!command) {
            std::printf("[  SKIPPED ] %s is not installed: its text is not checked\n",
                        checker.format);
            // GTEST_SKIP would leave the whole test here, and the checkers after this one would
            // not run.
            continue;
        }
        for (const char* order : {"lex", "grlex", "grevlex"}) {
            // Each order is tried over Q and modulo 32003, which makes six texts for each
            // installed system.
            for (const std::vector<std::string>& options :
                 {std::vector<std::string>{}, std::vector<std::string>{"--modulus", "32003"}}) {
                std::vector<std::string> arguments{"--format", checker.format};
                arguments.insert(arguments.end(), options.begin(), options.end());
                const std::string text = outputOf(system(order), arguments);
                Scratch scratch;
                // The check goes in the same file because it uses names the text defines, such as
                // `G`, `gens` and `modulus`.
                writeFile(scratch.work() / "text", text + checker.check);
                const auto [status, printed] =
                    shell("cd '" + scratch.work().string() + "' && " + *command + " 2>&1");
                EXPECT_EQ(status, 0) << checker.format << " " << order << "\n" << printed;
                // A zero status is not enough: a script whose comparison fails can still end
                // normally without printing `ok`. The word is searched for, as the system may
                // print other lines around it.
                EXPECT_NE(printed.find("ok"), std::string::npos)
                    << checker.format << " " << order << " " << options.size() << "\n"
                    << text << printed;
            }
        }
    }
}

}  // namespace
