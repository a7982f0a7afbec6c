// The library's interface: plain polynomials in and out, its errors, and a
// computation stopped through the cancellation callback, from another thread.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <variant>
#include <thread>
#include <vector>

#include "modular/prime_sequence.h"
#include "solver/solver.h"
#include "systems.h"

namespace groebner::solver {
namespace {

TEST(Library, FractionsAreClearedAndTheBasisComesPrimitiveAndSorted) {
    // x^2 - y/3 and x*y - 1 under grevlex: the command line writes
    // "y^2 -3x", "x*y -1", "3x^2 -y".
    const System system = systemOf(2, OrderKind::grevlex,
                                   {dense({{{2, 0}, "1"}, {{0, 1}, "-1/3"}}),
                                    dense({{{1, 1}, "1"}, {{0, 0}, "-1"}})});
    const std::vector<Polynomial> expected{dense({{{0, 2}, "1"}, {{1, 0}, "-3"}}),
                                           dense({{{1, 1}, "1"}, {{0, 0}, "-1"}}),
                                           dense({{{2, 0}, "3"}, {{0, 1}, "-1"}})};
    for (const Engine engine : {Engine::modular, Engine::reference}) {
        Options options;
        options.engine = engine;
        const Result result = reducedBasis(system, options);
        EXPECT_EQ(result.outcome, Outcome::basis);
        EXPECT_EQ(result.basis, expected);
    }
    // Over Z/7 the basis is monic, coefficients 0 .. 6, and the same from both engines.
    Options modulo;
    modulo.modulus = 7;
    const Result modular = reducedBasis(system, modulo);
    modulo.engine = Engine::reference;
    EXPECT_EQ(modular.basis, reducedBasis(system, modulo).basis);
    EXPECT_EQ(modular.basis.front(), dense({{{0, 2}, "1"}, {{1, 0}, "4"}}));
}

TEST(Library, InvalidInputIsRefusedWithItsPlace) {
    const Polynomial good = dense({{{1, 0}, "1"}});
    const struct {
        System system;
        std::optional<std::uint32_t> modulus;
        const char* message;
    } cases[] = {
        {systemOf(2, OrderKind::lex, {good, {Term{{{2, 1}}, "1"}}}), {},
         "polynomial 2, term 1: variable 2 of 2 (they count from 0)"},
        {systemOf(2, OrderKind::lex, {{Term{{{1, 1}, {0, 1}}, "1"}}}), {},
         "polynomial 1, term 1: variable 0 after variable 1 (the powers go in ascending order of "
         "variable)"},
        {systemOf(2, OrderKind::lex, {dense({{{0, 1}, "1.5"}})}), {},
         "polynomial 1, term 1: the coefficient \"1.5\" is not a decimal integer or fraction"},
        {systemOf(2, OrderKind::lex, {dense({{{0, 1}, "3/"}})}), {},
         "polynomial 1, term 1: the coefficient \"3/\" is not a decimal integer or fraction"},
        {systemOf(2, OrderKind::lex, {good, dense({{{0, 1}, "1"}, {{0, 0}, "2/0"}})}), {},
         "polynomial 2, term 2: the denominator is 0"},
        {systemOf(2, OrderKind::lex, {dense({{{0, 1}, "1/14"}})}), 7,
         "polynomial 1, term 1: the denominator 14 has no inverse modulo 7"},
        {systemOf(2, OrderKind::lex, {dense({{{2147483647u, 1}, "1"}})}), {},
         "polynomial 1, term 1: the total degree of the monomial is larger than 2147483647"},
        {systemOf(2, OrderKind::lex, {good}), 8, "the modulus 8 is not a prime from 2 to 2147483647"},
    };
    for (const auto& c : cases) {
        Options options;
        options.modulus = c.modulus;
        try {
            reducedBasis(c.system, options);
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const InvalidInput& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
    System blocks = systemOf(2, OrderKind::lex, {good});
    blocks.order = {{OrderKind::grevlex, 1}, {OrderKind::lex, 2}};
    EXPECT_THROW(reducedBasis(blocks, {}), InvalidInput);
    blocks.order = {{OrderKind::lex, 3}};
    EXPECT_THROW(reducedBasis(blocks, {}), InvalidInput);
    blocks.order = {{OrderKind::lex, 2}, {OrderKind::lex, 0}};
    EXPECT_THROW(reducedBasis(blocks, {}), InvalidInput);
}

// A term takes memory for the variables it holds: one polynomial in the
// first and the last of a hundred million variables is its own basis, and a
// dense exponent vector anywhere on the way would take 400 MB a term.
TEST(Library, TermsHoldOnlyTheirVariables) {
    constexpr std::uint32_t last = 99'999'999;
    const Polynomial sum{Term{{{0, 1}}, "1"}, Term{{{last, 2}}, "-3"}};
    for (const Engine engine : {Engine::modular, Engine::reference}) {
        Options options;
        options.engine = engine;
        const Result result = reducedBasis(systemOf(last + 1, OrderKind::lex, {sum}), options);
        EXPECT_EQ(result.basis, std::vector<Polynomial>{sum});
    }
}

// Two computations at once in one process give what each gives alone.
TEST(Library, ComputationsRunSideBySide) {
    const System system = cyclic(5);
    const Result alone = reducedBasis(system, {});
    // Each thread writes its own result; `first` may be read only after the join.
    Result first, second;
    std::thread other([&] { first = reducedBasis(system, {}); });
    Options reference;
    reference.engine = Engine::reference;
    second = reducedBasis(system, reference);
    other.join();
    EXPECT_EQ(first.basis, alone.basis);
    EXPECT_EQ(second.basis, alone.basis);
    // Equality alone would also hold for three empty bases; the fixed size rules that out.
    EXPECT_EQ(alone.basis.size(), 20u);
}

// The callback asked to stop from another thread a fifth of a second into a
// computation of many seconds: the library gives the cancelled outcome.
TEST(Library, ACancelledComputationStops) {
    const System system = cyclic(7);
    for (const Engine engine : {Engine::modular, Engine::reference}) {
        // A fresh flag for each engine, atomic because the canceller writes it while the
        // computation reads it through the callback. Both lambdas hold it by reference, so the
        // thread is joined before the flag goes out of scope.
        std::atomic<bool> stop{false};
        Options options;
        options.engine = engine;
        options.threads = 2;
        options.cancel = [&] { return stop.load(); };
        // Started before reducedBasis, which blocks this thread until it returns.
        std::thread canceller([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            stop = true;
        });
        const Result result = reducedBasis(system, options);
        canceller.join();
        EXPECT_EQ(result.outcome, Outcome::cancelled);
        EXPECT_TRUE(result.basis.empty());
    }
    // A callback that never asks changes nothing.
    Options patient;
    patient.cancel = [] { return false; };
    EXPECT_EQ(reducedBasis(cyclic(4), patient).basis, reducedBasis(cyclic(4), {}).basis);
}

// The questions on x^2 - y, y^2 - 1 under grevlex: the command line answers
// "dimension: 0", "degree: 4", series 1 +2t +t^2, polynomial 0; x^3 reduces
// to x*y and y^3/2 to y/2.
TEST(Library, TheQuestionsInPlainData) {
    const System system =
        systemOf(2, OrderKind::grevlex, {dense({{{2, 0}, "1"}, {{0, 1}, "-1"}}),
                                         dense({{{0, 2}, "1"}, {{0, 0}, "-1"}})});
    const Invariants invariants = solver::invariants(system, {});
    EXPECT_FALSE(invariants.cancelled);
    EXPECT_EQ(invariants.dimension, 0);
    EXPECT_EQ(invariants.degree, "4");
    EXPECT_EQ(invariants.solutions, std::optional<std::string>("4"));
    EXPECT_EQ(invariants.seriesNumerator, (std::vector<std::string>{"1", "2", "1"}));
    EXPECT_TRUE(invariants.hilbertPolynomial.empty());  // degree-s parts vanish for large s
    EXPECT_TRUE(invariants.proven);

    const NormalForms forms =
        normalForms(system, {dense({{{3, 0}, "1"}}), dense({{{0, 3}, "1/2"}}), {}}, {});
    EXPECT_EQ(forms.forms,
              (std::vector<Polynomial>{dense({{{1, 1}, "1"}}), dense({{{0, 1}, "1/2"}}), {}}));

    const std::vector<Polynomial> basis = reducedBasis(system, {}).basis;
    struct Case {
        std::vector<Polynomial> claimed;
        Verdict verdict;
        std::size_t first;
    };
    const Polynomial halfOfLast = dense({{{2, 0}, "1/2"}, {{0, 1}, "-1/2"}});
    const std::vector<Case> cases{
        {basis, Verdict::reducedBasis, 0},
        // The same up to a constant factor and the sequence.
        {{halfOfLast, basis[0]}, Verdict::reducedBasis, 0},
        {{basis[0], halfOfLast, halfOfLast}, Verdict::basis, 0},
        {{system.polynomials[0]}, Verdict::inputNotReduced, 1},
        {{basis[0], dense({{{0, 1}, "1"}, {{0, 0}, "1"}})}, Verdict::notInIdeal, 1},
    };
    for (const Case& c : cases) {
        const Verification verification = verify(system, c.claimed, {});
        EXPECT_EQ(verification.verdict, c.verdict);
        EXPECT_EQ(verification.first, c.first);
        EXPECT_EQ(verification.basis, basis);
        EXPECT_EQ(verification.reason.empty(), c.verdict == Verdict::reducedBasis ||
                                                   c.verdict == Verdict::basis);
    }

    SolveOptions digits;
    digits.digits = 5;
    const System two = systemOf(1, OrderKind::lex, {dense({{{2}, "1"}, {{0}, "-2"}})});
    EXPECT_EQ(solve(two, digits, {}).points,
              (std::vector<std::vector<std::string>>{{"-1.4142"}, {"1.4142"}}));
    digits.complex = true;
    const System minusOne = systemOf(1, OrderKind::lex, {dense({{{2}, "1"}, {{0}, "1"}})});
    EXPECT_EQ(solve(minusOne, digits, {}).points.size(), 2u);
    EXPECT_THROW(solve(systemOf(2, OrderKind::lex, {dense({{{1, 1}, "1"}})}), {}, {}),
                 InfinitelyManySolutions);
    Options modulus;
    modulus.modulus = 7;
    EXPECT_THROW(solve(two, {}, modulus), InvalidInput);
}

// Points that differ by the first prime of the seeded sequence merge modulo
// it: the representation and the radical built on that prime fail, and the
// solve starts again from the next prime, for a radical ideal and for one
// with a double point alike.
TEST(Library, SolveStartsAgainAfterAnUnluckyFirstPrime) {
    constexpr std::uint64_t seed = 7;
    const std::uint64_t prime = modular::PrimeSequence(seed).next();
    const std::string minusP = "-" + std::to_string(prime);
    const Polynomial line = dense({{{0, 1}, "1"}, {{1, 0}, "-2"}});  // y - 2x
    const std::vector<System> systems = {
        // x (x - p), y - 2x: the points (0, 0) and (p, 2p).
        systemOf(2, OrderKind::grevlex, {dense({{{2, 0}, "1"}, {{1, 0}, minusP}}), line}),
        // x^2 (x - p), y - 2x: the same points, (0, 0) double.
        systemOf(2, OrderKind::grevlex, {dense({{{3, 0}, "1"}, {{2, 0}, minusP}}), line}),
    };
    SolveOptions exact;
    exact.digits = 12;
    for (const System& system : systems) {
        Statistics statistics;
        Options options;
        options.seed = seed;
        options.statistics = &statistics;
        const Solutions solutions = solve(system, exact, options);
        // Twelve digits carry the ten of p and 2p exactly.
        ASSERT_EQ(solutions.points.size(), 2u);
        EXPECT_EQ(solutions.points[0], (std::vector<std::string>{"0", "0"}));
        ASSERT_EQ(solutions.points[1].size(), 2u);
        EXPECT_EQ(std::stod(solutions.points[1][0]), static_cast<double>(prime));
        EXPECT_EQ(std::stod(solutions.points[1][1]), static_cast<double>(2 * prime));
        std::int64_t restarts = 0;
        for (const auto& [name, value] : statistics.entries())
            if (name == "restarts from a fresh first prime")
                restarts = std::get<std::int64_t>(value);
        EXPECT_EQ(restarts, 1);
    }
}

// Every question stops on the cancellation as the basis does.
TEST(Library, CancelledQuestionsStop) {
    const System system = cyclic(7);
    // Runs `ask` with options whose callback turns true after 200 ms and passes on the cancelled
    // flag it returns. The options refer to the local `stop`, so `ask` must finish its work before
    // returning. The parameter is generic because each question below is a lambda of its own type.
    const auto cancelledAfter = [](const auto& ask) {
        std::atomic<bool> stop{false};
        Options options;
        options.engine = Engine::reference;
        options.cancel = [&] { return stop.load(); };
        std::thread canceller([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            stop = true;
        });
        const bool cancelled = ask(options);
        canceller.join();
        return cancelled;
    };
    EXPECT_TRUE(cancelledAfter([&](const Options& o) { return invariants(system, o).cancelled; }));
    EXPECT_TRUE(cancelledAfter(
        [&](const Options& o) { return normalForms(system, {system.polynomials[0]}, o).cancelled; }));
    EXPECT_TRUE(cancelledAfter([&](const Options& o) { return verify(system, {}, o).cancelled; }));
    EXPECT_TRUE(cancelledAfter([&](const Options& o) { return solve(system, {}, o).cancelled; }));
}

}  // namespace
}  // namespace groebner::solver
