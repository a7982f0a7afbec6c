// The ideals made of the input's: --intersect, --quotient and --radical, the
// cofactors of --lift and the prime components of --components. End to end against Singular's answers on textbook
// cases, with both engines over Q and Z/7; in the library on small random
// systems against the defining properties (I ∩ J lies in I and in J and holds
// I·J; f·g lies in I for every f of I : J and g of J; every element of the
// radical has a power in I; p = Σ c_i·f_i; the components are primes that
// hold the radical and intersect to it), the engines agreeing byte for byte;
// and the errors.

#include <flint/fmpz.h>
#include <flint/fmpz_poly.h>
#include <flint/fmpz_poly_factor.h>
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "algebra/orders.h"
#include "driver/library_system.h"
#include "groebner/groebner.h"
#include "program_runner.h"
#include "solver/plain_form.h"
#include "solver/radical_from_primes.h"
#include "solver/solver.h"
#include "text/var_dump.h"

namespace {

using namespace groebner::driver_test;
using groebner::GMPint;
using groebner::MonomLess;
using Polynomial = groebner::Polynom<GMPint>;

// The arguments name their files relatively ("input", "file", "output"): the program runs in the
// scratch work directory, where the tests put them.
Outcome runIn(const Scratch& scratch, std::vector<std::string> arguments) {
    Invocation invocation;
    invocation.arguments = std::move(arguments);
    return runProgramIn(scratch.work(), invocation);
}

// An input file in x, y, z.
std::string inputOf(const std::string& order, const std::vector<std::string>& polynomials) {
    // The header gives the order, the number of variables and their names; the count after it must
    // match the lines that follow. inputOf("lex", {"x", "y"}) makes "lex\n3\nx\ny\nz\n2\nx\ny\n",
    // so an ideal that never mentions z still lives in three variables.
    std::string text = order + "\n3\nx\ny\nz\n" + std::to_string(polynomials.size()) + '\n';
    for (const auto& polynomial : polynomials)
        text += polynomial + '\n';
    return text;
}

// Each case runs once per engine and its output is compared as text, so the order of the
// polynomials, the order of their terms and the scaling of the coefficients count, not just the
// ideal they generate.
TEST(IdealOperations, TextbookCasesAsSingularAnswersThem) {
    // A null `file` marks an option without an operand (--radical), a null `modulus` a computation
    // over Q.
    struct Case {
        const char* what;
        const char* option;  // --intersect, --quotient or --radical
        const char* order;
        std::vector<std::string> ideal;
        const char* file;  // the other ideal's lines
        const char* modulus;
        const char* basis;
    };
    // Two cases can be followed by hand. <x, y> and <y - 1, z> together generate 1, so their
    // intersection is their product: y*z, x*z, y(y - 1) and x(y - 1), the four lines expected. The
    // fat points: x^3 - 3x + 2 = (x - 1)^2*(x + 2), and x = -2 would force y = -2, which y^3 - y^2
    // excludes; so x = 1 with y and z each 0 or 1.
    const Case cases[] = {
        {"two skew lines meet", "--intersect", "grevlex", {"x", "y"}, "y -1\nz\n", nullptr,
         "y*z\nx*z\ny^2 -y\nx*y -x\n"},
        {"a line and a plane curve", "--intersect", "lex", {"x^2 -y", "z"}, "x -z^2\n", "7",
         "x*z +6z^3\nx^3 +6x*y +y*z^2 +6z^6\n"},
        {"the quotient that removes an embedded point", "--quotient", "grevlex",
         {"x^2", "x*y", "x*z"}, "y\nz\n", nullptr, "x\n"},
        {"the quotient by the plane's line", "--quotient", "grevlex", {"x^2", "x*y", "x*z"},
         "x\n", nullptr, "z\ny\nx\n"},
        {"a quotient by two generators", "--quotient", "lex", {"x^2*y", "y*z^2", "x*z"},
         "x*y\nz\n", "7", "y*z\nx\n"},
        {"I : 0 is the whole ring", "--quotient", "grevlex", {"x^2", "y"}, "0\n", nullptr, "1\n"},
        {"the radical of fat points", "--radical", "grevlex",
         {"(x -1)^2*(y +2)", "y^3 -y^2", "z^2 -x*z", "x^3 -3x +2"}, nullptr, nullptr,
         "x -1\nz^2 -z\ny^2 -y\n"},
        {"a radical ideal is its own", "--radical", "grevlex",
         {"x^2 +y^2 +z^2 -1", "x -y*z", "z^3 -z"}, nullptr, nullptr,
         "x\ny*z\ny^2 +z^2 -1\nz^3 -z\n"},
        {"over Z/7 as well", "--radical", "lex", {"(x -1)^2*(y +2)", "y^7 -y", "z^2 -x*z", "x^7 -x"},
         nullptr, "7",
         "z^7 +6z\ny*z^2 +6y*z +2z^2 +5z\ny^7 +6y\nx*z +6z^2\nx*y +2x +6y +5\nx^7 +6x\n"},
        // (x - 1)^7 = x^7 - 1 over Z/7: its derivative vanishes, and the
        // squarefree part is x - 1 all the same.
        {"a multiplicity the prime divides", "--radical", "lex", {"x^7 -1", "y^2", "z"}, nullptr,
         "7", "z\ny\nx +6\n"},
        {"the unit ideal", "--radical", "grevlex", {"x", "x -1"}, nullptr, nullptr, "1\n"},
        // Singular's std(intersect(i, j)) in the ring (a(1,3,1),dp).
        {"under weights", "--intersect", "weights(1,3,1),grevlex",
         {"x^2 -y*z", "y^2 -x*z +1", "z^3 -x"}, "x*y -z\nz^2 -1\n", nullptr,
         "z^5 -x*z^2 -z^3 +x\n"
         "x^2*z^3 +x*z^4 -x*y*z +x^2*z^2 +x*z^3 +z^4 -x*y -x^2*z +z^3 -x^2 -x*z -x\n"
         "x^3*z^2 -x^2*y +x*y*z -z^4 -x^3 +x*z\ny*z^3 -x^2*z^2 -y*z +x^2\n"
         "x^2*y*z -x^2*y +x^2*z^2 -z^4 -x*y +x*z^2 +2z^3 -x^2 +x*z +z^2 -2x -z\n"
         "x^3*y +x*z^4 -x^2*y -x*y -x^2*z +x*z^2 +2z^3 +x*z -2x -z\n"
         "x*y^2 -x*z^4 -x^2*y +x*z^3 -y*z +x*z^2 +z^3 -z\ny^2*z^2 -y^2 -x*z^3 +x*z +z^2 -1\n"},
    };
    // One directory serves all the cases. `input` is rewritten each time; a `file` left by an
    // earlier case plays no part, since the arguments name it just when the case has one.
    Scratch scratch;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(scratch.work() / "input", inputOf(c.order, c.ideal));
        std::vector<std::string> arguments{c.option};
        // The operand has to follow its option directly, so it is appended before anything else
        // is.
        if (c.file != nullptr) {
            writeFile(scratch.work() / "file", c.file);
            arguments.push_back("file");
        }
        if (c.modulus != nullptr)
            arguments.insert(arguments.end(), {"--modulus", c.modulus});
        // The "-" in the output's place sends the basis to standard output, where the comparison
        // below reads it.
        arguments.insert(arguments.end(), {"input", "-"});
        for (const char* engine : {"f4", "buchberger"}) {
            auto withEngine = arguments;
            // The engine goes in front, into a copy: this keeps the option beside its operand and
            // leaves `arguments` as it was for the second engine.
            withEngine.insert(withEngine.begin(), {"--engine", engine});
            const Outcome outcome = runIn(scratch, withEngine);
            EXPECT_EQ(outcome.status, 0) << engine << ": " << outcome.err;
            EXPECT_EQ(outcome.out, c.basis) << engine;
        }
    }
}

