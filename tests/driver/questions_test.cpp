// The questions a run may answer instead of writing the basis, end to end:
// --invariants against known values under every order, engine and mode;
// --reduce against SymPy's normal forms and across engines; --verify on
// right and wrong bases of several kinds; and their errors.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "program_runner.h"

namespace {

using namespace groebner::driver_test;

// Each test gives a Scratch its input files, runs the built program in its work directory through
// runIn, and compares exit status, standard output and standard error. The tests expect status 0
// for an answer, 1 for a failure on the given data, 2 for a rejected command line and 3 for a "no"
// from --verify. Most systems are short strings whose first line withOrder swaps, so one ideal
// serves under several orders, while the larger ones are copied from this directory, found
// relative to the test data. A Scratch is never shared between tests, so they can run in any
// order.
const fs::path benchInputs = fs::path(GROEBNER_TEST_DATA) / ".." / ".." / "bench" / "inputs";

// Leaves the rest of the Invocation at its defaults: empty standard input, unchanged environment,
// no limits. The stream files lie beside the work directory and are rewritten on each call, and
// the Outcome holds their text, so one Scratch can serve several runs.
Outcome runIn(const Scratch& scratch, std::vector<std::string> arguments) {
    Invocation invocation;
    invocation.arguments = std::move(arguments);
    return runProgramIn(scratch.work(), invocation);
}

// Replaces what stands before the first newline and keeps the newline: with "lex",
// "grevlex\n3\nx\n" becomes "lex\n3\nx\n". The input must contain a newline, since substr throws
// when find returns npos.
std::string withOrder(const std::string& input, const std::string& order) {
    return order + input.substr(input.find('\n'));
}

// The twisted cubic: (t, t^2, t^3) as x, y, z.
const std::string cubic = "grevlex\n3\nx\ny\nz\n3\ny^2 -x*z\nx*y -z\nx^2 -y\n";

const char* const engines[] = {"f4", "buchberger"};
// The first entry matters: the invariants test adds "--threads 1" where its loop variable equals
// orders[0]. That compares pointers, which works because the loop copies them out of this same
// array; reordering the entries would move the single-threaded runs to another order.
const char* const orders[] = {"lex", "grlex", "grevlex"};

TEST(Invariants, KnownIdealsUnderEveryOrderEngineAndMode) {
    // With --probabilistic the answer says "proof: none" when it comes from
    // primes; an input that is a basis already, or a ring without
    // variables, is answered exactly.
    struct Case {
        const char* what;
        std::string input;
        std::string expected;
        bool throughPrimes = false;
    };
    const std::vector<Case> cases = {
        {"twisted cubic", cubic,
         "dimension: 1\ndegree: 3\nsolutions: infinite\nhilbert series: (1 +2t)/(1 -t)\n"
         "hilbert polynomial: 3\n",
         true},
        {"unit ideal", "lex\n2\nx\ny\n2\nx*y\nx*y -1\n",
         "dimension: -1\ndegree: 0\nsolutions: 0\nhilbert series: 0\nhilbert polynomial: 0\n",
         true},
        {"unit ideal without variables", "lex\n0\n1\n3\n",
         "dimension: -1\ndegree: 0\nsolutions: 0\nhilbert series: 0\nhilbert polynomial: 0\n"},
        {"zero ideal", "lex\n2\nx\ny\n1\n0\n",
         "dimension: 2\ndegree: 1\nsolutions: infinite\nhilbert series: 1/(1 -t)^2\n"
         "hilbert polynomial: s +1\n"},
        {"a double point and a simple one", "lex\n2\nx\ny\n2\nx^3 -x^2\ny\n",
         "dimension: 0\ndegree: 3\nsolutions: 3\nhilbert series: 1 +t +t^2\n"
         "hilbert polynomial: 0\n"},
        {"a quadric surface with a fraction", "grlex\n3\nx\ny\nz\n1\n1/2x^2 -y*z +3\n",
         "dimension: 2\ndegree: 2\nsolutions: infinite\nhilbert series: (1 +t)/(1 -t)^2\n"
         "hilbert polynomial: 2s +1\n"},
        // Above degree 32 the polynomial is a sum of binomials.
        {"a cubic in 40 variables", [] {
             std::string input = "lex\n40\n";
             for (int v = 0; v < 40; ++v)
                 input += "x" + std::to_string(v) + "\n";
             return input + "1\nx0^3 -x1\n";
         }(),
         "dimension: 39\ndegree: 3\nsolutions: infinite\nhilbert series: (1 +t +t^2)/(1 -t)^39\n"
         "hilbert polynomial: 3*binomial(s +38, 38) -3*binomial(s +37, 37) +binomial(s +36, 36)\n"},
    };
    for (const Case& c : cases)
        for (const char* order : orders)
            for (const char* engine : engines)
                for (const bool probabilistic : {false, true}) {
                    SCOPED_TRACE(std::string(c.what) + ", " + order + ", " + engine +
                                 (probabilistic ? ", probabilistic" : ""));
                    Scratch scratch;
                    writeFile(scratch.work() / "input", withOrder(c.input, order));
                    std::vector<std::string> arguments{"--invariants", "--engine", engine};
                    if (probabilistic)
                        arguments.push_back("--probabilistic");
                    // On one thread the second prime replays the first one's trace.
                    if (probabilistic && order == orders[0])
                        arguments.insert(arguments.end(), {"--threads", "1"});
                    const Outcome outcome = runIn(scratch, arguments);
                    EXPECT_EQ(outcome.status, 0);
                    EXPECT_EQ(outcome.err, "");
                    EXPECT_EQ(outcome.out, c.expected + (probabilistic && c.throughPrimes
                                                             ? "proof: none\n"
                                                             : ""));
                    EXPECT_FALSE(fs::exists(scratch.work() / "output"));
                }
}

// The coefficient makes the first prime of seed 42 unlucky: modulo it the
// leading ideal is larger in degree 3 and gives a trace whose plain replays
// at other primes agree with it. Only the check prime, which replays every
// row, can refute it; the answer must not depend on the threads.
TEST(Invariants, AnUnluckyFirstPrimeIsRefuted) {
    const std::string input = "grevlex\n3\nx\ny\nz\n3\nx^2 -y^2\nx*y -1884583904z^2\ny^3 -x*z^2\n";
    for (const char* threads : {"1", "2"}) {
        SCOPED_TRACE(std::string("threads ") + threads);
        Scratch scratch;
        writeFile(scratch.work() / "input", input);
        const Outcome outcome = runIn(
            scratch, {"--invariants", "--probabilistic", "--seed", "42", "--threads", threads});
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.out.substr(0, outcome.out.find("\nsolutions")),
                  "dimension: 0\ndegree: 12");
        EXPECT_NE(outcome.out.find("proof: none\n"), std::string::npos);
    }
}

