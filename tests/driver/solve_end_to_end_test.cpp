// --solve, --complex and --digits through the program: known solutions of
// small systems, written identically by both engines; every point checked
// independently (mpmath, SymPy's exact count); infinitely many solutions as
// an error that leaves the output as it was.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "modular/univariate_representation.h"
#include "program_runner.h"

namespace {

using namespace groebner::driver_test;

// Runs small polynomial systems through the solver and compares the printed points, first as exact
// text against a table and then through an independent script. A row of the table holds its
// polynomials in one string with '|' between them; inputOf splits it, works out the variables and
// has system compose the input text. The table is used twice: each row with its own options on
// both engines, and the rows without options once more at 60 digits for the script. Other tests
// cover systems with infinitely many solutions and the method named in verbose output.
struct SolveCase {
    const char* name;
    const char* input;
    std::vector<std::string> options;
    const char* points;
};

// A lex input file of the variables x, y (z) and the polynomials.
std::string system(std::vector<std::string> variables, std::vector<std::string> polynomials) {
    // Both counts are taken from the vectors, so they cannot disagree with the lists: the
    // variables x, y with the polynomial x^2 -1 give "lex\n2\nx\ny\n1\nx^2 -1\n".
    std::string text = "lex\n" + std::to_string(variables.size()) + "\n";
    for (const auto& name : variables)
        text += name + "\n";
    text += std::to_string(polynomials.size()) + "\n";
    for (const auto& polynomial : polynomials)
        text += polynomial + "\n";
    return text;
}

const std::vector<SolveCase>& cases() {
    static const std::vector<SolveCase> table = {
        {"circle and hyperbola", "x^2 +y^2 -4|x*y -1", {},
         "-1.93185165257814 -5.17638090205042e-1\n"
         "-5.17638090205042e-1 -1.93185165257814\n"
         "5.17638090205042e-1 1.93185165257814\n"
         "1.93185165257814 5.17638090205042e-1\n"},
        // The lex basis is not in shape position: a separating form serves.
        {"not in shape position", "x^2 -2|y^2 -3|z -x*y", {},
         "-1.41421356237310 -1.73205080756888 2.44948974278318\n"
         "-1.41421356237310 1.73205080756888 -2.44948974278318\n"
         "1.41421356237310 -1.73205080756888 -2.44948974278318\n"
         "1.41421356237310 1.73205080756888 2.44948974278318\n"},
        {"a double root, exact values", "x^2 -2x +1|y^2 -x", {}, "1 -1\n1 1\n"},
        // (0, 0) of multiplicity 3, no form in shape position before the radical.
        {"a fat point", "x^2|x*y|y^2", {}, "0 0\n"},
        // Four double points, y not separating them: the radical's representation.
        {"multiple points off shape position", "x^4 -4x^2 +4|y^2 -2|z^2 -2x*z +x^2", {},
         "-1.41421356237310 -1.41421356237310 -1.41421356237310\n"
         "-1.41421356237310 1.41421356237310 -1.41421356237310\n"
         "1.41421356237310 -1.41421356237310 1.41421356237310\n"
         "1.41421356237310 1.41421356237310 1.41421356237310\n"},
        // 1 and 1 + 10^-24: equal to 15 digits, but only one of them exact.
        {"roots 1e-24 apart", "1000000000000000000000000x^2 -2000000000000000000000001x "
                              "+1000000000000000000000001",
         {}, "1\n1.00000000000000\n"},
        {"roots 1e-24 apart, 30 digits", "1000000000000000000000000x^2 "
                                         "-2000000000000000000000001x +1000000000000000000000001",
         {"--digits", "30"}, "1\n1.000000000000000000000001\n"},
        {"a tiny root", "100000000000000x^2 +199999999999999x -2", {}, "-2\n1e-14\n"},
        {"big and rational coefficients", "123456789012345678901234567890x^2 -3/7|y -2/3x -5",
         {},
         "-1.86317701860865e-15 5.00000000000000\n"
         "1.86317701860865e-15 5.00000000000000\n"},
        // +-1/8 at 2 digits: halfway, rounded away from zero.
        {"halfway between two decimals", "64x^2 -1|y -x", {"--digits", "2"},
         "-1.3e-1 -1.3e-1\n1.3e-1 1.3e-1\n"},
        {"no real solution", "x^2 +y^2 +1|x -y", {}, ""},
        {"no solution at all", "x^2 -1|x*y -1|y", {}, ""},
        {"complex solutions", "x^2 +y^2 +1|x -y", {"--complex"},
         "0-7.07106781186548e-1i 0-7.07106781186548e-1i\n"
         "0+7.07106781186548e-1i 0+7.07106781186548e-1i\n"},
        // A real coordinate beside a complex one, real parts exactly 0.
        {"real and complex coordinates", "x^2 +1|y -2", {"--complex"}, "0-1i 2\n0+1i 2\n"},
        {"complex, 5 digits", "x^2 -2x +5|y^2 -x", {"--complex", "--digits", "5"},
         "1-2i -1.2720+7.8615e-1i\n1-2i 1.2720-7.8615e-1i\n"
         "1+2i -1.2720-7.8615e-1i\n1+2i 1.2720+7.8615e-1i\n"},
        // Ties at non-real roots, each decided exactly: a real part -1/2 beside an
        // irrational imaginary one, a purely imaginary irrational, a real
        // irrational coordinate.
        {"complex: exact real parts, real coordinates", "x^2 +x +1|y^2 +2|z^2 -2", {"--complex"},
         "-5e-1-8.66025403784439e-1i 0-1.41421356237310i -1.41421356237310\n"
         "-5e-1-8.66025403784439e-1i 0-1.41421356237310i 1.41421356237310\n"
         "-5e-1-8.66025403784439e-1i 0+1.41421356237310i -1.41421356237310\n"
         "-5e-1-8.66025403784439e-1i 0+1.41421356237310i 1.41421356237310\n"
         "-5e-1+8.66025403784439e-1i 0-1.41421356237310i -1.41421356237310\n"
         "-5e-1+8.66025403784439e-1i 0-1.41421356237310i 1.41421356237310\n"
         "-5e-1+8.66025403784439e-1i 0+1.41421356237310i -1.41421356237310\n"
         "-5e-1+8.66025403784439e-1i 0+1.41421356237310i 1.41421356237310\n"},
        {"complex: a coordinate exactly 0", "x^2 +1|x*y", {"--complex"}, "0-1i 0\n0+1i 0\n"},
        {"complex: (i + sqrt 3)/2", "x^2 +1|y^2 -x*y -1", {"--complex"},
         "0-1i -8.66025403784439e-1-5e-1i\n0-1i 8.66025403784439e-1-5e-1i\n"
         "0+1i -8.66025403784439e-1+5e-1i\n0+1i 8.66025403784439e-1+5e-1i\n"},
        // 1 +- 10^-20 i and 1 +- sqrt(2) 10^-20 i: imaginary parts that look 0 at
        // first, one value Gaussian rational, the other real part exactly 1.
        {"complex: 1e-20 off the real line",
         "10000000000000000000000000000000000000000x^2 "
         "-20000000000000000000000000000000000000000x +10000000000000000000000000000000000000001",
         {"--complex"}, "1-1e-20i\n1+1e-20i\n"},
        {"complex: sqrt(2) 1e-20 off the real line",
         "10000000000000000000000000000000000000000x^2 "
         "-20000000000000000000000000000000000000000x +10000000000000000000000000000000000000002",
         {"--complex"}, "1-1.41421356237310e-20i\n1+1.41421356237310e-20i\n"},
    };
    return table;
}

// Without a second argument standard input is empty, which suits the runs that read the file
// "input"; the runs that pass "-" as the input supply the text here.
Invocation invocation(std::vector<std::string> arguments, std::string standardInput = "") {
    Invocation result;
    result.arguments = std::move(arguments);
    result.standardInput = std::move(standardInput);
    return result;
}

// A text with n separators gives n +1 parts, so "x^2|x*y|y^2" gives three, and an empty text gives
// one empty part.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(separator, start)) != std::string::npos;
         start = end + 1)
        parts.push_back(text.substr(start, end - start));
    // The loop stops when no separator is left, so the last part has to be added here.
    parts.push_back(text.substr(start));
    return parts;
}