// Cofactors of the basis of <x^3 - 2xy, x^2y - 2y^2 + x> over its
// generators, as Singular's lift(I, std(I)) gives them, and a Z/7 case.
TEST(IdealOperations, CofactorsAsSingularAnswersThem) {
    Scratch scratch;
    writeFile(scratch.work() / "input", "grevlex\n2\nx\ny\n2\nx^3 -2x*y\nx^2*y -2y^2 +x\n");
    writeFile(scratch.work() / "file", "2y^2 -x\nx*y\nx^2\n");
    for (const char* engine : {"f4", "buchberger"}) {
        SCOPED_TRACE(engine);
        Outcome outcome = runIn(scratch, {"--engine", engine, "--lift", "file", "input", "-"});
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        // One block for each line of `file`, with a blank line between blocks, and in a block one
        // cofactor for each generator in the input's order. The last block reads -y*(x^3 - 2x*y) +
        // x*(x^2*y - 2y^2 + x) = x^2, the third line of `file`.
        EXPECT_EQ(outcome.out, "-y^2\nx*y -1\n\n-1/2x*y -1/2\n1/2x^2\n\n-y\nx\n");
        outcome = runIn(scratch, {"--engine", engine, "--modulus", "7", "--lift", "file",
                                  "--format", "json", "input", "-"});
        // The same cofactors reduced modulo 7: -1 becomes 6, -1/2 becomes 3 (2*3 = 6 = -1) and 1/2
        // becomes 4 (2*4 = 8 = 1).
        EXPECT_EQ(outcome.out,
                  "{\n  \"variables\": [\"x\", \"y\"],\n  \"cofactors\": [\n"
                  "    [\"6y^2\", \"x*y +6\"],\n    [\"3x*y +3\", \"4x^2\"],\n"
                  "    [\"6y\", \"x\"]\n  ]\n}\n");
    }
}

