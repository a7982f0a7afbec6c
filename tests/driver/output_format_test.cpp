// --format: the texts of each format for a small basis, the input format read
// back, and the Singular, Macaulay2 and SymPy texts fed to those systems,
// which must read them and find there the reduced Gröbner basis of the ideal
// the text defines, in the ring and order it declares.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "program_runner.h"
#include "text/foreign_names.h"

namespace {

using namespace groebner::driver_test;

// The first system of the manual page, under each order, in the variables
// x, y, z or others.
std::string system(const std::string& order,
                   const std::array<std::string, 3>& names = {"x", "y", "z"}) {
    const auto& [x, y, z] = names;
    // The lines are the order, the number of variables, their names one a line, the number of
    // polynomials and the polynomials. With the default names these are x^2 +y +z -1, x +y^2 +z -1
    // and x +y +z^2 -1.
    return order + "\n3\n" + x + "\n" + y + "\n" + z + "\n3\n" + x + "^2 +" + y + " +" + z +
           " -1\n" + x + " +" + y + "^2 +" + z + " -1\n" + x + " +" + y + " +" + z + "^2 -1\n";
}

// The output of the program on the input with the options; "" on failure.
std::string outputOf(const std::string& input, std::vector<std::string> options,
                     int expectedStatus = 0) {
    Scratch scratch;
    writeFile(scratch.work() / "input", input);
    // The operands follow the options: the file just written is read, and "-" sends the basis to
    // standard output, where outcome.out picks it up. The vector is taken by value, so the
    // caller's list stays as it was.
    options.push_back("input");
    options.push_back("-");
    Invocation invocation;
    invocation.arguments = options;
    const Outcome outcome = runProgramIn(scratch.work(), invocation);
    EXPECT_EQ(outcome.status, expectedStatus) << outcome.err;
    // The expected status picks the stream, not the actual one: a test of a refusal gets the error
    // text to compare. A mismatch has been recorded above by EXPECT, which does not leave the
    // function.
    return expectedStatus == 0 ? outcome.out : outcome.err;
}

TEST(OutputFormat, WritesEachFormatOfASmallBasis) {
    // Here x = x*(x*y') = x^2*y' = y'^2, and so y'^3 = x*y' = 1, which gives the two elements
    // expected below. The apostrophe in y' makes the formats carry a name that is not a plain
    // identifier.
    const std::string input = "lex\n2\nx\ny'\n2\nx^2 -y'\nx*y' -1\n";
    EXPECT_EQ(outputOf(input, {}), "y'^3 -1\nx -y'^2\n");
    EXPECT_EQ(outputOf(input, {"--format", "plain"}), "y'^3 -1\nx -y'^2\n");
    EXPECT_EQ(outputOf(input, {"--format", "input"}),
              "lex\n2\nx\ny'\n2\ny'^3 -1\nx -y'^2\n");
    // Modulo 7 the coefficients are written as residues from 0 to 6, so -1 becomes +6 in both
    // elements.
    EXPECT_EQ(outputOf(input, {"--format", "json", "--modulus", "7"}),
              "{\n  \"variables\": [\"x\", \"y'\"],\n  \"order\": \"lex\",\n"
              "  \"modulus\": 7,\n  \"basis\": [\n    \"y'^3 +6\",\n    \"x +6y'^2\"\n  ]\n}\n");
    EXPECT_EQ(outputOf(input, {"--format", "m2"}),
              "dictionaryPath = prepend(new Dictionary, dictionaryPath);\n"
              "scan({\"x\", \"y'\"}, name -> getGlobalSymbol(first dictionaryPath, name));\n"
              "R = QQ[x, y', MonomialOrder => Lex];\nG = {\n  y'^3 - 1,\n  x - y'^2\n};\n");
    const std::string plain = "grevlex\n2\na\nb_1\n1\n-2a^2*b_1 +3b_1\n";
    // Over the rationals the element keeps integer coefficients and gets a positive leading one:
    // -2a^2*b_1 +3b_1 is written with both signs turned.
    EXPECT_EQ(outputOf(plain, {"--format", "singular"}),
              "ring R = 0, (a, b_1), dp;\nideal G =\n  2*a^2*b_1 - 3*b_1;\n");
    // Modulo 5 the element is made monic: -2 is 3, whose inverse is 2, and 3*2 = 6 = 1 for both
    // terms. The comma that ends the string given to symbols makes SymPy return a tuple even for a
    // single name, so the unpacking on the left also works with one variable.
    EXPECT_EQ(outputOf(plain, {"--format", "sympy", "--modulus", "5"}),
              "from sympy import symbols\n\na, b_1, = symbols('a, b_1,')\nG = [\n"
              "    a**2*b_1 + b_1\n]\ngens = (a, b_1)\norder = 'grevlex'\nmodulus = 5\n");
    // No basis at all: the zero ideal.
    EXPECT_EQ(outputOf("lex\n1\nx\n1\n0\n", {"--format", "json"}),
              "{\n  \"variables\": [\"x\"],\n  \"order\": \"lex\",\n  \"modulus\": null,\n"
              "  \"basis\": []\n}\n");
}

// The times differ from run to run, so fragments are looked for instead of comparing the whole
// text: the basis array must close with a comma before the statistics, and the two closing braces
// must end the text.
TEST(OutputFormat, JsonHoldsTheStatisticsWithVerbose) {
    const std::string json = outputOf(system("grevlex"), {"--format", "json", "-v"});
    EXPECT_NE(json.find("\n  ],\n  \"statistics\": {\n    \""), std::string::npos) << json;
    EXPECT_NE(json.find("\"reading time\": "), std::string::npos) << json;
    EXPECT_TRUE(json.ends_with("\n  }\n}\n")) << json;
}

TEST(OutputFormat, TheInputFormatReadsBackToTheSameBasis) {
    for (const char* order : {"lex", "grlex", "grevlex"}) {
        const std::string input = system(order);
        const std::string written = outputOf(input, {"--format", "input"});
        // The written text carries its own order line, so the second run computes under the same
        // order. A reduced basis is unique up to constant factors, hence the same plain output.
        EXPECT_EQ(outputOf(written, {"--strict"}), outputOf(input, {})) << order;
        // Writing a basis that is already reduced must change nothing, down to the byte.
        EXPECT_EQ(outputOf(written, {"--format", "input"}), written) << order;
    }
}

TEST(OutputFormat, RefusesNamesTheLanguageCannotHoldBeforeComputing) {
    const std::string input = "lex\n2\na[1]\nb\n1\na[1]*b -1\n";
    EXPECT_EQ(outputOf(input, {"--format", "singular"}, 1),
              "groebner: error: --format singular: the variable `a[1]` cannot be written: "
              "Singular takes names of ASCII letters, digits and '_', beginning with a letter\n");
    EXPECT_EQ(outputOf("lex\n1\nlambda\n1\nlambda -1\n", {"--format", "sympy"}, 1),
              "groebner: error: --format sympy: the variable `lambda` cannot be written: Python "
              "takes names of ASCII letters, digits and '_', beginning with a letter, other than "
              "its keywords\n");
    // Words the language keeps, and the script's own names.
    const struct {
        const char* format;
        const char* name;
        // A part of the expected message, not the whole of it.
        const char* reason;
    } refused[] = {
        {"singular", "int", "Singular keeps the name for its own"},
        {"singular", "std", "Singular keeps the name for its own"},
        {"singular", "QQ", "Singular keeps the name for its own"},
        {"singular", "groebner", "Singular keeps the name for its own"},
        {"singular", "G", "the text names its ring R and its ideal G"},
        {"m2", "then", "it is a keyword of Macaulay2"},
        {"m2", "QQ", "the text names its ring R and its list G, and uses QQ, ZZ"},
        {"m2", "G", "the text names its ring R and its list G"},
        {"sympy", "G", "the text names its basis G, and its gens, order and modulus"},
        {"sympy", "gens", "the text names its basis G, and its gens, order and modulus"},
        {"json", "x\xff", "a JSON text is UTF-8, and the name is not"},
    };
    for (const auto& [format, name, reason] : refused) {
        // The name is both declared as the one variable and used in the polynomial, so the input
        // is well formed and the refusal comes from the format.
        const std::string n = name;
        const std::string message = outputOf("lex\n1\n" + n + "\n1\n" + n + " -1\n",
                                             {"--format", format}, 1);
        EXPECT_NE(message.find("the variable `"), std::string::npos) << message;
        EXPECT_NE(message.find(reason), std::string::npos) << format << " " << name << message;
    }
    // outputOf expects status 0 by default, so this also holds JSON to accept a[1], the name that
    // the Singular format refuses above.
    EXPECT_EQ(outputOf(input, {"--format", "json"}), outputOf(input, {"--format", "json"}));
}

// Runs the command in a shell; its status and standard output.
std::pair<int, std::string> shell(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return {-1, ""};
    // The pipe is read to its end before pclose waits for the command, which could otherwise block
    // on a full pipe. The bytes carry no terminating null, so each append gives its length.
    std::string output;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, got);
    // This is a wait status as from waitpid, not an exit code: 0 means a normal exit with 0, and
    // callers compare it with nothing else.
    return {pclose(pipe), output};
}

