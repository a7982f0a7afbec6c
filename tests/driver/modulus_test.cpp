// Computing over Z/P: the program with --modulus P under both engines, on
// small hand cases, on rejected moduli and on small benchmark systems; and the
// two engines' bases, in process, on a table of random systems in every order.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "algebra/gmpint.h"
#include "tests/algebra/plain_orders.h"
#include "algebra/polynom.h"
#include "solver/engine.h"
#include "tests/algebra/random_orders.h"
#include "tests/algebra/test_support.h"
#include "tests/groebner/random_systems.h"

namespace groebner {
namespace {

namespace fs = std::filesystem;

std::string contentOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Outcome {
    int status;
    std::string output;  // the "output" file, or "(absent)"
    std::string err;
};

// Runs the program with the arguments in a fresh directory holding "input"
// and, when given, a previous "output".
Outcome runProgram(const std::string& arguments, const std::string& input,
               const std::string& previousOutput = "") {
    std::string pattern = (fs::temp_directory_path() / "groebner-modulus-XXXXXX").string();
    const fs::path directory = mkdtemp(pattern.data());
    std::ofstream(directory / "input", std::ios::binary) << input;
    if (!previousOutput.empty())
        std::ofstream(directory / "output", std::ios::binary) << previousOutput;
    const std::string command = "cd '" + directory.string() + "' && '" GROEBNER_BINARY "' " +
                                arguments + " >stdout 2>stderr";
    const int status = std::system(command.c_str());
    Outcome run{WIFEXITED(status) ? WEXITSTATUS(status) : -1,
            fs::exists(directory / "output") ? contentOf(directory / "output") : "(absent)",
            contentOf(directory / "stderr")};
    fs::remove_all(directory);
    return run;
}

const char* const engines[] = {"buchberger", "f4"};

TEST(Modulus, BothEnginesWriteTheMonicBasisOverZp) {
    const struct {
        const char* what;
        const char* modulus;
        const char* input;
        const char* output;
    } cases[] = {
        {"x - 1 and x - 4 meet modulo 3", "3", "lex\n1\nx\n2\nx -1\nx -4\n", "x +2\n"},
        {"coefficients that the modulus divides vanish, and so does a polynomial", "7",
         "grlex\n2\nx\ny\n3\n7x^2 +x -1\n14y -21\ny^2 -1\n", "x +6\ny^2 +6\n"},
        {"the monic form divides by the leading coefficient", "7",
         "grevlex\n2\nx\ny\n1\n3x^2 +2y\n", "x^2 +3y\n"},
        {"a basis over a field of characteristic 5 that is 1", "5", "lex\n1\nx\n2\n2x +1\nx\n",
         "1\n"},
        {"every polynomial vanishes", "7", "lex\n1\nx\n1\n14x\n", ""},
        {"every polynomial vanishes, no variables", "7", "lex\n0\n1\n7\n", ""},
        {"a unit, no variables", "7", "lex\n0\n1\n3\n", "1\n"},
        {"negative and large coefficients become residues", "2147483647",
         "lex\n2\nx\ny\n1\n2x -4294967295y +1\n", "x +1073741823y +1073741824\n"},
        {"a denominator prime to the modulus is inverted: x = 7 is x = 2 mod 5", "5",
         "lex\n1\nx\n1\n1/7x -1\n", "x +3\n"},
    };
    for (const auto& c : cases) {
        for (const char* engine : engines) {
            SCOPED_TRACE(std::string(c.what) + ", engine " + engine);
            const Outcome run = runProgram(std::string("--engine ") + engine + " --modulus " +
                                           c.modulus, c.input);
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(run.output, c.output);
            EXPECT_EQ(run.err, "");
        }
    }
}

TEST(Modulus, ADenominatorThatTheModulusDividesIsAnError) {
    // 1/7 has no value modulo 7: the line is refused, not read as x - 7 = x.
    const Outcome run = runProgram("--modulus 7", "lex\n1\nx\n1\n1/7x -1\n", "previous\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "previous\n");
    EXPECT_EQ(run.err.rfind("input:5:3: error: the denominator 7 has no inverse modulo 7\n", 0),
              0u)
        << run.err;
}

TEST(Modulus, AModulusThatIsNoSupportedPrimeIsAUsageError) {
    for (const char* modulus : {"0", "1", "4", "2147483648", "4294967311", "-7", "7x", "''"}) {
        SCOPED_TRACE(modulus);
        const Outcome run = runProgram(std::string("--modulus ") + modulus, "lex\n1\nx\n1\nx\n",
                                   "previous\n");
        EXPECT_NE(run.status, 0);
        EXPECT_EQ(run.output, "previous\n") << "a usage error leaves the output alone";
        EXPECT_NE(run.err.find("modulus"), std::string::npos) << run.err;
    }
}

// Small benchmark systems, byte for byte alike from both engines.
TEST(Modulus, BothEnginesAgreeOnSmallBenchmarkSystems) {
    const fs::path inputs = fs::path(GROEBNER_TEST_DATA) / ".." / ".." / "bench" / "inputs";
    for (const char* name : {"cyclic-4.lex", "cyclic-4.grlex", "cyclic-5.grevlex",
                             "katsura-4.grlex", "eco-6.grevlex", "hcyclic-4.grevlex",
                             "cyclic-5.lex", "hcyclic-4.lex", "eco-6.lex"}) {
        SCOPED_TRACE(name);
        const std::string input = contentOf(inputs / (std::string(name) + ".in"));
        ASSERT_FALSE(input.empty());
        const Outcome reference = runProgram("--engine buchberger --modulus 32003", input);
        const Outcome f4 = runProgram("--engine f4 --modulus 32003", input);
        ASSERT_EQ(reference.status, 0) << reference.err;
        ASSERT_EQ(f4.status, 0) << f4.err;
        EXPECT_EQ(f4.output, reference.output);
    }
}

// Random systems in three variables: two polynomials of two to four terms of
// degree up to 3, sometimes a third of degree up to 2, with coefficients of
// up to 40 bits of either sign, among them multiples of the small prime.
template <class Order>
std::vector<std::vector<Polynom<GMPint>>> randomSystems(unsigned count) {
    std::mt19937_64 random(0x6d6f6475u);
    std::vector<std::vector<Polynom<GMPint>>> systems;
    for (unsigned s = 0; s < count; ++s) {
        std::vector<Polynom<GMPint>> system(random() % 3 ? 2 : 3, Polynom<GMPint>(Order()));
        for (std::size_t n = 0; n < system.size(); ++n) {
            const unsigned maxDegree = n < 2 ? 3 : 2;
            for (unsigned t = 2 + random() % 3; t > 0; --t) {
                Monom monom;
                for (unsigned degree = random() % (maxDegree + 1); degree > 0; --degree)
                    ++monom[static_cast<std::uint32_t>(random() % 3)];
                GMPint coefficient;
                const long magnitude = random() % 3 ? 1 + static_cast<long>(random() >> 24)
                                                    : 7 * static_cast<long>(random() % 5);
                coefficient = random() % 2 ? magnitude : -magnitude;
                system[n].addNom(monom, coefficient);
            }
        }
        systems.push_back(std::move(system));
    }
    return systems;
}

std::string show(const std::vector<Polynom<GMPint>>& polynomials) {
    std::string text;
    for (const auto& p : polynomials)
        text += "[" + algebra_test::str(p) + "] ";
    return text;
}

template <class Order>
void expectEnginesAgree() {
    Statistics statistics;
    solver::Options reference;
    reference.engine = solver::Engine::reference;
    solver::Options f4;
    for (const std::uint32_t prime : {7u, 2147483647u}) {
        reference.modulus = f4.modulus = prime;
        for (const auto& system : randomSystems<Order>(40)) {
            SCOPED_TRACE("modulo " + std::to_string(prime) + ": " + show(system));
            EXPECT_EQ(show(computeBasis(system, Order(), 3, f4, noProgress(), statistics)),
                      show(computeBasis(system, Order(), 3, reference, noProgress(), statistics)));
        }
    }
}

// The random systems of the reference engine's tests under lex, grlex and
// random block orders, modulo small primes, where a prime is likely to be
// unlucky for the ideal over Q (a leading coefficient or a whole polynomial
// vanishing, the dimension or the quotient changing), and modulo a word-size
// one: the default engine's basis must be the reference engine's, byte for
// byte. Each route of the default engine must serve some of them, so that
// none is left untested behind another.
TEST(Modulus, BothEnginesAgreeUnderEveryOrderModuloSmallPrimes) {
    std::mt19937 random(0x7a2f7021u);
    solver::Options reference;
    reference.engine = solver::Engine::reference;
    solver::Options f4;
    std::map<std::string, unsigned> routes;
    unsigned index = 0;
    for (const engine_test::System& system : engine_test::randomSystems()) {
        const unsigned n = system.variables;
        const MonomialOrder order = index % 3 == 0   ? MonomialOrder::lex
                                    : index % 3 == 1 ? MonomialOrder::grlex
                                                     : algebra_test::randomOrder(random, n, false);
        const MonomLess less(order);
        std::vector<Polynom<GMPint>> input;
        for (const auto& terms : system.polynomials)
            input.push_back(engine_test::poly(terms, less));
        for (const std::uint32_t prime : {2u, 3u, 7u, 65521u, 2147483647u}) {
            SCOPED_TRACE("system " + std::to_string(index) + " under " + order.name() +
                         " modulo " + std::to_string(prime) + ": " + show(input));
            reference.modulus = f4.modulus = prime;
            Statistics ignored, statistics;
            const auto expected = computeBasis(input, less, n, reference, noProgress(), ignored);
            EXPECT_EQ(show(computeBasis(input, less, n, f4, noProgress(), statistics)),
                      show(expected));
            for (const auto& [name, value] : statistics.entries())
                if (name == "route over Z/P")
                    ++routes[std::get<std::string>(value).substr(0, 16)];
        }
        ++index;
    }
    for (const char* route : {"grevlex, then ch", "homogenized, the", "direct"})
        EXPECT_GT(routes[route], 10u) << route;
}

TEST(Modulus, BothEnginesAgreeOnRandomSystemsUnderLex) { expectEnginesAgree<LexLess>(); }
TEST(Modulus, BothEnginesAgreeOnRandomSystemsUnderGrlex) { expectEnginesAgree<GrlexLess>(); }
TEST(Modulus, BothEnginesAgreeOnRandomSystemsUnderGrevlex) { expectEnginesAgree<GrevlexLess>(); }

}  // namespace
}  // namespace groebner