// Components of cyclic-4 made zero-dimensional by a - 2b, as Singular's
// minAssGTZ gives them, and of points over Z/7, where x^2 - 2 splits and
// y^2 - 3 does not.
TEST(IdealOperations, ComponentsAsSingularAnswersThem) {
    Scratch scratch;
    writeFile(scratch.work() / "cyclic",
              "grevlex\n4\na\nb\nc\nd\n5\na +b +c +d\na*b +b*c +c*d +d*a\n"
              "a*b*c +b*c*d +c*d*a +d*a*b\na*b*c*d -1\na -2b\n");
    writeFile(scratch.work() / "points",
              "grevlex\n2\nx\ny\n2\n(x^2 -2)*(x -1)^2\ny^2 -x\n");
    for (const char* engine : {"f4", "buchberger"}) {
        SCOPED_TRACE(engine);
        Outcome outcome = runIn(scratch, {"--engine", engine, "--components", "cyclic", "-"});
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        // With a = -2d, b = -d and c = 2d the last equation, a*b*c*d = 1, turns into 4d^4 - 1 =
        // (2d^2 - 1)*(2d^2 + 1). Neither factor splits over Q, hence two components of two
        // solutions each.
        EXPECT_EQ(outcome.out,
                  "component 1: 2 solutions\nc -2d\nb +d\na +2d\n2d^2 -1\n\n"
                  "component 2: 2 solutions\nc -2d\nb +d\na +2d\n2d^2 +1\n");
        outcome = runIn(scratch, {"--engine", engine, "--components", "--modulus", "7",
                                  "--format", "json", "points", "-"});
        // Modulo 7, x is 1, 3 or 4, as 3^2 = 4^2 = 2. For x = 1 and x = 4 the square roots y exist
        // (1 and 6, 2 and 5) and give four single points; 3 is no square, so x = 3 keeps y^2 + 4
        // whole as one component with 2 solutions. The double root x = 1 is not counted twice.
        EXPECT_EQ(outcome.out,
                  "{\n  \"variables\": [\"x\", \"y\"],\n  \"components\": [\n"
                  "    {\"solutions\": 1, \"basis\": [\"y +1\", \"x +6\"]},\n"
                  "    {\"solutions\": 1, \"basis\": [\"y +2\", \"x +3\"]},\n"
                  "    {\"solutions\": 1, \"basis\": [\"y +5\", \"x +3\"]},\n"
                  "    {\"solutions\": 1, \"basis\": [\"y +6\", \"x +6\"]},\n"
                  "    {\"solutions\": 2, \"basis\": [\"x +4\", \"y^2 +4\"]}\n  ]\n}\n");
    }
}