// The command that runs a checker, when the system is installed. In CI, where
// scripts/test.sh installs SymPy and Singular, their absence is a failure, not
// a skip.
std::optional<std::string> toolOrSkip(const std::string& probe, const std::string& command,
                                      bool requiredInCI) {
    // The parentheses make the redirection cover both sides of a probe that contains ||, such as
    // SymPy's.
    if (std::system((probe + " >/dev/null 2>&1").c_str()) == 0)
        return command;
    // ADD_FAILURE records the failure and goes on, so the caller still receives an empty optional
    // and passes over this system.
    if (requiredInCI && std::getenv("CI") != nullptr)
        ADD_FAILURE() << "CI is set, but `" << probe << "` fails";
    return std::nullopt;
}

// One system that reads the program's text. The text and the check are joined into a single
// script, so the check relies on the names that the text defines, such as G, and on gens, order
// and modulus for SymPy.
struct Checker {
    const char* format;
    const char* probe;
    const char* command;  // runs the file `text` of the scratch directory
    // The SymPy and Macaulay2 checks make elements monic before comparing, as 2*a^2*b_1 - 3*b_1
    // and a^2*b_1 - 3/2*b_1 are the same element up to a factor. Singular's reduces each basis by
    // the other and compares sizes.
    const char* check;    // appended to the text; prints "ok" when the basis is right
    bool requiredInCI;
    bool blockOrders;                    // whether the format writes them
    std::array<std::string, 3> names;   // the language's own words, fine as variables there
};