// x is always a variable, while y and z are added only if their letter occurs in the polynomials.
// "x^2 -2x +1|y^2 -x" thus gets x and y, and the rows in x alone print one column. A row with a
// variable of another name would need more than this.
std::string inputOf(const SolveCase& test) {
    const std::vector<std::string> polynomials = split(test.input, '|');
    std::vector<std::string> variables = {"x"};
    if (std::string(test.input).find('y') != std::string::npos)
        variables.push_back("y");
    if (std::string(test.input).find('z') != std::string::npos)
        variables.push_back("z");
    return system(variables, polynomials);
}

TEST(Solve, KnownSolutionsFromBothEngines) {
    for (const SolveCase& test : cases()) {
        for (const char* engine : {"f4", "buchberger"}) {
            SCOPED_TRACE(std::string(test.name) + ", engine " + engine);
            Scratch scratch;
            std::vector<std::string> arguments = {"--engine", engine};
            // --complex asks for solutions by itself, so --solve is added only without it. Only
            // the first option is looked at, so a row must put --complex before --digits.
            if (test.options.empty() || test.options[0] != "--complex")
                arguments.push_back("--solve");
            arguments.insert(arguments.end(), test.options.begin(), test.options.end());
            // The two dashes make the program read standard input and write standard output, so no
            // files are needed in the work directory.
            arguments.insert(arguments.end(), {"-", "-"});
            const Outcome outcome =
                runProgramIn(scratch.work(), invocation(arguments, inputOf(test)));
            EXPECT_EQ(outcome.status, 0) << outcome.err;
            // An exact comparison of text: the rounding, the form of each number and the order of
            // the points must be the same from both engines.
            EXPECT_EQ(outcome.out, test.points);
            EXPECT_EQ(outcome.err, "");
        }
    }
}