// The ideal made by the run's later steps: its invariants, its elimination.
TEST(IdealOperations, TheQuestionsAndEliminationApplyToTheIdealMade) {
    Scratch scratch;
    writeFile(scratch.work() / "input", inputOf("grevlex", {"x^2", "y^2", "z^3"}));
    // The input's own degree is 2*2*3 = 12 and its radical <x, y, z> has degree 1, so the answer
    // shows which ideal the question was put to. The 23 characters are exactly these two lines;
    // what --invariants prints after them is not compared.
    EXPECT_EQ(runIn(scratch, {"--radical", "--invariants", "input"}).out.substr(0, 23),
              "dimension: 0\ndegree: 1\n");
    writeFile(scratch.work() / "input", inputOf("lex", {"x", "y"}));
    writeFile(scratch.work() / "file", "y -1\nz\n");
    // The intersection is y*z, x*z, y^2 - y, x*y - x, as in the first textbook case; the two lines
    // without x remain. Eliminating x from the input alone would leave y instead.
    EXPECT_EQ(runIn(scratch, {"--intersect", "file", "--eliminate", "x", "input", "-"}).out,
              "y*z\ny^2 -y\n");
    // Under weights, as Singular's eliminate then std in (x,y),(a(1,3),dp).
    writeFile(scratch.work() / "input",
              inputOf("weights(1,3,1),grevlex", {"x^2 -y*z", "y^2 -x*z +1", "z^3 -x"}));
    // The variables that remain keep their weights, x 1 and y 3: y^3 weighs 9 and leads x^3, which
    // weighs 3, while plain grevlex would put x^3 first.
    EXPECT_EQ(runIn(scratch, {"--eliminate", "z", "input", "-"}).out,
              "x^3*y +y^2 -x*y +1\nx^6 -x^4 +x*y\ny^3 -x^3 +y\n");
}

// The exit status tells the kinds of failure apart: 1 for an error in the input or in what is
// asked of it, 2 for arguments that do not go together, 3 for a polynomial outside the ideal.
TEST(IdealOperations, ErrorsSayWhatAndLeaveTheOutput) {
    Scratch scratch;
    // Nothing restrains z here, so the ideal has infinitely many solutions and neither the radical
    // nor the components can be computed for it.
    writeFile(scratch.work() / "input", inputOf("grevlex", {"x^2", "y"}));
    writeFile(scratch.work() / "output", "previous\n");
    Outcome outcome = runIn(scratch, {"--radical", "input"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err,
              "input: error: --radical: the ideal has infinitely many solutions: its radical is "
              "computed for finitely many alone\n");
    outcome = runIn(scratch, {"--components", "input", "output"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err,
              "input: error: --components: the ideal has infinitely many solutions: its "
              "components are computed for finitely many alone\n");
    // The second line breaks off after its '+', which stands in column 3; the error is therefore
    // expected at 2:4, and under the name of the operand's file, not the input's.
    writeFile(scratch.work() / "file", "x\nx +\n");
    for (const char* option : {"--intersect", "--quotient"}) {
        outcome = runIn(scratch, {option, "file", "input"});
        EXPECT_EQ(outcome.status, 1);
        // The first line of the message is compared alone, so whatever follows it may change
        // without touching this test.
        EXPECT_EQ(outcome.err.substr(0, outcome.err.find('\n')),
                  "file:2:4: error: expected a term after '+', found the end of the line");
    }
    EXPECT_EQ(contentOf(scratch.work() / "output"), "previous\n");
    // A line of --lift's file outside the ideal: --verify's "no" status.
    writeFile(scratch.work() / "file", "x^2\nx +y\n");
    // x^2 is in <x^2, y> and x + y is not, so the position must name the second line: the first
    // one passes.
    outcome = runIn(scratch, {"--lift", "file", "input", "output"});
    EXPECT_EQ(outcome.status, 3);
    EXPECT_EQ(outcome.err.substr(0, outcome.err.find('\n')),
              "file:2:1: error: the polynomial is not in the ideal: it has no cofactors");
    EXPECT_EQ(contentOf(scratch.work() / "output"), "previous\n");
    // Each of these has to be refused for its arguments, so the status is checked, and that
    // something is said, but not the wording.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--radical", "--intersect", "file", "input"},
          std::vector<std::string>{"--lift", "file", "--eliminate", "x", "input"},
          std::vector<std::string>{"--lift", "file", "--reduce", "file", "input"},
          std::vector<std::string>{"--quotient", "file", "--intersect", "file", "input"},
          std::vector<std::string>{"--quotient="}}) {
        outcome = runIn(scratch, arguments);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_NE(outcome.err, "");
    }
    EXPECT_EQ(contentOf(scratch.work() / "output"), "previous\n");
}

