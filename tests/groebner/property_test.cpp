// The completion on a fixed-seed table of random small systems, under each
// order: the result must be the reduced Groebner basis of the input ideal,
// checked by its defining properties and, where SymPy is at hand, against
// SymPy's groebner.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "algebra/modint.h"
#include "algebra/modular_reduction.h"
#include "engine_support.h"
#include "random_systems.h"

namespace groebner::engine_test {
namespace {

const std::vector<System>& systems() {
    static const std::vector<System> table = randomSystems();
    return table;
}

template <class Order>
Basis<Order> input(const System& system) {
    Basis<Order> b;
    for (const auto& terms : system.polynomials)
        b.addPolynom(poly<Order>(terms));
    return b;
}

// The completion of every system of the table, computed once for all tests.
template <class Order>
const std::vector<Basis<Order>>& results() {
    static const std::vector<Basis<Order>> computed = [] {
        std::vector<Basis<Order>> all;
        for (const System& system : systems())
            all.push_back(input<Order>(system).makeBasis());
        return all;
    }();
    return computed;
}

bool dividesATerm(const Monom& leading, const Poly<>& p) {
    for (const auto& term : p.getTerms())
        if (term.first.divisible(leading))
            return true;
    return false;
}

void expectReducedGroebnerBasis(const Basis<>& in, const Basis<>& result) {
    Basis<> g = result;
    for (unsigned k = 0; k < in.getSize(); ++k)
        EXPECT_TRUE(in[k].getRemainder(g).isNull())
            << "input " << show(in[k]) << " leaves " << show(in[k].getRemainder(g));
    for (unsigned a = 0; a < g.getSize(); ++a) {
        const Poly<>& p = g[a];
        ASSERT_FALSE(p.isNull());
        for (unsigned b = a + 1; b < g.getSize(); ++b) {
            const Poly<> remainder = S(p, g[b]).getRemainder(g);
            EXPECT_TRUE(remainder.isNull()) << "S(" << show(p) << ", " << show(g[b]) << ") leaves "
                                            << show(remainder);
        }
        for (unsigned b = 0; b < g.getSize(); ++b) {
            if (b != a) {
                EXPECT_FALSE(dividesATerm(g[b].LM(), p))
                    << "a term of " << show(p) << " is divisible by " << show(g[b].LM());
            }
        }
        GMPint content = p.LC();
        for (const auto& term : p.getTerms())
            content = gcd(content, term.second);
        EXPECT_TRUE(content == 1 && p.LC() >= 1) << show(p) << " is not primitive";
        if (a > 0) {
            EXPECT_TRUE(p.order()(g[a - 1].LM(), p.LM()))
                << show(g[a - 1]) << " is not before " << show(p);
        }
    }
}

// The reduced basis belongs to the ideal, not to the generators: the input
// reversed, with a combination of its elements added, gives the same
// result, and so does the result itself.
void expectSameForTheSameIdeal(const Basis<>& in, const Basis<>& result) {
    Basis<> other;
    for (unsigned k = in.getSize(); k-- > 0;)
        other.addPolynom(in[k]);
    if (in.getSize() >= 2) {
        Monom shift;
        shift[0] = 1;
        GMPint two;
        two = 2;
        Poly<> combination = in[0] * shift;
        combination -= in[1] * two;
        other.addPolynom(combination);
    }
    EXPECT_PRED_FORMAT2(sameElements, other.makeBasis(), elements(result));
    EXPECT_PRED_FORMAT2(sameElements, result.makeBasis(), elements(result));
}

std::string describe(unsigned index, const Basis<>& in) {
    return "system " + std::to_string(index) + ": " + show(in);
}

template <class Order>
void checkTable() {
    const auto& computed = results<Order>();
    for (unsigned index = 0; index < systems().size(); ++index) {
        const Basis<Order> in = input<Order>(systems()[index]);
        SCOPED_TRACE(describe(index, in));
        expectReducedGroebnerBasis(in, computed[index]);
        expectSameForTheSameIdeal(in, computed[index]);
    }
}

TEST(RandomSystems, ResultIsTheReducedGroebnerBasisUnderLex) { checkTable<LexLess>(); }
TEST(RandomSystems, ResultIsTheReducedGroebnerBasisUnderGrlex) { checkTable<GrlexLess>(); }
TEST(RandomSystems, ResultIsTheReducedGroebnerBasisUnderGrevlex) { checkTable<GrevlexLess>(); }

// The first Python that imports SymPy: Debian's, for which scripts/test.sh
// installs python3-sympy, then whichever python3 comes first on PATH.
std::optional<std::string> pythonWithSympy() {
    for (const char* python : {"/usr/bin/python3", "python3"}) {
        const std::string probe = std::string(python) + " -c 'import sympy' >/dev/null 2>&1";
        if (std::system(probe.c_str()) == 0)
            return python;
    }
    return std::nullopt;
}

template <class Order>
void writeSystems(std::ofstream& out, const char* orderName) {
    for (const System& system : systems()) {
        const Basis<Order> in = input<Order>(system);
        out << orderName << ' ' << system.variables << ' ' << in.getSize() << '\n';
        for (unsigned k = 0; k < in.getSize(); ++k) {
            out << in[k].getTerms().size();
            for (const auto& [monom, coef] : in[k].getTerms()) {
                out << ' ' << coef;
                for (std::uint32_t v = 0; v < system.variables; ++v) {
                    const auto found = monom.getExponents().find(v);
                    out << ' ' << (found == monom.getExponents().end() ? 0 : found->second);
                }
            }
            out << '\n';
        }
    }
}

template <class Order>
void compareWithReference(const std::vector<std::string>& reference, std::size_t first,
                          const char* orderName) {
    const auto& computed = results<Order>();
    for (unsigned index = 0; index < systems().size(); ++index) {
        SCOPED_TRACE(std::string(orderName) + ", " +
                     describe(index, input<Order>(systems()[index])));
        ASSERT_LT(first + index, reference.size());
        EXPECT_EQ(show(computed[index]), reference[first + index]);
    }
}

// SymPy's bases of every system of the table in each order, one line each:
// over Q, or over Z/prime when a prime is given.
std::vector<std::string> sympyBases(const std::string& python, unsigned prime) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("groebner-systems-" + std::to_string(getpid()) + ".txt");
    {
        std::ofstream out(file);
        out << 3 * systems().size() << '\n';
        writeSystems<LexLess>(out, "lex");
        writeSystems<GrlexLess>(out, "grlex");
        writeSystems<GrevlexLess>(out, "grevlex");
    }
    std::string command = python + " " + GROEBNER_TEST_DATA + "/sympy_groebner.py " +
                          file.string();
    if (prime != 0)
        command += " " + std::to_string(prime);
    FILE* pipe = popen(command.c_str(), "r");
    EXPECT_NE(pipe, nullptr) << command;
    std::string output;
    char buffer[4096];
    for (std::size_t got; pipe && (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, got);
    const int status = pipe ? pclose(pipe) : -1;
    std::filesystem::remove(file);
    EXPECT_EQ(status, 0) << command << " failed";

    std::vector<std::string> reference;
    for (std::size_t start = 0, end; (end = output.find('\n', start)) != std::string::npos;
         start = end + 1)
        reference.push_back(output.substr(start, end - start));
    return reference;
}

// The Python that imports SymPy; a test that finds none skips, except in CI,
// where a skip would pass unnoticed.
std::optional<std::string> sympyOrSkip() {
    const auto python = pythonWithSympy();
    if (!python && std::getenv("CI") != nullptr)
        ADD_FAILURE() << "CI is set, but no python3 imports sympy (scripts/test.sh installs "
                         "python3-sympy)";
    return python;
}

TEST(RandomSystems, AgreesWithSympy) {
    const auto python = sympyOrSkip();
    if (!python)
        GTEST_SKIP() << "python3 with sympy is not available: the comparison with SymPy is skipped";
    const std::vector<std::string> reference = sympyBases(*python, 0);
    ASSERT_EQ(reference.size(), 3 * systems().size());
    compareWithReference<LexLess>(reference, 0, "lex");
    compareWithReference<GrlexLess>(reference, systems().size(), "grlex");
    compareWithReference<GrevlexLess>(reference, 2 * systems().size(), "grevlex");
}

// The engine over Z/prime on the images of the table's systems, each basis
// shown with its residues as integers.
template <class Order>
void compareOverPrimeField(const std::vector<std::string>& reference, std::size_t first,
                           unsigned prime, const char* orderName) {
    const PrimeScope field(prime);
    for (unsigned index = 0; index < systems().size(); ++index) {
        SCOPED_TRACE(std::string(orderName) + " over Z/" + std::to_string(prime) + ", " +
                     describe(index, input<Order>(systems()[index])));
        // The primitive forms of the input, as SymPy was given them.
        const Basis<Order> integers = input<Order>(systems()[index]);
        Polynombasis<ModInt> in;
        for (unsigned k = 0; k < integers.getSize(); ++k)
            in.addPolynom(reduceModulo(integers[k]));
        const Polynombasis<ModInt> result = in.makeBasis();
        std::vector<Poly<Order>> residues;
        for (unsigned k = 0; k < result.getSize(); ++k)
            residues.push_back(residuesAsIntegers(result[k]));
        ASSERT_LT(first + index, reference.size());
        EXPECT_EQ(show(residues), reference[first + index]);
    }
}

// Over Z/3 some coefficients of the table vanish and many leading
// coefficients of the rational bases are multiples of 3, so the bases differ
// from the rational ones reduced modulo 3; 2^31 - 1 exercises the 64-bit
// products.
TEST(RandomSystems, AgreesWithSympyOverPrimeFields) {
    const auto python = sympyOrSkip();
    if (!python)
        GTEST_SKIP() << "python3 with sympy is not available: the comparison with SymPy is skipped";
    for (const unsigned prime : {3u, 2147483647u}) {
        const std::vector<std::string> reference = sympyBases(*python, prime);
        ASSERT_EQ(reference.size(), 3 * systems().size());
        compareOverPrimeField<LexLess>(reference, 0, prime, "lex");
        compareOverPrimeField<GrlexLess>(reference, systems().size(), prime, "grlex");
        compareOverPrimeField<GrevlexLess>(reference, 2 * systems().size(), prime, "grevlex");
    }
}

}  // namespace
}  // namespace groebner::engine_test