TEST(Solve, InfinitelyManySolutionsAreAnErrorAndTheOutputStays) {
    struct Case {
        std::string input;
        // Kept as text because it is pasted into the expected message.
        const char* dimension;
    };
    // The circle is a curve, of dimension 1. The solutions of x*y = x*z = 0 are the plane x = 0
    // and the line y = z = 0, and the larger dimension, 2, is the one reported.
    const std::vector<Case> table = {
        {system({"x", "y"}, {"x^2 +y^2 -1"}), "1"},
        {system({"x", "y", "z"}, {"x*y", "x*z"}), "2"},
        {system({"x", "y"}, {"x^2 -1"}), "1"},  // y is free
    };
    for (const Case& test : table) {
        SCOPED_TRACE(test.input);
        Scratch scratch;
        writeFile(scratch.work() / "input", test.input);
        writeFile(scratch.work() / "output", "previous\n");
        // No file names are given, so the run uses "input" and "output"; the message starts with
        // the input's name, and the old output must survive.
        const Outcome outcome = runProgramIn(scratch.work(), invocation({"--solve"}));
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.err, std::string("input: error: the system has infinitely many "
                                           "solutions (dimension ") +
                                   test.dimension + ")\n");
        EXPECT_EQ(contentOf(scratch.work() / "output"), "previous\n");
    }
}

TEST(Solve, VerboseNamesTheRepresentation) {
    Scratch scratch;
    // Here y = x, so each of the two solutions has its own value of y and the other coordinate
    // follows from it.
    const Outcome shape =
        runProgramIn(scratch.work(), invocation({"-v", "--solve", "-", "-"},
                                                system({"x", "y"}, {"x^2 -2", "y -x"})));
    EXPECT_NE(shape.err.find("the lex basis in shape position"), std::string::npos) << shape.err;
    // The four solutions share two values of y and two of x, so no single coordinate tells them
    // apart and a combination u is needed.
    const Outcome form =
        runProgramIn(scratch.work(), invocation({"-v", "--solve", "-", "-"},
                                                system({"x", "y"}, {"x^2 -2", "y^2 -3"})));
    EXPECT_NE(form.err.find("the separating form u = "), std::string::npos) << form.err;
}

// Three points, two with the same y and two with the same value of the first
// random form a x + b y: (0, 0), (1, 0), (1 - b, a). Neither y nor that form
// separates them, the next form does; the points are exact.
TEST(Solve, AFormThatFailsIsFollowedByTheNext) {
    const std::vector<long> form = groebner::modular::trialForm(2, 1);
    const long a = form[0];
    const long b = form[1];
    const auto number = [](long c) { return (c < 0 ? "-" : "+") + std::to_string(c < 0 ? -c : c); };
    // y (y - a) and x (x - 1)(a - y) + (x - 1 + b) y.
    const std::string first = "y^2 " + number(-a) + "*y";
    const std::string second = std::to_string(a) + "*x^2 " + number(-a) + "*x -x^2*y +x*y " +
                               "+x*y " + number(b - 1) + "*y";
    Scratch scratch;
    const Outcome outcome = runProgramIn(
        scratch.work(),
        invocation({"-v", "--solve", "-", "-"}, system({"x", "y"}, {first, second})));
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    std::vector<std::pair<long, long>> points = {{0, 0}, {1, 0}, {1 - b, a}};
    std::sort(points.begin(), points.end());
    std::string expected;
    for (const auto& [x, y] : points)
        expected += std::to_string(x) + " " + std::to_string(y) + "\n";
    EXPECT_EQ(outcome.out, expected);
    EXPECT_NE(outcome.err.find("rational univariate representation, the separating form"),
              std::string::npos)
        << outcome.err;
    EXPECT_EQ(outcome.err.find("the separating form u = y "), std::string::npos) << outcome.err;
}