// The library's answers on small random systems in x, y, z.
class RandomIdeals {
public:
    // The names are added in the order x, y, z so that they match the variable indices 0, 1, 2
    // used for the exponents below.
    explicit RandomIdeals(const groebner::MonomialOrder& order) : order_(order), less_(order) {
        for (const char* name : {"x", "y", "z"})
            names_.addVar(name);
    }
    // A polynomial of a few terms of degree at most 2, small coefficients.
    Polynomial random(std::mt19937& random) {
        // The result may have fewer terms than drawn, or none at all: zero coefficients are
        // skipped and equal monomials can meet. The properties checked later have to hold for a
        // zero generator too.
        Polynomial p(less_);
        std::uniform_int_distribution<int> exponent(0, 2), coefficient(-3, 3), count(1, 3);
        for (int k = count(random); k > 0; --k) {
            groebner::Monom monomial;
            // An exponent that would carry the total degree past 2 is dropped, not reduced: the
            // draws 1, 2, 1 give x*z, because y^2 on top of x would make degree 3.
            for (std::uint32_t v = 0; v < 3; ++v)
                if (const int e = exponent(random); e > 0 && monomial.degree() + e <= 2)
                    monomial[v] = static_cast<std::uint32_t>(e);
            GMPint c;
            c = coefficient(random);
            if (c != 0L)
                p.addNom(monomial, c);
        }
        return p;
    }
    // Multiplies term by term and leaves it to addNom to gather like terms: (x + 1)*(x + 1) adds x
    // twice and must end with 2x. The coefficient is copied first because *= changes its left
    // side.
    Polynomial product(const Polynomial& a, const Polynomial& b) const {
        Polynomial result(less_);
        for (const auto& [m, c] : a.getTerms())
            for (const auto& [n, d] : b.getTerms()) {
                GMPint cd = c;
                cd *= d;
                result.addNom(m * n, cd);
            }
        return result;
    }
    groebner::solver::System system(const std::vector<Polynomial>& polynomials) const {
        return groebner::librarySystem(polynomials, order_, 3);
    }
    std::vector<Polynomial> fromLibrary(const groebner::solver::Result& result) const {
        // An EXPECT and not an ASSERT, since an ASSERT can return only from a function without a
        // result; after a failure the basis that is there is still converted.
        EXPECT_EQ(result.outcome, groebner::solver::Outcome::basis);
        std::vector<Polynomial> basis;
        for (std::size_t k = 0; k < result.basis.size(); ++k)
            basis.push_back(groebner::solver::integerPolynomial(result.basis[k], less_, k, 3, 0));
        return basis;
    }
    std::string text(const Polynomial& p) { return names_.Polynomtostr(p); }

private:
    groebner::MonomialOrder order_;
    MonomLess less_;
    groebner::VarDump names_;
};

// Decides membership by the remainder on division by a Gröbner basis, computed through
// Polynombasis and not through the solver calls being tested. Dividing by the generators
// themselves would not do: x^2 lies in <x^3 - 2x*y, x^2*y - 2y^2 + x>, yet neither leading
// monomial divides it.
struct Membership {
    explicit Membership(const std::vector<Polynomial>& generators) {
        for (const auto& p : generators)
            basis.addPolynom(p);
        basis = basis.makeBasis();
    }
    bool holds(const Polynomial& p) { return p.getRemainder(basis).isNull(); }
    groebner::Polynombasis<GMPint> basis;
};

// Both engines, over Q and Z/p, byte for byte; the answer over Q.
template <class Ask>
groebner::solver::Result enginesAgree(Ask&& ask) {
    using groebner::solver::Engine;
    // `ask` is called four times, for two engines over two coefficient domains, and must pose the
    // same question each time. Random polynomials are therefore drawn before the call, not inside
    // it.
    groebner::solver::Options options;
    options.threads = 2;
    groebner::solver::Result overQ;
    for (const std::optional<std::uint32_t> modulus : {std::optional<std::uint32_t>(),
                                                       std::optional<std::uint32_t>(32003)}) {
        options.modulus = modulus;
        options.engine = Engine::modular;
        const auto modular = ask(options);
        options.engine = Engine::reference;
        EXPECT_EQ(ask(options).basis, modular.basis) << (modulus ? "modulo 32003" : "over Q");
        // The membership checks that follow compute with integer polynomials, so they need the
        // answer over Q; the modular answers serve for the comparison alone.
        if (!modulus)
            overQ = modular;
    }
    return overQ;
}