// Macaulay2 is not installed by scripts/test.sh: its packages take about 220 MB.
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
     true, false, {"E", "I", "symbols"}},
    {"singular", "Singular -q </dev/null", "Singular -q text",
     "\noption(redSB); option(redTail);\nideal S = std(G);\nattrib(G, \"isSB\", 1);\n"
     "if (size(S) == size(G) && size(reduce(S, G)) == 0 && size(reduce(G, S)) == 0) "
     "{ print(\"ok\"); }\nquit;\n",
     true, true, {"pi", "RR", "tail"}},
    // The check puts the variables' dictionary last, to reach Macaulay2's gb and gens.
    {"m2", "M2 --version", "M2 --script text",
     "\ndictionaryPath = append(drop(dictionaryPath, 1), first dictionaryPath);\n"
     "monic = g -> (1 / leadCoefficient g) * g;\n"
     "S = flatten entries gens gb ideal G;\n"
     "if set apply(S, monic) === set apply(G, monic) and #S == #G then print \"ok\";\n"
     "exit 0\n",
     false, true, {"pi", "end", "gb"}},
};

// The words each installed system reports as its own are words the program
// refuses there: a newer release that adds words fails here.
TEST(OutputFormat, KnowsTheWordsTheInstalledSystemsKeep) {
    const struct {
        const char* probe;
        const char* lister;  // prints the words, one a line
        bool (*refused)(std::string_view);
        bool requiredInCI;
    } systems[] = {
        {"python3 -c ''", "python3 -c 'import keyword; print(*keyword.kwlist, sep=\"\\n\")'",
         groebner::isPythonKeyword, true},
        {"Singular -q </dev/null",
         "printf 'listvar(Top);\\nlist l = reservedNameList(); int i; "
         "for (i = 1; i <= size(l); i++) { print(l[i]); }\\nquit;\\n' | Singular -q | "
         "sed 's,^// ::,,; s,^// ,,; s, .*,,'",
         groebner::isSingularName, true},
        {"M2 --version",
         "echo 'scan(sort select(keys Core.Dictionary, s -> match(\"^[a-zA-Z][a-zA-Z0-9]*$\", "
         "s) and instance(value Core.Dictionary#s, Keyword)), s -> print s); exit 0' > "
         "keywords.m2 && M2 --script keywords.m2",
         groebner::isMacaulay2Keyword, false},
    };
    for (const auto& system : systems) {
        // The command is empty because just the presence of a value matters: an optional holding
        // an empty string still tests true.
        if (!toolOrSkip(system.probe, "", system.requiredInCI))
            continue;
        // The Macaulay2 lister writes keywords.m2 into its current directory, so the listers run
        // in a scratch one.
        Scratch scratch;
        const auto [status, listed] =
            shell("cd '" + scratch.work().string() + "' && " + system.lister);
        ASSERT_EQ(status, 0) << system.lister;
        std::istringstream lines(listed);
        std::size_t words = 0;
        for (std::string word; std::getline(lines, word);) {
            if (word.empty())
                continue;
            ++words;
            EXPECT_TRUE(system.refused(word)) << "`" << word << "` from " << system.lister;
        }
        // A lister that prints nothing would pass the loop without a single check. The status does
        // not rule that out, since a shell pipeline reports the status of its last command, which
        // is sed for Singular.
        EXPECT_GT(words, 20u) << system.lister;
    }
}