// Katsura-n has 2^n solutions and cyclic-5 has 70, all of multiplicity 1.
TEST(Invariants, SolutionCountsOfBenchmarkSystems) {
    // The first element spells out std::pair so that the list's type can be deduced; the others
    // convert to it. The counts are text because they are pasted into the expected lines.
    for (const auto& [name, solutions] :
         {std::pair{"katsura-4.grevlex.in", "16"}, {"cyclic-5.grevlex.in", "70"},
          {"katsura-5.lex.in", "32"}})
        for (const char* engine : engines) {
            SCOPED_TRACE(std::string(name) + ", " + engine);
            Scratch scratch;
            fs::copy(benchInputs / name, scratch.work() / "input");
            const Outcome outcome = runIn(scratch, {"--invariants", "--engine", engine});
            EXPECT_EQ(outcome.status, 0);
            // Searches for three adjacent lines instead of comparing the whole answer, so the
            // Hilbert series and polynomial stay unchecked here. The degree and the number of
            // solutions must agree, as both count with multiplicity in dimension 0.
            EXPECT_NE(outcome.out.find(std::string("dimension: 0\ndegree: ") + solutions +
                                       "\nsolutions: " + solutions + "\n"),
                      std::string::npos)
                << outcome.out;
        }
}

// The series is dense in t: a leading ideal of huge degree is an error, not
// a run out of memory.
TEST(Invariants, ASeriesBeyondTheDegreeLimitIsAnError) {
    // The first pass runs in the default mode and the second with --probabilistic; both must
    // refuse with the same message.
    for (const char* mode : {"--quiet", "--probabilistic"}) {
        Scratch scratch;
        writeFile(scratch.work() / "input",
                  "grevlex\n2\nx\ny\n2\nx^2000000000 -1\ny^2000000000 -1\n");
        const Outcome outcome = runIn(scratch, {"--invariants", mode});
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.out, "");
        // The leading monomials x^2000000000 and y^2000000000 give the numerator (1
        // -t^2000000000)^2, of degree 4000000000. Each exponent fits a signed 32-bit integer but
        // their sum does not, so the message also shows that the sum was formed without overflow.
        // The limit is 2^20.
        EXPECT_EQ(outcome.err,
                  "groebner: error: the Hilbert series has a numerator of degree up to "
                  "4000000000, beyond the supported 1048576\n");
    }
}