// The cofactors of p = Σ a_i·f_i, random a_i, multiply out to p, the
// engines agreeing byte for byte over Q and Z/32003; p + 1 (I is no unit
// ideal here) is found outside I.
void liftHasTheIdentity(RandomIdeals& ideals, const std::vector<Polynomial>& I,
                        std::mt19937& random) {
    using groebner::solver::Engine;
    Polynomial p = ideals.product(ideals.random(random), I[0]);
    p += ideals.product(ideals.random(random), I[1]);
    const auto system = ideals.system(I);
    const auto asked = ideals.system({p}).polynomials;
    groebner::solver::Options options;
    options.threads = 2;
    for (const std::optional<std::uint32_t> modulus : {std::optional<std::uint32_t>(),
                                                       std::optional<std::uint32_t>(32003)}) {
        SCOPED_TRACE(modulus ? "modulo 32003" : "over Q");
        options.modulus = modulus;
        options.engine = Engine::modular;
        const auto lifted = groebner::solver::lift(system, asked, options);
        options.engine = Engine::reference;
        EXPECT_EQ(groebner::solver::lift(system, asked, options).cofactors, lifted.cofactors);
        // Both sizes are settled before lifted.cofactors[0][i] is read: one row, for the one
        // polynomial asked about, and in it one cofactor for each generator.
        ASSERT_EQ(lifted.cofactors.size(), 1u);
        ASSERT_EQ(lifted.cofactors[0].size(), I.size());
        // Σ c_i·f_i - p over Q; modulo 32003 its coefficients' numerators
        // multiples of the prime.
        using Rational = groebner::Polynom<mpq_class>;
        const auto rational = [&](const groebner::solver::Polynomial& plain) {
            return groebner::solver::rationalPolynomial(plain, p.order(), 0, 3);
        };
        // Starts from -p, so that nothing is left once every c_i·f_i has been added.
        Rational difference = rational(asked[0]) * mpq_class(-1);
        for (std::size_t i = 0; i < I.size(); ++i) {
            const Rational cofactor = rational(lifted.cofactors[0][i]);
            for (const auto& [m, c] : cofactor.getTerms())
                difference += rational(system.polynomials[i]) * m * c;
        }
        // Over Q `modulus` is empty and the condition false, so any term left over is a failure.
        // Modulo 32003 a leftover 64006 = 2·32003 passes and a leftover 1 does not.
        for (const auto& [monomial, coefficient] : difference.getTerms())
            EXPECT_TRUE(modulus && mpz_class(coefficient.get_num() % *modulus) == 0)
                << coefficient.get_str();
        Polynomial outside = p;
        GMPint one;
        one = 1;
        outside.addNom(groebner::Monom(), one);
        if (!Membership(I).holds(outside)) {  // else I is the unit ideal
            EXPECT_EQ(groebner::solver::lift(system, ideals.system({p, outside}).polynomials,
                                             options)
                          .notInIdeal,
                      std::optional<std::size_t>(1));
        }
    }
}

// The irreducible factors of a polynomial in one variable over Q.
std::size_t irreducibleFactors(const Polynomial& f) {
    fmpz_poly_t univariate;
    fmpz_poly_init(univariate);
    for (const auto& [monomial, coefficient] : f.getTerms()) {
        fmpz_t c;
        fmpz_init(c);
        fmpz_set_mpz(c, coefficient.get_mpz_t());
        const auto& exponents = monomial.getExponents();
        // With a single variable a monomial has at most one exponent entry, and the constant term
        // has none, so an empty set of exponents means degree 0.
        fmpz_poly_set_coeff_fmpz(univariate, exponents.empty() ? 0 : exponents.begin()->second, c);
        fmpz_clear(c);
    }
    fmpz_poly_factor_t factors;
    fmpz_poly_factor_init(factors);
    fmpz_poly_factor(factors, univariate);
    // `num` counts the distinct irreducible factors; FLINT keeps their multiplicities and the
    // integer content apart. 2x^2 - 2 counts 2, for x - 1 and x + 1. It must be read before the
    // factors are cleared.
    const auto count = static_cast<std::size_t>(factors->num);
    fmpz_poly_factor_clear(factors);
    fmpz_poly_clear(univariate);
    return count;
}

