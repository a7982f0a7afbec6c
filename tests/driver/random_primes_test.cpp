// The modular engine's random primes, end to end: the proven basis is the same
// for every seed and thread count; inputs built against the first primes of a
// seed (a trace recorded where an S-polynomial cancels by accident, and a
// coefficient that agrees with a small one modulo the first two primes) are
// answered right in both modes; scaled copies of a polynomial count once.

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modular/prime_sequence.h"
#include "program_runner.h"

namespace {

using namespace groebner::driver_test;

struct Result {
    int status;
    std::string output;
    std::string statistics;  // standard error with -v
};

Result runOn(const std::string& input, std::vector<std::string> arguments) {
    Scratch scratch;
    writeFile(scratch.work() / "input", input);
    arguments.push_back("-v");
    Invocation invocation;
    invocation.arguments = std::move(arguments);
    const Outcome outcome = runProgramIn(scratch.work(), invocation);
    return {outcome.status, contentOf(scratch.work() / "output"), outcome.err};
}

std::string reference(const std::string& input) {
    const Result run = runOn(input, {"--engine", "buchberger"});
    EXPECT_EQ(run.status, 0);
    return run.output;
}

// The first primes the engine draws with this seed (none of them divides a
// leading coefficient of the inputs below).
std::vector<std::uint64_t> firstPrimes(std::uint64_t seed, int count) {
    groebner::modular::PrimeSequence primes(seed);
    std::vector<std::uint64_t> drawn;
    for (int k = 0; k < count; ++k)
        drawn.push_back(primes.next());
    return drawn;
}

std::string grevlexXYZ(const std::vector<std::string>& polynomials) {
    std::string text = "grevlex\n3\nx\ny\nz\n" + std::to_string(polynomials.size()) + "\n";
    for (const auto& polynomial : polynomials)
        text += polynomial + "\n";
    return text;
}

// Modulo the first prime p, x*y - (p+1)*z^2 is x*y - z^2, and an S-polynomial
// cancels there that does not over Q: the trace recorded at p is wrong for
// every other prime, and all its replays agree.
std::string poisonedFor(std::uint64_t seed) {
    const std::uint64_t p = firstPrimes(seed, 1)[0];
    return grevlexXYZ({"x^2 -y^2", "x*y -" + std::to_string(p + 1) + "z^2", "y^3 -x*z^2"});
}

// 2 + p1*p2 is 2 modulo the first two primes.
std::string earlyStableFor(std::uint64_t seed) {
    const auto p = firstPrimes(seed, 2);
    const mpz_class c = mpz_class(2) + mpz_class(std::to_string(p[0])) * mpz_class(std::to_string(p[1]));
    return grevlexXYZ({"x^2 -" + c.get_str() + "y^2 +x*z", "x*y -z^2"});
}

TEST(RandomPrimes, InputsBuiltAgainstTheFirstPrimesAreAnsweredRightInBothModes) {
    constexpr std::uint64_t seed = 7;
    const std::string seedText = std::to_string(seed);
    // The first also literally, poisoned for the prime 2^31 - 1.
    const std::string literal =
        grevlexXYZ({"x^2 -y^2", "x*y -2147483648z^2", "y^3 -x*z^2"});
    for (const std::string& input : {poisonedFor(seed), earlyStableFor(seed), literal}) {
        const std::string expected = reference(input);
        for (const char* mode : {"", "--probabilistic"}) {
            std::vector<std::string> arguments{"--seed", seedText, "--threads", "1"};
            if (*mode != '\0')
                arguments.push_back(mode);
            const Result run = runOn(input, arguments);
            EXPECT_EQ(run.status, 0);
            EXPECT_EQ(run.output, expected) << input << mode;
            EXPECT_EQ(run.statistics.find("exact route"), std::string::npos) << run.statistics;
            EXPECT_NE(run.statistics.find("seed of the primes"), std::string::npos);
            EXPECT_NE(run.statistics.find(seedText), std::string::npos);
        }
    }
    // The poisoned trace was replaced by one recorded afresh.
    EXPECT_NE(runOn(poisonedFor(seed), {"--seed", seedText}).statistics.find(
                  "traces recorded afresh"),
              std::string::npos);
}

TEST(RandomPrimes, TheProvenBasisIsTheSameForEverySeedAndThreadCount) {
    const std::vector<std::string> inputs{
        poisonedFor(11),
        grevlexXYZ({"x^2 +3y*z -2x", "x*y^2 -5z^3 +y", "y^3 -x*z +7"}),
        "lex\n3\nx\ny\nz\n3\nx^2 +y +z -1\nx +y^2 +z -1\nx +y +z^2 -1\n",
    };
    for (const std::string& input : inputs) {
        const std::string expected = reference(input);
        for (const char* seed : {"0", "11", "18446744073709551615", ""})
            for (const char* threads : {"1", "3"}) {
                std::vector<std::string> arguments{"--threads", threads};
                if (*seed != '\0')
                    arguments.insert(arguments.end(), {"--seed", seed});
                const Result run = runOn(input, arguments);
                EXPECT_EQ(run.status, 0);
                EXPECT_EQ(run.output, expected) << input << " seed " << seed << " threads " << threads;
            }
    }
}

TEST(ScaledCopies, CountOnceBeforeThePrimes) {
    std::vector<std::string> copies;
    for (int k = 1; k <= 300; ++k) {
        const bool negative = k % 2 != 0;
        copies.push_back((negative ? "-" : "") + std::to_string(k) + "x^2*y " +
                         (negative ? "-" : "+") + std::to_string(3 * k) + "z^3");
    }
    const Result single = runOn(grevlexXYZ(copies), {});
    EXPECT_EQ(single.status, 0);
    EXPECT_EQ(single.output, "x^2*y +3z^3\n");
    copies.push_back("x*y^2 -z^3");
    copies.push_back("-2x*y^2 +2z^3");
    const std::string input = grevlexXYZ(copies);
    const Result run = runOn(input, {});
    EXPECT_EQ(run.output, reference(input));
    EXPECT_NE(run.statistics.find("inputs dropped as scaled copies"), std::string::npos);
}

}  // namespace