// Over Z/P the invariants are those of the ideal there, exact: 2x - 1 is a
// unit modulo 2.
TEST(Invariants, OverZpTheIdealThere) {
    // Over Q this means x = 1/2 with y^2 = 0, one point of multiplicity 2. Modulo 2 the first
    // polynomial becomes the constant 1, so the ideal is the whole ring.
    const std::string input = "grevlex\n2\nx\ny\n2\n2x -1\ny^2\n";
    for (const char* engine : engines) {
        SCOPED_TRACE(engine);
        Scratch scratch;
        writeFile(scratch.work() / "input", input);
        // Without --modulus the remainders are spanned by 1 and y, which gives degree 2 and the
        // series 1 +t.
        EXPECT_EQ(runIn(scratch, {"--invariants", "--engine", engine}).out,
                  "dimension: 0\ndegree: 2\nsolutions: 2\nhilbert series: 1 +t\n"
                  "hilbert polynomial: 0\n");
        EXPECT_EQ(runIn(scratch, {"--invariants", "--engine", engine, "--modulus", "2"}).out,
                  "dimension: -1\ndegree: 0\nsolutions: 0\nhilbert series: 0\n"
                  "hilbert polynomial: 0\n");
    }
}

// A random polynomial in x, y, z with small coefficients, some fractions.
std::string randomPolynomial(std::mt19937& random) {
    std::string text;
    // Draws come straight from the generator with %, not through a standard distribution, whose
    // results may differ between libraries. The sequence of mt19937 is fixed by the standard, so a
    // seed gives the same polynomials everywhere.
    const int terms = 1 + random() % 4;
    for (int t = 0; t < terms; ++t) {
        const int numerator = 1 + random() % 9;
        // A first term has a minus sign or none, while later terms need an explicit sign after a
        // space, as in "-3x^2 +5".
        text += t == 0 ? (random() % 2 ? "-" : "") : (random() % 2 ? " -" : " +");
        text += std::to_string(numerator);
        // About a third of the terms get a denominator from 2 to 6. The fraction is not reduced,
        // so the program also meets forms such as 4/2.
        if (random() % 3 == 0)
            text += "/" + std::to_string(2 + random() % 5);
        const char* names[] = {"x", "y", "z"};
        // Exponents run from 0 to 3, and 0 leaves the variable out; with all three at 0 the term
        // is a bare number. Factors follow one another without a star and exponent 1 is written
        // out, as in "7/2x^2z^1". The same monomial can occur in several terms.
        for (const char* name : names)
            if (const int e = random() % 4; e > 0)
                text += std::string(name) + "^" + std::to_string(e);
    }
    return text;
}

// Returns the first interpreter that can import sympy, trying the fixed path before a search of
// PATH, or nullopt. The caller then leaves out only the comparison with SymPy and still compares
// the engines.
std::optional<std::string> pythonWithSympy() {
    for (const char* python : {"/usr/bin/python3", "python3"}) {
        const std::string probe = std::string(python) + " -c 'import sympy' >/dev/null 2>&1";
        if (std::system(probe.c_str()) == 0)
            return python;
    }
    // ADD_FAILURE records the failure and lets the function go on to return a value; an ASSERT
    // macro would not compile in a function that does not return void.
    if (std::getenv("CI") != nullptr)
        ADD_FAILURE() << "CI is set, but no python3 imports sympy";
    return std::nullopt;
}