// --format rur writes the proven representation, of the radical for a
// system with multiple solutions, and the format goes with --solve alone
// (an error, the output untouched).
TEST(Solve, TheRepresentationItselfIsWrittenOrRefused) {
    struct Case {
        const char* input;
        std::vector<std::string> options;
        int status;
        const char* output;  // the output file afterwards
    };
    const std::vector<Case> table = {
        {"x^2 +y^2 -4|x*y -1", {"--solve", "--format", "rur"}, 0,
         "rur\nvariables x y\nform 0 1\nq 1 0 -4 0 1\nx 1 -8 0 4\ny 1 -4 0 8\n"},
        // Multiple points: the representation of the radical, each point once.
        {"x^2|x*y|y^2", {"--solve", "--format", "rur"}, 0,
         "rur\nvariables x y\nform 0 1\nq 0 1\nx 1\ny 1\n"},
        {"x^2 -2x +1|y^2 -x", {"--solve", "--format", "rur"}, 0,
         "rur\nvariables x y\nform 0 1\nq -1 0 1\nx 1 0 2\ny 1 2\n"},
        {"x^2 +y^2 -4|x*y -1", {"--format", "rur"}, 2, "previous\n"},
    };
    for (const Case& test : table) {
        SCOPED_TRACE(std::string(test.input) + " " + test.options.back());
        Scratch scratch;
        SolveCase solveCase{"", test.input, {}, ""};
        writeFile(scratch.work() / "input", inputOf(solveCase));
        writeFile(scratch.work() / "output", "previous\n");
        const Outcome outcome = runProgramIn(scratch.work(), invocation(test.options));
        EXPECT_EQ(outcome.status, test.status) << outcome.err;
        EXPECT_EQ(contentOf(scratch.work() / "output"), test.output);
    }
}

// Both modules must import, as the check needs mpmath too. With nullopt the caller skips its test;
// under CI the failure recorded first still makes that test fail.
std::optional<std::string> pythonWithSympy() {
    for (const char* python : {"/usr/bin/python3", "python3"}) {
        const std::string probe =
            std::string(python) + " -c 'import sympy, mpmath' >/dev/null 2>&1";
        if (std::system(probe.c_str()) == 0)
            return python;
    }
    if (std::getenv("CI") != nullptr)
        ADD_FAILURE() << "CI is set, but no python3 imports sympy (scripts/test.sh installs "
                         "python3-sympy)";
    return std::nullopt;
}

// Every point checked at higher precision against the equations and the
// count against SymPy's exact one; cyclic-5 with its known 10 real solutions
// (SymPy's lex basis of it would take too long).
TEST(Solve, PointsSatisfyTheEquationsAndTheCountIsExact) {
    const auto python = pythonWithSympy();
    if (!python)
        GTEST_SKIP() << "python3 with sympy and mpmath is not available";
    struct Case {
        std::string input;
        std::vector<std::string> options;
        // Pasted into the command unquoted, so the shell splits it into arguments: "30 10" passes
        // the digits and the known count, "15 complex" the digits and the mode.
        std::string check;  // after INPUT OUTPUT
    };
    const std::string cyclic5 = system(
        {"a", "b", "c", "d", "e"},
        {"a +b +c +d +e", "a*b +b*c +c*d +d*e +e*a", "a*b*c +b*c*d +c*d*e +d*e*a +e*a*b",
         "a*b*c*d +b*c*d*e +c*d*e*a +d*e*a*b +e*a*b*c", "a*b*c*d*e -1"});
    std::vector<Case> table = {
        {cyclic5, {"--solve", "--digits", "30"}, "30 10"},
        {system({"x", "y", "z"}, {"x^2 +y^2 +z^2 -3", "x*y*z -1/2", "x +y -z^2"}),
         {"--solve", "--digits", "40"}, "40"},
        {system({"x", "y", "z"}, {"x^2 +y^2 +z^2 -3", "x*y*z -1/2", "x +y -z^2"}),
         {"--complex"}, "15 complex"},
        {system({"x", "y"}, {"x^3 -3x*y^2 -1", "3x^2*y -y^3 -2"}), {"--complex", "--digits", "25"},
         "25 complex"},
    };
    // Rows with options are left out because they set their own digits or ask for complex
    // solutions. The others are solved again at 60 digits, far beyond the 15 of the table.
    for (const SolveCase& test : cases())
        if (test.options.empty())
            table.push_back({inputOf(test), {"--solve", "--digits", "60"}, "60"});
    for (const Case& test : table) {
        SCOPED_TRACE(test.input);
        Scratch scratch;
        writeFile(scratch.work() / "input", test.input);
        const Outcome outcome = runProgramIn(scratch.work(), invocation(test.options));
        // ASSERT ends the whole test at the first failed run, since the script would have no valid
        // output to check.
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        const std::string command = *python + " " + GROEBNER_TEST_DATA +
                                    "/check_solutions.py " +
                                    (scratch.work() / "input").string() + " " +
                                    (scratch.work() / "output").string() + " " + test.check;
        // The script reports through its exit status; the command is printed on failure to show
        // which check was run.
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
    }
}

}  // namespace