// The components, both engines agreeing: each holds the radical R, has as
// many solutions as it says (its degree), is prime (the minimal polynomial
// of a linear form that takes that many values on it is irreducible), and
// together they intersect to R.
void componentsArePrimesOfTheRadical(RandomIdeals& ideals, const std::vector<Polynomial>& I,
                                     const std::vector<Polynomial>& radical) {
    namespace solver = groebner::solver;
    solver::Options options;
    options.threads = 2;
    const auto found = solver::components(ideals.system(I), options);
    options.engine = solver::Engine::reference;
    const auto reference = solver::components(ideals.system(I), options);
    // The loop indexes both lists with the same k, so their lengths must agree first; the engines
    // must also list the components in the same order.
    ASSERT_EQ(reference.components.size(), found.components.size());
    for (std::size_t k = 0; k < found.components.size(); ++k) {
        EXPECT_EQ(reference.components[k].basis, found.components[k].basis);
        EXPECT_EQ(reference.components[k].solutions, found.components[k].solutions);
    }
    options.engine = solver::Engine::modular;
    std::optional<std::vector<solver::Polynomial>> meet;
    for (const auto& component : found.components) {
        // Copied for its order and variables; its polynomials are then replaced by the component's
        // basis.
        solver::System prime = ideals.system(I);
        prime.polynomials = component.basis;
        Membership inPrime(ideals.fromLibrary(solver::Result{solver::Outcome::basis,
                                                             component.basis}));
        for (const auto& f : radical)
            EXPECT_TRUE(inPrime.holds(f)) << ideals.text(f);
        EXPECT_EQ(solver::invariants(prime, options).degree, component.solutions);
        // t = x + 3y - 5z, through a last variable u and u - t.
        solver::System form = prime;
        // u becomes variable 3, after x, y, z at 0, 1, 2, with an order block of its own.
        // Eliminating the first three from the component and u - x - 3y + 5z leaves one polynomial
        // in u, the minimal polynomial of t. On <x, y, z^2 + 1>, for example, t = -5z and the
        // result is u^2 + 25.
        form.variables = 4;
        form.order.push_back({solver::OrderKind::lex, 1});
        form.polynomials.push_back(
            {{{{3, 1}}, "1"}, {{{0, 1}}, "-1"}, {{{1, 1}}, "-3"}, {{{2, 1}}, "5"}});
        const auto minimal = solver::eliminate(form, {0, 1, 2}, options);
        const Polynomial chi = groebner::solver::integerPolynomial(
            minimal.basis.at(0), MonomLess(groebner::MonomialOrder::lex), 0, 1, 0);
        // A smaller degree means that t takes the same value at two of the solutions; its minimal
        // polynomial then says too little about the component, and the check is passed over.
        if (std::to_string(chi.leadingMonomial().degree()) == component.solutions) {
            EXPECT_EQ(irreducibleFactors(chi), 1u) << ideals.text(chi);
        }
        // `meet` gathers the intersection of the components so far. It starts empty, takes the
        // first basis as it is, and stays empty only if there are no components.
        if (meet) {
            solver::System previous = prime;
            previous.polynomials = *meet;
            meet = solver::intersect(previous, component.basis, options).basis;
        } else {
            meet = component.basis;
        }
    }
    if (!meet) {  // no solutions: the unit ideal
        ASSERT_EQ(radical.size(), 1u);
        EXPECT_EQ(ideals.text(radical[0]), "1");
        return;
    }
    EXPECT_EQ(ideals.fromLibrary(solver::Result{solver::Outcome::basis, *meet}), radical);
}

// The radical from primes and the proven representation (taken for every
// zero-dimensional ideal over Q but the unit ideal), proven and not, equals
// the eliminations' radical byte for byte, and its minimal polynomial has
// the radical's degree.
void radicalRoutesAgree(RandomIdeals& ideals, const std::vector<Polynomial>& I,
                        const std::vector<Polynomial>& radical) {
    namespace solver = groebner::solver;
    solver::Options options;
    options.threads = 2;
    const solver::System system = ideals.system(I);
    const auto fast = solver::radicalFromPrimes(system, options);
    // The unit ideal has no solutions, and for it this route must decline with an empty result
    // instead of answering.
    if (radical.size() == 1 && ideals.text(radical[0]) == "1") {
        EXPECT_FALSE(fast);
        return;
    }
    ASSERT_TRUE(fast && !fast->cancelled);
    EXPECT_EQ(fast->basis, solver::radicalByElimination(system, options).basis);
    solver::System radicalSystem = system;
    radicalSystem.polynomials = fast->basis;
    // The minimal polynomial is held as its list of coefficients, one more than its degree: for a
    // radical with 4 solutions, 5 coefficients against the degree "4".
    EXPECT_EQ(std::to_string(fast->minimalPolynomial.size() - 1),
              solver::invariants(radicalSystem, options).degree);
    options.probabilistic = true;
    const auto unproven = solver::radicalFromPrimes(system, options);
    ASSERT_TRUE(unproven);
    EXPECT_EQ(unproven->basis, fast->basis);
}