TEST(Reduce, NormalFormsAgreeWithSympyAndAcrossEngines) {
    const std::vector<std::string> systems = {
        cubic,
        "grevlex\n3\nx\ny\nz\n3\nx^2 +y*z -2\ny^2 -3x*z\nx*y*z -1\n",
        "grevlex\n3\nx\ny\nz\n2\nx*y -z^2\n2y^2 -x +1/3\n",  // positive dimension
    };
    // Probed once before the loops, since each probe starts a shell and an interpreter.
    const auto python = pythonWithSympy();
    // The fixed seed makes runs repeatable. The generator is shared by all iterations, so each
    // system and order gets other polynomials, and changing the loops changes them.
    std::mt19937 random(16);
    for (std::size_t s = 0; s < systems.size(); ++s)
        for (const char* order : orders) {
            SCOPED_TRACE("system " + std::to_string(s) + ", " + order);
            Scratch scratch;
            const std::string input = withOrder(systems[s], order);
            writeFile(scratch.work() / "input", input);
            // A member of the ideal, the empty line, and random polynomials.
            std::string file = "x*y^2 -x^2*z +x*y*z -z^2\n\n";
            for (int k = 0; k < 6; ++k)
                file += randomPolynomial(random) + '\n';
            writeFile(scratch.work() / "file", file);
            // Holds the answer of the first engine, with empty meaning none so far. A successful
            // run prints a line for each line of the file, even the empty one, so a real answer is
            // not empty.
            std::string first;
            for (const char* engine : engines) {
                const Outcome outcome =
                    runIn(scratch, {"--reduce", "file", "--engine", engine, "input", "-"});
                EXPECT_EQ(outcome.status, 0) << outcome.err;
                if (first.empty())
                    first = outcome.out;
                else
                    EXPECT_EQ(outcome.out, first) << engine;
            }
            // On the curve x = t, y = t^2, z = t^3 the four terms become t^5 -t^5 +t^6 -t^6 = 0,
            // so the normal form is 0. The empty line stands for the zero polynomial and gives the
            // second 0.
            if (s == 0) {  // the first line is a member of the cubic's ideal
                EXPECT_EQ(first.substr(0, 4), "0\n0\n");
            }
            if (python) {
                writeFile(scratch.work() / "answer", first);
                // The shell changes into the work directory first, so the script gets plain file
                // names. Both its streams go to "verdict", which is printed if the check fails.
                const std::string command =
                    "cd '" + scratch.work().string() + "' && " + *python + " '" +
                    GROEBNER_TEST_DATA + "/sympy_reduce.py' input file answer >verdict 2>&1";
                EXPECT_EQ(std::system(command.c_str()), 0)
                    << contentOf(scratch.work() / "verdict");
            }
            // Over Z/P the engines agree too.
            const Outcome f4 = runIn(scratch, {"--reduce", "file", "--modulus", "32003",
                                               "input", "-"});
            // Both runs read the same file, so the texts must match exactly. The denominators 2 to
            // 6 have inverses here because 32003 is not divisible by 2, 3 or 5.
            const Outcome reference = runIn(scratch, {"--reduce", "file", "--modulus", "32003",
                                                      "--engine", "buchberger", "input", "-"});
            EXPECT_EQ(f4.status, 0) << f4.err;
            EXPECT_EQ(f4.out, reference.out);
        }
}

TEST(Reduce, ModuloPTheResidues) {
    Scratch scratch;
    writeFile(scratch.work() / "input", cubic);
    writeFile(scratch.work() / "file", "1/2x*y +z\n");
    // The basis element x*y -z turns 1/2x*y into 1/2z, and adding z gives 3/2z.
    EXPECT_EQ(runIn(scratch, {"--reduce", "file", "input", "-"}).out, "3/2z\n");
    // Modulo 7 the inverse of 2 is 4, so the coefficient is 4 +1 = 5.
    EXPECT_EQ(runIn(scratch, {"--reduce", "file", "--modulus", "7", "input", "-"}).out, "5z\n");
}

