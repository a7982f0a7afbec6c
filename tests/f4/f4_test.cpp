// The F4 engine against the reference engine: on the random systems of the
// engine tests and on small classic systems, in each order, the basis modulo
// p equals the exact reduced basis reduced modulo p and made monic, for
// primes that divide no leading coefficient of the exact basis. Then the
// replay of a trace, edge cases and degree overflow.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "f4/f4.h"
#include "groebner/reference_basis.h"
#include "tests/f4/modular_conversion.h"
#include "tests/groebner/random_systems.h"
#include "text/var_dump.h"

namespace groebner::f4_test {
namespace {

using engine_test::Poly;
using f4::ModularPolynomial;
using f4::ModularSystem;

std::string show(const std::vector<ModularPolynomial>& basis, unsigned variables) {
    std::string text;
    for (const ModularPolynomial& p : basis) {
        for (std::size_t t = 0; t < p.termCount(); ++t) {
            text.append(t ? " + " : "").append(std::to_string(p.coefficients[t])).append("*[");
            for (unsigned v = 0; v < variables; ++v)
                text.append(v ? "," : "").append(std::to_string(p.exponents[t * variables + v]));
            text.append("]");
        }
        text += "\n";
    }
    return text;
}

constexpr std::uint32_t primes[] = {2147483647u, 1000003u, 32003u};

// Compares for each prime that divides no leading coefficient of the exact
// basis; returns how many primes were compared.
template <class Order>
int expectSameAsReference(const std::vector<Poly<Order>>& input, unsigned variables) {
    Statistics statistics;
    const std::vector<Poly<Order>> exact = referenceBasis(input, noProgress(), statistics);
    int compared = 0;
    for (std::uint32_t prime : primes) {
        std::vector<ModularPolynomial> expected;
        bool usable = true;
        for (const Poly<Order>& element : exact) {
            usable = usable && residue(element.LC(), prime) != 0;
            expected.push_back(toModular(element, variables, prime, true));
        }
        if (!usable)
            continue;
        ++compared;
        SCOPED_TRACE(prime);
        const auto actual = f4::groebnerBasis(
            toModularSystem(input, Order().monomialOrder(), variables, prime));
        EXPECT_EQ(show(actual, variables), show(expected, variables));
    }
    return compared;
}

template <class Order>
void checkRandomSystems() {
    const auto systems = engine_test::randomSystems();
    for (std::size_t index = 0; index < systems.size(); ++index) {
        SCOPED_TRACE("random system " + std::to_string(index));
        std::vector<Poly<Order>> input;
        for (const auto& terms : systems[index].polynomials)
            input.push_back(engine_test::poly<Order>(terms));
        EXPECT_GT(expectSameAsReference<Order>(input, systems[index].variables), 0);
    }
}

TEST(F4RandomSystems, AgreesWithTheReferenceUnderLex) { checkRandomSystems<LexLess>(); }
TEST(F4RandomSystems, AgreesWithTheReferenceUnderGrlex) { checkRandomSystems<GrlexLess>(); }
TEST(F4RandomSystems, AgreesWithTheReferenceUnderGrevlex) { checkRandomSystems<GrevlexLess>(); }

// A Gröbner basis that is not reduced (each element but the first plus the
// one below it, so that a tail holds another's leading monomial, then the
// elements in reverse, and a multiple of the greatest) must give back the
// reduced basis it came from, under each order.
TEST(F4ReduceGroebnerBasis, GivesTheReducedBasisOfAGroebnerBasis) {
    const auto systems = engine_test::randomSystems();
    for (const f4::MonomialOrder& order :
         {f4::MonomialOrder::lex, f4::MonomialOrder::grlex, f4::MonomialOrder::grevlex}) {
        for (std::size_t index = 0; index < systems.size(); index += 3) {
            SCOPED_TRACE("random system " + std::to_string(index) + " under " + order.name());
            const unsigned n = systems[index].variables;
            std::vector<Poly<LexLess>> input;
            for (const auto& terms : systems[index].polynomials)
                input.push_back(engine_test::poly<LexLess>(terms));
            ModularSystem system = toModularSystem(input, MonomialOrder::lex, n, 7);
            system.order = order;
            const std::vector<ModularPolynomial> reduced = f4::groebnerBasis(system);
            ModularSystem unreduced{n, order, 7, {}};
            for (std::size_t k = reduced.size(); k-- > 0;) {
                ModularPolynomial element = reduced[k];
                if (k > 0) {  // its leading monomial stays: the one below is smaller
                    element.exponents.insert(element.exponents.end(),
                                             reduced[k - 1].exponents.begin(),
                                             reduced[k - 1].exponents.end());
                    element.coefficients.insert(element.coefficients.end(),
                                                reduced[k - 1].coefficients.begin(),
                                                reduced[k - 1].coefficients.end());
                }
                unreduced.polynomials.push_back(std::move(element));
            }
            if (!reduced.empty()) {
                ModularPolynomial multiple = reduced.back();
                for (std::size_t t = 0; t < multiple.termCount(); ++t)
                    ++multiple.exponents[t * n];
                unreduced.polynomials.push_back(std::move(multiple));
            }
            EXPECT_EQ(show(f4::reduceGroebnerBasis(unreduced), n), show(reduced, n));
        }
    }
}

struct Fixture {
    const char* name;
    std::vector<const char*> variables;
    std::vector<const char*> polynomials;
};

const Fixture cyclic4{"cyclic-4",
                      {"x1", "x2", "x3", "x4"},
                      {"x1 +x2 +x3 +x4", "x1*x2 +x1*x4 +x2*x3 +x3*x4",
                       "x1*x2*x3 +x1*x2*x4 +x1*x3*x4 +x2*x3*x4", "x1*x2*x3*x4 -1"}};
const Fixture hcyclic4{"hcyclic-4",
                       {"x1", "x2", "x3", "x4", "h"},
                       {"x1 +x2 +x3 +x4", "x1*x2 +x1*x4 +x2*x3 +x3*x4",
                        "x1*x2*x3 +x1*x2*x4 +x1*x3*x4 +x2*x3*x4", "x1*x2*x3*x4 -h^4"}};
const Fixture trinks{"trinks",
                     {"w", "p", "z", "t", "s", "b"},
                     {"35p +40z +25t -27s", "45p +35s -165b -36", "99w -11s*b +3b^2",
                      "15w +25p*s +30z -18t -165b^2", "-9w +15p*t +20z*s", "w*p +2z*t -11b^3"}};
const Fixture hairer1{"hairer-1",
                      {"c2", "c3", "b3", "b2", "b1", "a21", "a32", "a31"},
                      {"b3 +b2 +b1 -1", "c3 -a32 -a31", "c2 -a21", "2c2*b2 +2c3*b3 -1",
                       "6c2*b3*a32 -1", "3c2^2*b2 +3c3^2*b3 -1"}};
const Fixture katsura4{"katsura-4",
                       {"u0", "u1", "u2", "u3", "u4"},
                       {"u0 +2u1 +2u2 +2u3 +2u4 -1", "2u0*u3 +2u1*u2 +2u1*u4 -u3",
                        "2u0*u2 +u1^2 +2u1*u3 +2u2*u4 -u2", "2u0*u1 +2u1*u2 +2u2*u3 +2u3*u4 -u1",
                        "u0^2 +2u1^2 +2u2^2 +2u3^2 +2u4^2 -u0"}};
const Fixture cyclic5{"cyclic-5",
                      {"x1", "x2", "x3", "x4", "x5"},
                      {"x1 +x2 +x3 +x4 +x5", "x1*x2 +x1*x5 +x2*x3 +x3*x4 +x4*x5",
                       "x1*x2*x3 +x1*x2*x5 +x1*x4*x5 +x2*x3*x4 +x3*x4*x5",
                       "x1*x2*x3*x4 +x1*x2*x3*x5 +x1*x2*x4*x5 +x1*x3*x4*x5 +x2*x3*x4*x5",
                       "x1*x2*x3*x4*x5 -1"}};
const Fixture noon4{"noon-4",
                    {"x1", "x2", "x3", "x4"},
                    {"10x1*x2^2 +10x1*x3^2 +10x1*x4^2 -11x1 +10",
                     "10x1^2*x2 +10x2*x3^2 +10x2*x4^2 -11x2 +10",
                     "10x1^2*x3 +10x2^2*x3 +10x3*x4^2 -11x3 +10",
                     "10x1^2*x4 +10x2^2*x4 +10x3^2*x4 -11x4 +10"}};
// In lex the reducers' tails climb to degree 279: the run outgrows 8-bit
// exponents and starts again wider.
const Fixture degreeGrowth{"degree growth", {"x", "y", "z"}, {"x -y^31", "z -x^9"}};

template <class Order>
std::vector<Poly<Order>> parse(const Fixture& fixture) {
    VarDump vars;
    for (const char* name : fixture.variables)
        vars.addVar(name);
    std::vector<Poly<Order>> polynomials;
    for (const char* line : fixture.polynomials)
        polynomials.push_back(vars.strtoPolynom<GMPint>(line, Order()));
    return polynomials;
}

template <class Order>
void checkFixtures(const std::vector<const Fixture*>& fixtures) {
    for (const Fixture* fixture : fixtures) {
        SCOPED_TRACE(fixture->name);
        EXPECT_GT(expectSameAsReference<Order>(parse<Order>(*fixture),
                                        static_cast<unsigned>(fixture->variables.size())),
                  0);
    }
}

TEST(F4ClassicSystems, AgreeWithTheReferenceUnderLex) {
    checkFixtures<LexLess>({&cyclic4, &hcyclic4, &trinks, &hairer1, &degreeGrowth});
}
TEST(F4ClassicSystems, AgreeWithTheReferenceUnderGrlex) {
    checkFixtures<GrlexLess>({&cyclic4, &hcyclic4, &trinks, &hairer1, &katsura4, &cyclic5});
}
TEST(F4ClassicSystems, AgreeWithTheReferenceUnderGrevlex) {
    checkFixtures<GrevlexLess>(
        {&cyclic4, &hcyclic4, &trinks, &hairer1, &katsura4, &cyclic5, &noon4, &degreeGrowth});
}

template <class Order = GrevlexLess>
ModularSystem systemOf(const Fixture& fixture, std::uint32_t prime) {
    return toModularSystem(parse<Order>(fixture), Order().monomialOrder(),
                           static_cast<unsigned>(fixture.variables.size()), prime);
}

TEST(F4EdgeCases, SmallAndDegenerateSystems) {
    const Fixture none{"no polynomials", {"x"}, {}};
    const Fixture zeros{"zero polynomials", {"x", "y"}, {"", ""}};
    const Fixture unit{"a constant among others", {"x", "y"}, {"x*y -1", "5", "y^2"}};
    const Fixture vanishing{"a multiple of p vanishes", {"x", "y"}, {"6x -3", "3x^2 +y"}};
    const Fixture twice{"the same generator twice", {"x", "y"}, {"2x*y +y", "4x*y +2y"}};
    const Fixture binary{"over Z/2", {"x", "y"}, {"x^2 +y", "x*y +x +1"}};
    const struct {
        const Fixture* fixture;
        std::uint32_t prime;
        const char* expected;
    } cases[] = {
        {&none, 3, ""},
        {&zeros, 3, ""},
        {&unit, 7, "1*[0,0]\n"},
        {&vanishing, 3, "1*[0,1]\n"},
        {&twice, 5, "1*[1,1] + 3*[0,1]\n"},
        {&binary, 2,
         "1*[0,2] + 1*[1,0] + 1*[0,1]\n1*[1,1] + 1*[1,0] + 1*[0,0]\n1*[2,0] + 1*[0,1]\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture->name);
        const ModularSystem system = systemOf(*c.fixture, c.prime);
        EXPECT_EQ(show(f4::groebnerBasis(system), system.variables), c.expected);
    }
}

TEST(F4EdgeCases, NoVariables) {
    ModularSystem system;
    system.prime = 7;
    system.polynomials = {ModularPolynomial{{}, {5}}, ModularPolynomial{{}, {3}}};
    const auto basis = f4::groebnerBasis(system);
    ASSERT_EQ(basis.size(), 1u);
    EXPECT_EQ(basis[0].coefficients, std::vector<std::uint32_t>{1});
}

TEST(F4EdgeCases, DegreeBeyondThirtyTwoBitsIsAnErrorUnlessNeverFormed) {
    ModularSystem system;
    system.variables = 2;
    system.prime = 101;
    const std::uint32_t high = 1u << 31;
    // x^(2^31)*y + 1 and x*y^(2^31) + 1: their lcm has degree 2^32.
    system.polynomials = {ModularPolynomial{{high, 1, 0, 0}, {1, 1}},
                          ModularPolynomial{{1, high, 0, 0}, {1, 1}}};
    EXPECT_THROW(f4::groebnerBasis(system), std::overflow_error);
    system.polynomials = {ModularPolynomial{{high, high}, {1}}};
    EXPECT_THROW(f4::groebnerBasis(system), std::overflow_error);
    // Coprime leading monomials: the pair is never formed, nor its lcm.
    system.polynomials = {ModularPolynomial{{high, 0, 0, 0}, {1, 100}},
                          ModularPolynomial{{0, high, 0, 0}, {1, 100}}};
    const auto basis = f4::groebnerBasis(system);
    ASSERT_EQ(basis.size(), 2u);
    EXPECT_EQ(basis[0].exponents, (std::vector<std::uint32_t>{0, high, 0, 0}));
    EXPECT_EQ(basis[1].exponents, (std::vector<std::uint32_t>{high, 0, 0, 0}));
}

// Replays one trace for further primes: the same as a fresh run each time.
void expectReplaysMatch(const ModularSystem& first, const std::vector<ModularSystem>& others) {
    f4::Trace trace;
    f4::RunHooks hooks;
    hooks.record = &trace;
    f4::groebnerBasis(first, hooks);
    ASSERT_FALSE(trace.empty());
    for (const ModularSystem& other : others) {
        SCOPED_TRACE(other.prime);
        const std::string fresh = show(f4::groebnerBasis(other), other.variables);
        const auto replayed = f4::replayTrace(trace, other);
        ASSERT_TRUE(replayed.has_value());
        EXPECT_EQ(show(*replayed, other.variables), fresh);
        const auto everyRow = f4::replayEveryRow(trace, other);
        ASSERT_TRUE(everyRow.has_value());
        EXPECT_EQ(show(*everyRow, other.variables), fresh);
    }
}

TEST(F4Replay, EqualsAFreshRunForAnotherPrime) {
    for (const Fixture* fixture : {&cyclic5, &katsura4, &hairer1, &noon4, &degreeGrowth}) {
        SCOPED_TRACE(fixture->name);
        expectReplaysMatch(systemOf(*fixture, 2147483647u),
                           {systemOf(*fixture, 2147483629u), systemOf(*fixture, 1000003u)});
    }
    const auto systems = engine_test::randomSystems();
    for (std::size_t index = 0; index < systems.size(); index += 5) {
        SCOPED_TRACE("random system " + std::to_string(index));
        std::vector<Poly<LexLess>> input;
        for (const auto& terms : systems[index].polynomials)
            input.push_back(engine_test::poly<LexLess>(terms));
        const auto at = [&](std::uint32_t p) {
            return toModularSystem(input, MonomialOrder::lex, systems[index].variables, p);
        };
        expectReplaysMatch(at(2147483647u), {at(2147483629u)});
    }
}

TEST(F4Replay, SeveralThreadsReplayOneTrace) {
    f4::Trace trace;
    f4::RunHooks hooks;
    hooks.record = &trace;
    f4::groebnerBasis(systemOf(katsura4, 2147483647u), hooks);
    const std::uint32_t others[] = {2147483629u, 2147483587u, 2147483579u, 1000003u};
    std::vector<std::string> replayed(4), fresh(4);
    std::vector<std::thread> threads;
    for (int k = 0; k < 4; ++k)
        threads.emplace_back([&, k] {
            const ModularSystem system = systemOf(katsura4, others[k]);
            const auto basis = f4::replayTrace(trace, system);
            replayed[k] = basis ? show(*basis, 5) : "failed";
            fresh[k] = show(f4::groebnerBasis(system), 5);
        });
    for (std::thread& thread : threads)
        thread.join();
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(replayed[k], fresh[k]) << others[k];
}

// The linear algebra on several threads, sent through the threaded path
// even for small matrices: the basis, and a replay of its trace, are the
// same for every thread count.
TEST(F4Threads, SameBasisForEveryThreadCount) {
    std::vector<ModularSystem> systems;
    for (const Fixture* fixture : {&cyclic5, &katsura4, &hairer1, &noon4, &trinks, &degreeGrowth})
        systems.push_back(systemOf(*fixture, 2147483647u));
    const auto random = engine_test::randomSystems();
    for (std::size_t index = 0; index < random.size(); index += 3) {
        std::vector<Poly<GrevlexLess>> input;
        for (const auto& terms : random[index].polynomials)
            input.push_back(engine_test::poly<GrevlexLess>(terms));
        systems.push_back(
            toModularSystem(input, MonomialOrder::grevlex, random[index].variables, 32003u));
    }
    for (std::size_t k = 0; k < systems.size(); ++k) {
        SCOPED_TRACE("system " + std::to_string(k));
        const ModularSystem& system = systems[k];
        f4::Trace trace;
        f4::RunHooks serial;
        serial.record = &trace;
        const std::string expected = show(f4::groebnerBasis(system, serial), system.variables);
        ModularSystem other = system;
        other.prime = 1000003u;
        const auto serialReplay = f4::replayTrace(trace, other);
        for (unsigned threads : {2u, 3u, 8u}) {
            SCOPED_TRACE(threads);
            f4::RunHooks hooks;
            hooks.threads = threads;
            hooks.parallelFrom = 0;
            EXPECT_EQ(show(f4::groebnerBasis(system, hooks), system.variables), expected);
            const auto replayed = f4::replayTrace(trace, other, hooks);
            ASSERT_EQ(replayed.has_value(), serialReplay.has_value());
            if (replayed) {
                EXPECT_EQ(show(*replayed, other.variables), show(*serialReplay, other.variables));
            }
        }
    }
}

f4::Trace recordedTrace(const ModularSystem& system) {
    f4::Trace trace;
    f4::RunHooks hooks;
    hooks.record = &trace;
    f4::groebnerBasis(system, hooks);
    return trace;
}

// A replay reads each row's columns from the trace only while the element has
// the terms it had when the trace was recorded; when a tail coefficient
// vanishes at one of the two primes, the rows of that element (and of those
// made from it) find their columns instead, and the replay, when it can follow
// the trace at all, still equals a fresh run.
TEST(F4Replay, TailTermsThatVanishAtOneOfThePrimes) {
    const Fixture tails{"tails divisible by 1000003",
                        {"x", "y", "z"},
                        {"x^2 +1000003x*y -y*z +2", "x*y +3y^2 -z^2 +3", "y^2 +5x*z +z"}};
    const struct {
        std::uint32_t recorded, replayed;
        bool follows;  // whether the replay must follow the trace
    } cases[] = {{2147483647u, 1000003u, true}, {1000003u, 2147483647u, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.recorded) + " then " + std::to_string(c.replayed));
        const f4::Trace trace = recordedTrace(systemOf(tails, c.recorded));
        const ModularSystem other = systemOf(tails, c.replayed);
        const auto replayed = f4::replayTrace(trace, other);
        ASSERT_TRUE(replayed.has_value() || !c.follows);
        if (replayed) {
            EXPECT_EQ(show(*replayed, 3), show(f4::groebnerBasis(other), 3));
        }
    }
}

// A trace recorded at a prime where a row vanishes that does not vanish over
// Q: the plain replay follows it to a wrong basis for another prime, the
// replay of every row refuses it.
TEST(F4Replay, EveryRowReplayRefusesATraceOfAnUnluckyPrime) {
    // x*y - 8z^2 is x*y - z^2 modulo 7: an S-polynomial cancels there only.
    const Fixture poisoned{
        "an S-polynomial that cancels modulo 7", {"x", "y", "z"}, {"x^2 -y^2", "x*y -8z^2", "y^3 -x*z^2"}};
    const struct {
        std::uint32_t recorded, replayed;
    } cases[] = {{7u, 2147483647u}, {7u, 1000003u}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.replayed);
        const f4::Trace trace = recordedTrace(systemOf(poisoned, c.recorded));
        const ModularSystem other = systemOf(poisoned, c.replayed);
        const auto replayed = f4::replayTrace(trace, other);
        ASSERT_TRUE(replayed.has_value());
        EXPECT_NE(show(*replayed, other.variables),
                  show(f4::groebnerBasis(other), other.variables));
        EXPECT_FALSE(f4::replayEveryRow(trace, other).has_value());
    }
}

TEST(F4Replay, FailsWhenThePrimeChangesTheComputation) {
    // Modulo 7 the difference 7y of the two generators vanishes: the row
    // that gave y over the first prime reduces to zero.
    const Fixture vanishingRow{"a row that vanishes", {"x", "y"}, {"x*y -1", "x*y -7y -1"}};
    // Modulo 3 the leading term 3x of an input vanishes.
    const Fixture vanishingLead{"a leading term that vanishes", {"x", "y"}, {"3x +y", "y^2 -1"}};
    const struct {
        const Fixture* fixture;
        std::uint32_t prime;
    } cases[] = {{&vanishingRow, 7}, {&vanishingLead, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture->name);
        f4::Trace trace;
        f4::RunHooks hooks;
        hooks.record = &trace;
        f4::groebnerBasis(systemOf(*c.fixture, 2147483647u), hooks);
        EXPECT_FALSE(f4::replayTrace(trace, systemOf(*c.fixture, c.prime)).has_value());
    }
    f4::Trace trace;
    f4::RunHooks hooks;
    hooks.record = &trace;
    f4::groebnerBasis(systemOf(cyclic4, 2147483647u), hooks);
    EXPECT_FALSE(f4::replayTrace(f4::Trace{}, systemOf(cyclic4, 101)).has_value());
    EXPECT_FALSE(f4::replayTrace(trace, systemOf<LexLess>(cyclic4, 101)).has_value());
    EXPECT_FALSE(f4::replayTrace(trace, systemOf(katsura4, 101)).has_value());
}

}  // namespace
}  // namespace groebner::f4_test