TEST(IdealOperations, RandomIdealsHaveTheDefiningProperties) {
    const groebner::MonomialOrder orders[] = {
        groebner::MonomialOrder::grevlex, groebner::MonomialOrder::lex,
        groebner::MonomialOrder::ofBlocks({{groebner::MonomialOrder::Kind::grevlex, 1},
                                           {groebner::MonomialOrder::Kind::grevlex, 2}})};
    // One generator with a fixed seed feeds every round, the helpers included: an added or removed
    // draw changes all the systems after it. The distributions' results are left to the standard
    // library, so another one may yield other systems from the same seed.
    std::mt19937 random(32);
    for (const auto& order : orders) {
        RandomIdeals ideals(order);
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(round);
            const std::vector<Polynomial> I{ideals.random(random), ideals.random(random)};
            const std::vector<Polynomial> J{ideals.random(random), ideals.random(random)};
            const auto meet = ideals.fromLibrary(enginesAgree([&](const auto& options) {
                return groebner::solver::intersect(ideals.system(I),
                                                   ideals.system(J).polynomials, options);
            }));
            Membership inI(I), inJ(J), inMeet(meet);
            for (const auto& f : meet) {
                EXPECT_TRUE(inI.holds(f)) << ideals.text(f);
                EXPECT_TRUE(inJ.holds(f)) << ideals.text(f);
            }
            // Together with the loop above this places the answer between I·J and I ∩ J.
            for (const auto& f : I)
                for (const auto& g : J)
                    EXPECT_TRUE(inMeet.holds(ideals.product(f, g)));

            const auto quotient = ideals.fromLibrary(enginesAgree([&](const auto& options) {
                return groebner::solver::quotient(ideals.system(I), ideals.system(J).polynomials,
                                                  options);
            }));
            // The defining property of the quotient, tried on generators: by linearity that covers
            // all of I : J and J.
            for (const auto& f : quotient)
                for (const auto& g : J)
                    EXPECT_TRUE(inI.holds(ideals.product(f, g))) << ideals.text(f);
            // I ⊆ I : J.
            Membership inQuotient(quotient);
            for (const auto& f : I)
                EXPECT_TRUE(inQuotient.holds(f));

            // A zero-dimensional ideal with multiple points: squares of
            // random polynomials and a pure power of each variable.
            const std::vector<Polynomial> fat{
                ideals.product(I[0], I[0]), ideals.product(J[0], J[0]),
                ideals.product(ideals.random(random), I[1])};
            // The three added polynomials bound the solutions whatever was drawn: x is 0, 1 or -1,
            // y is 0 or 1, z is 0, i or -i, at most 18 points. The double roots x = 0 and y = 1
            // leave room for multiplicity, so the radical can differ from the ideal.
            std::vector<Polynomial> zeroDimensional = fat;
            for (const char* power : {"x^4 -x^2", "y^3 -2y^2 +y", "z^3 +z"}) {
                groebner::VarDump names;
                for (const char* name : {"x", "y", "z"})
                    names.addVar(name);
                zeroDimensional.push_back(names.strtoPolynom<GMPint>(power, MonomLess(order)));
            }
            const auto radical = ideals.fromLibrary(enginesAgree([&](const auto& options) {
                return groebner::solver::radical(ideals.system(zeroDimensional), options);
            }));
            Membership inZeroDimensional(zeroDimensional), inRadical(radical);
            liftHasTheIdentity(ideals, I, random);
            radicalRoutesAgree(ideals, zeroDimensional, radical);
            componentsArePrimesOfTheRadical(ideals, zeroDimensional, radical);
            for (const auto& f : zeroDimensional)
                EXPECT_TRUE(inRadical.holds(f));
            // Searches f, f^2, ... up to f^8. At any solution x and y are at most double and z is
            // simple, so a correct f already has its cube in the ideal; the bound leaves a margin
            // and still ends the search for a wrong one.
            for (const auto& f : radical) {
                Polynomial power = f;
                bool found = inZeroDimensional.holds(power);
                for (int k = 2; k <= 8 && !found; ++k) {
                    power = ideals.product(power, f);
                    found = inZeroDimensional.holds(power);
                }
                EXPECT_TRUE(found) << ideals.text(f) << " has no power in the ideal";
            }
        }
    }
}

}  // namespace