TEST(Reduce, AnErrorInTheFileNamesItAndLeavesTheOutput) {
    Scratch scratch;
    writeFile(scratch.work() / "input", cubic);
    // Left in place as a marker: any write to the default output file, even a truncation, would
    // change it.
    writeFile(scratch.work() / "output", "previous\n");
    writeFile(scratch.work() / "file", "x\nx^2 +\n");
    Outcome outcome = runIn(scratch, {"--reduce", "file"});
    EXPECT_EQ(outcome.status, 1);
    // Compares the first line of the message only. "x^2 +" has five characters, so column 6 is the
    // end of the second line.
    EXPECT_EQ(outcome.err.substr(0, outcome.err.find('\n')),
              "file:2:6: error: expected a term after '+', found the end of the line");
    EXPECT_EQ(contentOf(scratch.work() / "output"), "previous\n");
    outcome = runIn(scratch, {"--reduce", "absent"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "absent: error: cannot open the file: No such file or directory\n");
    // Over Z/P a denominator that P divides has no inverse.
    writeFile(scratch.work() / "file", "1/7x\n");
    outcome = runIn(scratch, {"--reduce", "file", "--modulus", "7"});
    EXPECT_EQ(outcome.status, 1);
    // Only the file name at the start is fixed here, not the wording after it.
    EXPECT_EQ(outcome.err.substr(0, 5), "file:");
    EXPECT_EQ(contentOf(scratch.work() / "output"), "previous\n");
}

TEST(Verify, RightAndWrongBases) {
    const std::string reducedOtherwise =
        "yes: file is the reduced Gröbner basis of the ideal, not in the program's normal form\n";
    struct Case {
        const char* what;
        std::string file;
        std::string verdict;  // the start of standard output
        int status;
    };
    const std::vector<Case> cases = {
        {"the reduced basis", "y^2 -x*z\nx*y -z\nx^2 -y\n",
         "yes: file is the reduced Gröbner basis of the ideal, in normal form\n", 0},
        // The reduced basis whatever the notation, the scaling and the sequence.
        {"out of sequence", "x^2 -y\ny^2 -x*z\nx*y -z\n", reducedOtherwise, 0},
        {"not primitive", "-2y^2 +2x*z\nx*y -z\nx^2 -y\n", reducedOtherwise, 0},
        {"with fractions", "1/2y^2 -1/2x*z\nx*y -z\nx^2 -y\n", reducedOtherwise, 0},
        {"as SymPy prints it", "-x*z + y**2\nx*y - z\nx**2 - y\n", reducedOtherwise, 0},
        {"as Singular and Macaulay2 print it", "y^2-x*z\nx*y-z\nx^2-y\n", reducedOtherwise, 0},
        {"an element twice", "y^2 -x*z\nx*y -z\nx^2 -y\nx^2 -y\n",
         "yes: file is a Gröbner basis of the ideal, not reduced\n", 0},
        {"with a zero line", "y^2 -x*z\nx*y -z\n\nx^2 -y\n",
         "yes: file is a Gröbner basis of the ideal, not reduced\n", 0},
        {"not reduced", "y^2 -x*z\nx*y -z\nx^2 -y\nx^3 -z +x*y -z\n",
         "yes: file is a Gröbner basis of the ideal, not reduced\n", 0},
        {"the lex basis, a Gröbner basis under grevlex too",
         "y^3 -z^2\nx*z -y^2\nx*y -z\nx^2 -y\n", "yes: file is a Gröbner basis", 0},
        {"an element dropped", "y^2 -x*z\nx^2 -y\n",
         "no: file is not a Gröbner basis of the ideal: input polynomial 2 does not reduce to 0 "
         "by it\n",
         3},
        {"a coefficient changed", "y^2 -x*z\nx*y -2z\nx^2 -y\n",
         "no: file is not a Gröbner basis of the ideal: its line 2 is not in the ideal\n", 3},
        {"another ideal with the same leading monomials", "y^2 -x*z\nx*y -z\nx^2 -y +1\n",
         "no: file is not a Gröbner basis of the ideal: its line 3 is not in the ideal\n", 3},
        {"the leading monomials alone", "y^2\nx*y\nx^2\n",
         "no: file is not a Gröbner basis of the ideal: its line 1", 3},
        {"generators of the ideal, but no Gröbner basis", "y^2 -x*z\nx*y -z\nx^2 -y\n",
         "no: file is not a Gröbner basis of the ideal: the S-polynomial of its lines", 3},
        {"empty", "", "no: file is not a Gröbner basis of the ideal: input polynomial 1", 3},
    };
    for (const Case& c : cases)
        for (const char* engine : engines) {
            SCOPED_TRACE(std::string(c.what) + ", " + engine);
            Scratch scratch;
            // The last case is the grevlex basis under lex, where it is none.
            writeFile(scratch.work() / "input",
                      &c == &cases[cases.size() - 2] ? withOrder(cubic, "lex") : cubic);
            writeFile(scratch.work() / "file", c.file);
            const Outcome outcome =
                runIn(scratch, {"--verify", "file", "--engine", engine, "--probabilistic"});
            EXPECT_EQ(outcome.status, c.status);
            EXPECT_EQ(outcome.out.substr(0, c.verdict.size()), c.verdict);
            EXPECT_EQ(outcome.err, "");
            EXPECT_FALSE(fs::exists(scratch.work() / "output"));
        }
}

// Every benchmark basis the program writes passes; with its last element
// dropped, or one coefficient changed, it fails; over Z/P too.
TEST(Verify, TheProgramsOwnBasesAndTheirCorruptions) {
    for (const char* name : {"cyclic-4.lex.in", "katsura-4.grlex.in", "noon-4.grevlex.in"})
        for (const std::vector<std::string>& modulus :
             {std::vector<std::string>{}, std::vector<std::string>{"--modulus", "65521"}}) {
            SCOPED_TRACE(std::string(name) + (modulus.empty() ? "" : " modulo 65521"));
            Scratch scratch;
            fs::copy(benchInputs / name, scratch.work() / "input");
            // The empty list means over Q. The same options go to the run that writes the basis
            // and to those that verify it, so both work over the same field.
            auto arguments = modulus;
            arguments.insert(arguments.end(), {"input", "basis"});
            // ASSERT ends the test here, since the edits below need a basis text that is not
            // empty.
            ASSERT_EQ(runIn(scratch, arguments).status, 0);
            const std::string basis = contentOf(scratch.work() / "basis");
            const auto verify = [&](const std::string& claimed) {
                writeFile(scratch.work() / "claimed", claimed);
                auto verifying = modulus;
                verifying.insert(verifying.end(), {"--verify", "claimed", "input"});
                return runIn(scratch, verifying);
            };
            EXPECT_EQ(verify(basis).status, 0);
            // The search starts before the final newline, so it finds the end of the last line but
            // one: in "a\nb\n" it finds index 1 and "a\n" is kept. A basis of one line gives npos,
            // and npos +1 wraps to 0, which leaves an empty text.
            const std::size_t lastLine = basis.rfind('\n', basis.size() - 2);
            EXPECT_EQ(verify(basis.substr(0, lastLine + 1)).status, 3);
            std::string changed = basis;
            // The first line g becomes g +1. As g lies in the ideal, g +1 could do so only if 1
            // did, and these systems have solutions.
            changed.insert(changed.find('\n'), " +1");  // a constant into the first element
            const Outcome outcome = verify(changed);
            EXPECT_EQ(outcome.status, 3) << outcome.out;
        }
}

// With --eliminate or --saturate every question is about the ideal they make,
// in the variables kept: the plane x = 0 and the line y = z = 0, saturated by
// x, leave the line (y, z); the twisted cubic's parametrization, t
// eliminated, leaves the curve in x, y, z.
TEST(Questions, AboutTheEliminatedOrSaturatedIdeal) {
    const std::string union_ = "grevlex\n3\nx\ny\nz\n2\nx*y\nx*z\n";
    const std::string parametrized = "grevlex\n4\nt\nx\ny\nz\n3\nx -t\ny -t^2\nz -t^3\n";
    const std::string circle = "lex\n3\nt\nx\ny\n3\nx^2 +y^2 -1\nt*x -1\nt*y -2\n";
    struct Case {
        std::string input;
        std::vector<std::string> arguments;
        std::string file;  // the FILE of --reduce or --verify
        int status;
        std::string out;  // the answer, on standard output
    };
    const std::vector<Case> cases = {
        {union_, {"--saturate", "x", "--reduce", "file", "input", "-"}, "y\nz\nx\n", 0,
         "0\n0\nx\n"},
        {union_, {"--saturate", "x", "--verify", "file"}, "z\ny\n", 0,
         "yes: file is the reduced Gröbner basis of the ideal, in normal form\n"},
        {union_, {"--saturate", "x", "--invariants"}, "", 0,
         "dimension: 1\ndegree: 1\nsolutions: infinite\nhilbert series: 1/(1 -t)\n"
         "hilbert polynomial: 1\n"},
        {parametrized, {"--eliminate", "t", "--invariants"}, "", 0,
         "dimension: 1\ndegree: 3\nsolutions: infinite\nhilbert series: (1 +2t)/(1 -t)\n"
         "hilbert polynomial: 3\n"},
        {parametrized, {"--eliminate", "t", "--verify", "file"}, "x*y -z\ny^2 -x*z\nx^2 -y\n", 0,
         "yes: file is the reduced Gröbner basis of the ideal, not in the program's normal "
         "form\n"},
        {parametrized, {"--eliminate", "t", "--verify", "file"}, "x -t\n", 1, ""},
        {circle, {"--eliminate", "t", "--solve", "input", "-"}, "", 0,
         "-4.47213595499958e-1 -8.94427190999916e-1\n4.47213595499958e-1 8.94427190999916e-1\n"},
        {union_, {"--saturate", "x", "--solve", "input", "-"}, "", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[0] + " " + c.arguments[1] + " " + c.arguments[2]);
        Scratch scratch;
        writeFile(scratch.work() / "input", c.input);
        writeFile(scratch.work() / "file", c.file);
        const Outcome outcome = runIn(scratch, c.arguments);
        EXPECT_EQ(outcome.status, c.status) << outcome.err;
        EXPECT_EQ(outcome.out, c.out);
        EXPECT_EQ(outcome.status == 0, outcome.err.empty()) << outcome.err;
    }
}

// The answers take --format json and go to OUTPUT when it is given (to
// standard output otherwise, for --invariants and --verify); a format that
// does not fit the answer, and an input file that would lose the modulus,
// are refused; a claimed basis may be a whole input file.
TEST(Questions, FormatsAndOutput) {
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string out;     // the start of standard output
        std::string output;  // the file "output" afterwards; empty: none
    };
    const std::string invariants = "dimension: 1\ndegree: 3\nsolutions: infinite\n";
    const std::vector<Case> cases = {
        {{"--invariants", "--format", "json"}, 0,
         "{\n  \"dimension\": 1,\n  \"degree\": 3,\n  \"solutions\": null,\n", ""},
        {{"--invariants", "input", "output"}, 0, "", invariants},
        {{"--verify", "whole", "--format", "json"}, 0,
         "{\n  \"file\": \"whole\",\n  \"basis\": true,\n  \"reduced\": true,\n"
         "  \"normal_form\": true,\n  \"reason\": null\n}\n",
         ""},
        {{"--verify", "whole", "input", "output"}, 0, "",
         "yes: whole is the reduced Gröbner basis of the ideal, in normal form\n"},
        {{"--reduce", "whole", "--format", "json", "input", "-"}, 0,
         "{\n  \"variables\": [\"x\", \"y\", \"z\"],\n  \"normal_forms\": [\n    \"0\",\n",
         ""},
        {{"--invariants", "--format", "singular"}, 2, "", ""},
        {{"--reduce", "whole", "--format", "m2"}, 2, "", ""},
        {{"--solve", "--format", "json"}, 2, "", ""},
        {{"--format", "input", "--modulus", "7"}, 2, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[0] + " " + c.arguments[1] + " " + c.arguments[2]);
        Scratch scratch;
        writeFile(scratch.work() / "input", cubic);
        ASSERT_EQ(runIn(scratch, {"--format", "input", "input", "whole"}).status, 0);
        const Outcome outcome = runIn(scratch, c.arguments);
        EXPECT_EQ(outcome.status, c.status) << outcome.err;
        EXPECT_EQ(outcome.out.substr(0, c.out.size()), c.out);
        EXPECT_EQ(outcome.status != 0, !outcome.err.empty()) << outcome.err;
        if (c.output.empty())
            EXPECT_FALSE(fs::exists(scratch.work() / "output"));
        else
            EXPECT_EQ(contentOf(scratch.work() / "output").substr(0, c.output.size()), c.output);
    }
    // A full standard output is named so.
    for (const char* question : {"--invariants", "--verify"}) {
        Scratch scratch;
        writeFile(scratch.work() / "input", cubic);
        Invocation invocation;
        invocation.arguments = {question};
        if (question == std::string("--verify"))
            invocation.arguments.push_back("input");
        invocation.standardOutputFull = true;
        const Outcome outcome = runProgramIn(scratch.work(), invocation);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.err.substr(0, 17), "<stdout>: error: ") << outcome.err;
    }
}

TEST(Questions, OneAtATime) {
    Scratch scratch;
    writeFile(scratch.work() / "input", cubic);
    // The named file exists, so the refusal comes from the combination of options, or from the
    // empty name in the last row, and not from a file that cannot be opened.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--invariants", "--reduce", "input"},
          std::vector<std::string>{"--verify", "input", "--reduce", "input"},
          std::vector<std::string>{"--verify="}}) {
        const Outcome outcome = runIn(scratch, arguments);
        // Status 2 sets a rejected command line apart from the 1 of an input error.
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.out, "");
        EXPECT_NE(outcome.err, "");
    }
}

}  // namespace
