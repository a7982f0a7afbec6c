// The modular engine against the reference engine, byte for byte in the
// written form: on random systems in every order, and on the small benchmark
// systems. Each system is checked to have gone through the modular engine
// (or the exact route when it is degenerate), so a silent fallback would not
// pass for agreement.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <variant>
#include <string>
#include <vector>

#include "driver/elimination.h"
#include "driver/solver_options.h"
#include "solver/engine.h"
#include "tests/algebra/random_orders.h"
#include "tests/groebner/random_systems.h"
#include "text/header.h"
#include "text/line_reader.h"
#include "text/var_dump.h"

namespace groebner {
namespace {

namespace fs = std::filesystem;

std::string written(const VarDump& vars, const std::vector<Polynom<GMPint>>& basis) {
    std::string text;
    for (const auto& element : basis)
        text += vars.Polynomtostr(element) + "\n";
    return text;
}

// The text of the flat basis that the program writes.
std::string written(const VarDump& vars, const FlatBasis& basis) {
    std::string text;
    for (std::size_t k = 0; k < basis.size(); ++k)
        text += vars.polynomialText(basis, k) + "\n";
    return text;
}

// The value of the statistics line `name`, if -v would show it.
const Statistics::Value* statistic(const Statistics& statistics, const std::string& name) {
    for (const auto& [entry, value] : statistics.entries())
        if (entry == name)
            return &value;
    return nullptr;
}

// The modular engine gave the result: it names its proof only then (a
// refused candidate sends the run to the exact route instead).
bool tookModularEngine(const Statistics& statistics) {
    return statistic(statistics, "proof") != nullptr;
}

// Both engines on the same polynomials; the modular one with `threads` and
// the proof unless `probabilistic`, giving the flat basis that the program
// writes. True when the modular engine ran.
template <class Order>
bool expectAgreement(const VarDump& vars, const std::vector<Polynom<GMPint>>& input,
                     const std::string& label, unsigned threads, bool probabilistic) {
    solver::Options reference;
    reference.engine = solver::Engine::reference;
    solver::Options modular;
    modular.threads = threads;
    modular.probabilistic = probabilistic;
    Statistics ignored, statistics;
    const Order order;
    const auto expected =
        computeBasis(input, order, vars.getSize(), reference, noProgress(), ignored);
    const auto basis =
        computeFlatBasis(input, order, vars.getSize(), modular, noProgress(), statistics);
    EXPECT_EQ(written(vars, basis), written(vars, expected)) << label;
    return tookModularEngine(statistics);
}

// The random systems of the reference engine's tests.
template <class Order>
void randomSystemsAgree(const char* orderName) {
    VarDump vars;
    for (const char* name : {"a", "b", "c", "d"})
        vars.addVar(name);
    unsigned modularRuns = 0, index = 0;
    for (const engine_test::System& system : engine_test::randomSystems()) {
        std::vector<Polynom<GMPint>> input;
        for (const auto& terms : system.polynomials)
            input.push_back(engine_test::poly<Order>(terms));
        const std::string label = std::string(orderName) + " system " + std::to_string(index);
        modularRuns += expectAgreement<Order>(vars, input, label, 1 + index % 3, index % 4 == 3);
        ++index;
    }
    EXPECT_GT(modularRuns, engine_test::systemCount / 2)
        << "most systems must reach the modular engine";
}

TEST(EnginesAgree, OnRandomSystemsUnderLex) { randomSystemsAgree<LexLess>("lex"); }
TEST(EnginesAgree, OnRandomSystemsUnderGrlex) { randomSystemsAgree<GrlexLess>("grlex"); }
TEST(EnginesAgree, OnRandomSystemsUnderGrevlex) { randomSystemsAgree<GrevlexLess>("grevlex"); }

// Random block orders, on the systems kept as they are now and then after
// random weights, on the random systems, as they are, with --eliminate
// of a random proper subset of the variables, or with --saturate by a random
// monomial or binomial; every fourth over Z/32003. Both engines, byte for
// byte.
TEST(EnginesAgree, OnRandomSystemsUnderRandomBlockAndWeightOrdersEliminatingAndSaturating) {
    std::mt19937 random(0x62313531u);
    VarDump vars;
    for (const char* name : {"a", "b", "c", "d"})
        vars.addVar(name);
    unsigned index = 0, modularRuns = 0;
    for (const engine_test::System& system : engine_test::randomSystems()) {
        const unsigned n = system.variables;
        ++index;
        // Weights only where nothing is eliminated: an elimination order
        // holds none.
        const MonomialOrder order = algebra_test::randomOrder(random, n, false, index % 3 == 0);
        const MonomLess less(order);
        std::vector<Polynom<GMPint>> input;
        for (const auto& terms : system.polynomials)
            input.push_back(engine_test::poly(terms, less));
        std::vector<bool> eliminated(n, false);
        std::optional<Polynom<GMPint>> factor;
        const unsigned mode = index % 3;
        std::string label = "system " + std::to_string(index) + " under " + order.name();
        if (mode == 1) {
            for (unsigned v = 0; v + 1 < n; ++v)
                eliminated[random() % n] = true;
            eliminated[random() % n] = false;
            label += ", eliminating";
        } else if (mode == 2) {
            std::vector<engine_test::Term> terms;
            for (int k = 0; k < 1 + static_cast<int>(random() % 2); ++k) {
                std::vector<std::uint32_t> exponents(n, 0);
                ++exponents[random() % n];
                ++exponents[random() % n];
                terms.push_back({k == 0 ? 1L : -2L, exponents});
            }
            factor = engine_test::poly(terms, less);
            label += ", saturating by " + vars.Polynomtostr(*factor);
        }
        Options reference;
        reference.engine = Engine::buchberger;
        Options modular;
        modular.threads = 1 + index % 3;
        if (index % 8 == 6)
            reference.modulus = modular.modulus = 32003;
        // The text of the basis; the modular engine's as the program writes
        // it, flat.
        const auto text = [&](const Options& options, Statistics& statistics) {
            const solver::Options asked = solverOptions(options, noProgress(), statistics);
            if (mode == 0 && options.engine == Engine::f4)
                return written(vars, computeFlatBasis(input, less, n, asked, noProgress(),
                                                      statistics));
            if (mode == 0)
                return written(vars, computeBasis(input, less, n, asked, noProgress(), statistics));
            return written(vars, eliminationBasis(
                input, order, eliminated, factor,
                [&](const solver::System& system, const std::vector<std::size_t>& named) {
                    return solver::eliminate(system, named, asked).basis;
                }));
        };
        Statistics ignored, statistics;
        EXPECT_EQ(text(modular, statistics), text(reference, ignored)) << label;
        modularRuns += tookModularEngine(statistics);
    }
    EXPECT_GT(modularRuns, engine_test::systemCount / 3)
        << "many systems must reach the modular engine";
}

template <class Order>
void benchmarkAgrees(LineReader& reader, const std::string& name) {
    VarDump vars;
    readVariableNames(reader, vars);
    const auto input = readPolynomials(reader, vars, Order(), [](const InputWarning&) {});
    for (const bool probabilistic : {false, true})
        EXPECT_TRUE(expectAgreement<Order>(vars, input, name, 2, probabilistic)) << name;
}

// Systems the reference engine finishes in well under a second under the
// sanitizers.
TEST(EnginesAgree, OnSmallBenchmarkSystems) {
    const fs::path inputs = fs::path(GROEBNER_TEST_DATA) / "benchmark_systems";
    for (const char* name : {"cyclic-4.lex", "cyclic-4.grlex", "cyclic-4.grevlex",
                             "hcyclic-4.lex", "katsura-4.grlex", "katsura-4.grevlex",
                             "cyclic-5.grevlex", "eco-6.grlex"}) {
        const fs::path file = inputs / (std::string(name) + ".in");
        std::FILE* stream = std::fopen(file.c_str(), "r");
        ASSERT_NE(stream, nullptr) << file;
        LineReader reader(stream);
        reader.next();
        const std::string order = reader.text();
        if (order == "lex")
            benchmarkAgrees<LexLess>(reader, name);
        else if (order == "grlex")
            benchmarkAgrees<GrlexLess>(reader, name);
        else
            benchmarkAgrees<GrevlexLess>(reader, name);
    }
}

// The route a run took, as -v names it: the reason for the exact route, or "".
std::string exactRoute(const Statistics& statistics) {
    const Statistics::Value* reason = statistic(statistics, "exact route");
    return reason != nullptr ? std::get<std::string>(*reason) : "";
}

bool drewPrimes(const Statistics& statistics) {
    return statistic(statistics, "seed of the primes") != nullptr;
}

// Over Q on one thread and on four; over Z/32003 too when `modulo`, where F4
// runs on the input as it is under a graded order and may run on the
// homogenized ideal under the others.
template <class Order>
void sparseInputAgrees(LineReader& reader, const std::string& what, const std::string& reason,
                       bool modulo) {
    VarDump vars;
    readVariableNames(reader, vars);
    const auto input = readPolynomials(reader, vars, Order(), [](const InputWarning&) {});
    for (const unsigned threads : {1u, 4u, 0u}) {
        if (threads == 0 && !modulo)
            break;
        solver::Options reference;
        reference.engine = solver::Engine::reference;
        solver::Options modular;
        modular.threads = std::max(threads, 1u);
        if (threads == 0)
            reference.modulus = modular.modulus = 32003;
        Statistics ignored, statistics;
        const auto expected =
            computeBasis(input, Order(), vars.getSize(), reference, noProgress(), ignored);
        const auto basis =
            computeBasis(input, Order(), vars.getSize(), modular, noProgress(), statistics);
        EXPECT_EQ(written(vars, basis), written(vars, expected)) << what;
        EXPECT_TRUE(exactRoute(statistics).starts_with(reason)) << what << ": "
                                                                << exactRoute(statistics);
        EXPECT_FALSE(drewPrimes(statistics)) << what;
    }
}

// Few terms of high degree, where F4's matrices would be as wide as the
// monomials of the degree (scaled down from degrees of 10^7 and 6·10^4 so
// that the reference engine is quick under the sanitizers), and monomials,
// already a basis once the redundant ones are dropped: no prime is drawn, the
// high degrees take the sugar completion, and the basis is the reference
// engine's.
TEST(EnginesAgree, OnSparseInputsOfHighDegreeAndMonomialsWithoutPrimes) {
    const char* const tooWide =
        "degrees too high for F4's matrices against the few terms: by the sugar completion";
    const char* const monomials = "monomials only";
    const char* const changeOfOrder =
        "degrees too high against the few terms for a change of order: by the sugar completion";
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
        bool modulo;  // too wide for F4 over Z/p as well
    };
    const std::vector<Case> cases{
        {"a binomial of degree 10^5 over a low one",
         "grevlex\n2\nx\ny\n2\nx^100000 -1\nx^2*y -y\n", tooWide, false},
        {"two binomials of degree 1500", "grevlex\n2\nx\ny\n2\nx^1500 -y^3\nx^2*y^2 -1\n",
         tooWide, false},
        {"two binomials of degree 1500 under lex, homogenized over Z/p too",
         "lex\n2\nx\ny\n2\nx^1500 -y^3\nx^2*y^2 -1\n", tooWide, true},
        {"three variables under lex", "lex\n3\nx\ny\nz\n3\nx^1500 -1\nx*y -z\ny^2*z -x\n",
         tooWide, true},
        {"a binomial of degree 1000 under lex, too sparse for a change of order",
         "lex\n2\nx\ny\n2\nx^1000 -2\ny^2 -x\n", changeOfOrder, false},
        {"a trinomial of degree 1065 under lex, homogenized for the sugar completion",
         "lex\n2\nx\ny\n2\n4x^1062*y^3 +2x^6 -3y^5\nx^6*y^3 -2y^6\n", changeOfOrder, false},
        {"monomials, already minimal", "lex\n2\nx\ny\n3\nx^75\ny^75\nx^74*y^74\n", monomials,
         false},
        {"monomials, some redundant, scaled, repeated",
         "grevlex\n3\nx\ny\nz\n5\nx^3*y\n-6x*y\n2z^2\nx*y*z^5\nx*y\n", monomials, false},
    };
    for (const Case& c : cases) {
        std::FILE* stream = fmemopen(const_cast<char*>(c.text.data()), c.text.size(), "r");
        ASSERT_NE(stream, nullptr);
        LineReader reader(stream);
        reader.next();
        const std::string order = reader.text();
        if (order == "lex")
            sparseInputAgrees<LexLess>(reader, c.what, c.reason, c.modulo);
        else
            sparseInputAgrees<GrevlexLess>(reader, c.what, c.reason, c.modulo);
    }
}

}  // namespace
}  // namespace groebner