TEST(OutputFormat, OtherSystemsReadTheirTextsAndFindTheSameReducedBasis) {
    struct Case {
        std::string input;
        std::vector<std::string> options;
    };
    for (const Checker& checker : checkers) {
        const auto command = toolOrSkip(checker.probe, checker.command, checker.requiredInCI);
        if (!command) {
            // GTEST_SKIP would leave the whole test and with it the remaining checkers, so the
            // skip is printed and the loop goes on.
            std::printf("[  SKIPPED ] %s is not installed: its text is not checked\n",
                        checker.format);
            continue;
        }
        // Three orders, each over Q and modulo 32003, make six cases; the names and the unit ideal
        // make eight, and block orders bring it to ten.
        std::vector<Case> cases;
        for (const char* order : {"lex", "grlex", "grevlex"})
            for (const std::vector<std::string>& options :
                 {std::vector<std::string>{}, std::vector<std::string>{"--modulus", "32003"}})
                cases.push_back({system(order), options});
        // The block sizes add up to the three variables of system(): 2 + 1 and 1 + 2.
        if (checker.blockOrders)
            for (const char* order : {"grlex(2),grevlex(1)", "lex(1),grlex(2)"})
                cases.push_back({system(order), {}});
        cases.push_back({system("grevlex", checker.names), {}});
        // x*y - (x*y - 1) = 1, so the reduced basis is the constant 1.
        cases.push_back({"lex\n2\nx\ny\n2\nx*y -1\nx\n", {}});  // the unit ideal
        for (const Case& c : cases) {
            std::vector<std::string> arguments{"--format", checker.format};
            arguments.insert(arguments.end(), c.options.begin(), c.options.end());
            const std::string text = outputOf(c.input, arguments);
            Scratch scratch;
            // The file must be called text, the name that the checkers' commands run.
            writeFile(scratch.work() / "text", text + checker.check);
            // Standard error is joined in so that a system's complaint about the text shows up in
            // the failure message.
            const auto [status, printed] =
                shell("cd '" + scratch.work().string() + "' && " + *command + " 2>&1");
            EXPECT_EQ(status, 0) << checker.format << "\n" << c.input << printed;
            // A script whose comparison fails can still exit with 0 and print no ok, so the status
            // alone would not show a wrong basis.
            EXPECT_NE(printed.find("ok"), std::string::npos)
                << checker.format << " " << c.options.size() << "\n" << c.input << text << printed;
        }
    }
}

}  // namespace
