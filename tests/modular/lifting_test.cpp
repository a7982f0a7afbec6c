// The lifting from primes to Q: the seeded prime sequence, rational
// reconstruction that needs many primes, primes that divide a leading
// coefficient, and unlucky primes outvoted.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include <flint/ulong_extras.h>

#include "algebra/cancellation.h"
#include "modular/leading_monomial_vote.h"
#include "modular/modular_engine.h"
#include "modular/prime_runner.h"
#include "modular/prime_sequence.h"
#include "modular/rational_lift.h"
#include "modular_support.h"

namespace groebner::modular_test {
namespace {

using algebra_test::Z;

TEST(PrimeSequence, DistinctPrimesOfTheRangeTheSameForOneSeedAndOtherForAnother) {
    modular::PrimeSequence primes(12345), again(12345), other(12346);
    std::vector<std::uint32_t> drawn;
    bool differ = false;
    for (int k = 0; k < 200; ++k) {
        const std::uint32_t prime = primes.next();
        EXPECT_EQ(again.next(), prime);
        differ = differ || other.next() != prime;
        EXPECT_GE(prime, 1u << 30);
        EXPECT_LT(prime, 1u << 31);
        EXPECT_TRUE(n_is_prime(prime)) << prime;
        drawn.push_back(prime);
    }
    EXPECT_TRUE(differ);
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(std::adjacent_find(drawn.begin(), drawn.end()), drawn.end());
    // Fixed by the seed alone, on every machine and standard library.
    EXPECT_EQ(modular::PrimeSequence(7).next(), 1967656567u);
}

// x - N/D with a 200-digit N: its residues are lifted prime by prime until
// one further prime confirms the fraction.
class LargeFraction : public ::testing::Test {
protected:
    static mpz_class numerator() {
        mpz_class n;
        mpz_ui_pow_ui(n.get_mpz_t(), 10, 199);
        return n * 7 + 123456789;  // 200 digits
    }
    static mpz_class denominator() { return mpz_class("987654321987654321"); }

    static f4::ModularPolynomial image(std::uint32_t prime) {
        mpz_class d = denominator(), inverse;
        mpz_invert(inverse.get_mpz_t(), d.get_mpz_t(), mpz_class(prime).get_mpz_t());
        mpz_class constant = -numerator() * inverse;
        mpz_fdiv_r_ui(constant.get_mpz_t(), constant.get_mpz_t(), prime);
        return {{1, 0}, {1, static_cast<std::uint32_t>(constant.get_ui())}};
    }
};

TEST_F(LargeFraction, NeedsManyPrimesAndStopsOneAfterTheFirstRightReconstruction) {
    modular::RationalLift lift(1, f4::MonomialOrder::grevlex);
    modular::PrimeSequence primes(1);
    std::vector<std::vector<IntegerPolynomial>> candidates;
    while (!lift.stable()) {
        ASSERT_LT(lift.primes(), 100u);
        const std::uint32_t prime = primes.next();
        lift.add({image(prime)}, prime);
        candidates.push_back(lift.integerBasis());
    }
    // 200 + 18 digits need more than 700 bits of modulus: at least 23 primes.
    EXPECT_GE(lift.primes(), 23u);
    const auto basis = lift.integerBasis();
    ASSERT_EQ(basis.size(), 1u);
    EXPECT_EQ(basis[0].coefficients, (std::vector<mpz_class>{denominator(), -numerator()}));
    // The fraction first appeared one prime earlier, and not before.
    EXPECT_EQ(candidates[candidates.size() - 2][0].coefficients, basis[0].coefficients);
    EXPECT_NE(candidates[candidates.size() - 3][0].coefficients, basis[0].coefficients);
}

// Elements whose coefficients share a denominator (the leading coefficient of
// their integer form, less the factors each numerator cancels), or have
// coprime ones: a coefficient may be reconstructed by the denominators of the
// others in its element, and the basis is the same primitive one, found one
// prime after the modulus is large enough for every fraction.
TEST(RationalLift, CoefficientsSharingOrNotSharingADenominator) {
    const auto power = [](unsigned long base, unsigned long exponent) {
        mpz_class result;
        mpz_ui_pow_ui(result.get_mpz_t(), base, exponent);
        return result;
    };
    const mpz_class c1 = power(10, 60) + 7, c2 = power(10, 59) + 9;
    // Integer forms in x, terms descending, leading coefficients positive.
    std::vector<std::vector<mpz_class>> integer = {
        {power(3, 90) * power(5, 40), power(3, 45) * power(7, 50),
         -(power(5, 40) + 1) * power(11, 30), power(5, 20) * power(13, 40), mpz_class(-1)},
        {c1 * c2, c2, -c1},
        {mpz_class(1), mpz_class(0), -power(2, 200) - 1}};
    std::vector<IntegerPolynomial> expected;
    for (const auto& coefficients : integer) {
        IntegerPolynomial polynomial;
        for (std::size_t k = 0; k < coefficients.size(); ++k) {
            if (coefficients[k] == 0)
                continue;
            polynomial.exponents.push_back(static_cast<std::uint32_t>(coefficients.size() - 1 - k));
            polynomial.coefficients.push_back(coefficients[k]);
        }
        modular::makePrimitive(polynomial);
        expected.push_back(polynomial);
    }
    const auto images = [&](std::uint32_t prime) {
        std::vector<f4::ModularPolynomial> basis;
        for (const IntegerPolynomial& polynomial : expected) {
            f4::ModularPolynomial image;
            mpz_class inverse, value;
            mpz_invert(inverse.get_mpz_t(), polynomial.coefficients[0].get_mpz_t(),
                       mpz_class(prime).get_mpz_t());
            for (std::size_t k = 0; k < polynomial.termCount(); ++k) {
                value = polynomial.coefficients[k] * inverse;
                mpz_fdiv_r_ui(value.get_mpz_t(), value.get_mpz_t(), prime);
                image.exponents.push_back(polynomial.exponents[k]);
                image.coefficients.push_back(static_cast<std::uint32_t>(value.get_ui()));
            }
            basis.push_back(image);
        }
        return basis;
    };
    modular::RationalLift lift(1, f4::MonomialOrder::grevlex);
    modular::PrimeSequence primes(5);
    std::vector<std::vector<IntegerPolynomial>> candidates;
    while (!lift.stable()) {
        ASSERT_LT(lift.primes(), 100u);
        const std::uint32_t prime = primes.next();
        lift.add(images(prime), prime);
        candidates.push_back(lift.integerBasis());
    }
    // The constant 2^200 + 1 needs more than 400 bits of modulus: at least 13
    // primes below 2^31, and one more to confirm.
    EXPECT_GE(lift.primes(), 14u);
    const auto same = [&](const std::vector<IntegerPolynomial>& basis) {
        if (basis.size() != expected.size())
            return false;
        for (std::size_t k = 0; k < basis.size(); ++k)
            if (basis[k].exponents != expected[k].exponents ||
                basis[k].coefficients != expected[k].coefficients)
                return false;
        return true;
    };
    EXPECT_TRUE(same(candidates.back()));
    // Every fraction first appeared one prime earlier, and not all before.
    EXPECT_TRUE(same(candidates[candidates.size() - 2]));
    EXPECT_FALSE(same(candidates[candidates.size() - 3]));
}

// x - w where w is congruent to a small fraction modulo the first two primes:
// the lift is stable on the small one after two primes (and drops its
// residues then; it is set aside and taken back from its candidate as while
// a proof runs), the third refutes it, and the lifting goes on from the
// fractions and residues made again to w itself.
TEST(RationalLift, GoesOnFromAStableCandidateThatALaterPrimeRefutes) {
    modular::PrimeSequence sequence(1);
    const mpz_class p1 = sequence.next(), p2 = sequence.next();
    struct Case {
        mpz_class numerator, denominator;  // of w, in lowest terms
        mpz_class earlyNumerator, earlyDenominator;
    };
    const std::vector<Case> cases = {
        {2 + p1 * p2, 1, 2, 1},
        {1 + 21 * p1 * p2, 3, 1, 3},
        {-5 - 7 * p1 * p2 * p1 * p2, 11, -5, 11},
    };
    for (const Case& c : cases) {
        const auto image = [&](std::uint32_t prime) {
            mpz_class inverse, constant;
            mpz_invert(inverse.get_mpz_t(), c.denominator.get_mpz_t(), mpz_class(prime).get_mpz_t());
            constant = -c.numerator * inverse;
            mpz_fdiv_r_ui(constant.get_mpz_t(), constant.get_mpz_t(), prime);
            return f4::ModularPolynomial{{1, 0}, {1, static_cast<std::uint32_t>(constant.get_ui())}};
        };
        modular::RationalLift lift(1, f4::MonomialOrder::grevlex);
        modular::PrimeSequence primes(1);
        for (int k = 0; k < 2; ++k) {
            const std::uint32_t prime = primes.next();
            lift.add({image(prime)}, prime);
        }
        ASSERT_TRUE(lift.stable());
        // Set aside while the candidate is checked, and taken back from it.
        const auto early = lift.takeCandidate();
        EXPECT_EQ(early[0].coefficients,
                  (std::vector<mpz_class>{c.earlyDenominator, -c.earlyNumerator}));
        lift.takeBack(early);
        EXPECT_EQ(lift.integerBasis()[0].coefficients, early[0].coefficients);
        const std::uint32_t third = primes.next();
        lift.add({image(third)}, third);
        EXPECT_FALSE(lift.stable());
        while (!lift.stable()) {
            ASSERT_LT(lift.primes(), 20u);
            const std::uint32_t prime = primes.next();
            lift.add({image(prime)}, prime);
        }
        EXPECT_EQ(lift.integerBasis()[0].coefficients,
                  (std::vector<mpz_class>{c.denominator, -c.numerator}))
            << c.numerator << "/" << c.denominator;
    }
}

TEST(PrimeRunner, SkipsAPrimeThatDividesALeadingCoefficient) {
    constexpr std::uint64_t seed = 3;
    modular::PrimeSequence sequence(seed);
    const std::uint32_t first = sequence.next(), second = sequence.next(), third = sequence.next();
    const IntegerSystem input = system<GrevlexLess>(
        2, {std::to_string(first) + "*x^2 - y^2", "x*y - 2*y^2"});
    EXPECT_FALSE(modular::reduceModulo(input, first));
    for (unsigned threads : {1u, 3u}) {
        modular::PrimeRunner runner(input, [](const f4::ModularSystem& image) {
            return image.polynomials;  // any basis will do here
        }, threads, seed);
        EXPECT_EQ(runner.next().prime, second);
        EXPECT_EQ(runner.next().prime, third);
        EXPECT_EQ(runner.skipped(), 1u);
        // A fresh prime is none handed out or under way.
        const std::uint32_t fresh = runner.fresh().prime;
        EXPECT_NE(fresh, first);
        EXPECT_NE(fresh, second);
        EXPECT_NE(fresh, third);
    }
}

// The workers start only what the consumer's demand calls for: after the
// first prime, two in flight, doubling each time a whole window was taken;
// none beyond the window while the consumer takes no more. Whatever the
// threads, the same primes in the same order.
TEST(PrimeRunner, RampsUpThePrimesInFlightWithTheDemand) {
    const IntegerSystem input = system<GrevlexLess>(2, {"x^2 - y^2", "x*y - 2*y^2"});
    std::vector<std::uint32_t> alone;
    for (unsigned threads : {1u, 8u}) {
        std::mutex lock;
        unsigned running = 0, mostRunning = 0, calls = 0;
        std::vector<std::uint32_t> handed;
        {
            modular::PrimeRunner runner(input, [&](const f4::ModularSystem& image) {
                {
                    const std::lock_guard<std::mutex> guard(lock);
                    ++calls;
                    mostRunning = std::max(mostRunning, ++running);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                const std::lock_guard<std::mutex> guard(lock);
                --running;
                return image.polynomials;
            }, threads, 5);
            for (int k = 0; k < 3; ++k)
                handed.push_back(runner.next().prime);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            const std::lock_guard<std::mutex> guard(lock);
            // Three taken, a window of two: at most two more started.
            EXPECT_LE(mostRunning, 2u);
            EXPECT_LE(calls, 5u);
        }
        EXPECT_LE(calls, 5u);  // none started while the runner ended
        {
            // Demand that lasts opens the window to all the threads.
            modular::PrimeRunner runner(input, [](const f4::ModularSystem& image) {
                return image.polynomials;
            }, threads, 5);
            handed.clear();
            for (int k = 0; k < 40; ++k)
                handed.push_back(runner.next().prime);
        }
        if (threads == 1)
            alone = handed;
        else
            EXPECT_EQ(handed, alone);
    }
}

// Stopping the runner cancels the primes under way rather than waiting for
// them: each computation after the first two primes runs until cancelled
// (or gives up after half a minute, which the test counts as a failure).
TEST(PrimeRunner, StopCancelsThePrimesUnderWay) {
    const IntegerSystem input = system<GrevlexLess>(2, {"x^2 - y^2", "x*y - 2*y^2"});
    modular::PrimeSequence sequence(5);
    const std::uint32_t first = sequence.next(), second = sequence.next();
    std::mutex lock;
    unsigned started = 0, cancelled = 0, finished = 0;
    modular::PrimeRunner runner(input, [&](const f4::ModularSystem& image) {
        if (image.prime == first || image.prime == second)
            return image.polynomials;
        {
            const std::lock_guard<std::mutex> guard(lock);
            ++started;
        }
        try {
            for (int k = 0; k < 30000; ++k) {
                checkCancelled();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        } catch (const Cancelled&) {
            const std::lock_guard<std::mutex> guard(lock);
            ++cancelled;
            throw;
        }
        const std::lock_guard<std::mutex> guard(lock);
        ++finished;
        return image.polynomials;
    }, 4, 5);
    EXPECT_EQ(runner.next().prime, first);
    EXPECT_EQ(runner.next().prime, second);
    while (true) {  // the third prime is under way
        {
            const std::lock_guard<std::mutex> guard(lock);
            if (started > 0)
                break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    runner.stop();
    EXPECT_EQ(finished, 0u);
    EXPECT_EQ(cancelled, started);
}

// A pause while primes are under way (and some done) takes them back: the
// primes handed out afterwards are the sequence that one thread gives,
// through several pauses.
TEST(PrimeRunner, APauseTakesBackThePrimesUnderWayInTheirOrder) {
    const IntegerSystem input = system<GrevlexLess>(2, {"x^2 - y^2", "x*y - 2*y^2"});
    std::vector<std::uint32_t> alone;
    for (unsigned threads : {1u, 8u}) {
        modular::PrimeRunner runner(input, [](const f4::ModularSystem& image) {
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
            return image.polynomials;
        }, threads, 9);
        std::vector<std::uint32_t> handed;
        for (int round = 0; round < 4; ++round) {
            for (int k = 0; k < 5; ++k)
                handed.push_back(runner.next().prime);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            runner.pause();
        }
        if (threads == 1)
            alone = handed;
        else
            EXPECT_EQ(handed, alone);
    }
}

// The stand-in for F4, with a wrong basis (other leading monomials) for the
// primes at the given positions of the sequence.
modular::PrimeBasis unluckyAt(std::vector<std::size_t> positions) {
    auto inner = standIn();
    return [inner, positions](const f4::ModularSystem& image) {
        modular::PrimeSequence primes(modular::ModularRun().seed);
        for (std::size_t position = 0;; ++position) {
            const std::uint32_t prime = primes.next();
            if (prime == image.prime) {
                auto basis = inner(image);
                if (std::find(positions.begin(), positions.end(), position) != positions.end())
                    basis.pop_back();  // drop the element with the greatest leading monomial
                return basis;
            }
        }
    };
}

TEST(LeadingMonomialVote, UnluckyPrimesAreOutvotedAndNeverMixed) {
    const IntegerSystem input = system<GrevlexLess>(
        3, {"x^2 + 2*y*z - 3*z^2", "x*y - 5*y^2 + 7*x*z", "y*z^2 - 11*x^3 + x^2*z"});
    const auto expected = referenceBasisOf(input);
    for (const auto& positions : std::vector<std::vector<std::size_t>>{{0}, {1}, {0, 2}}) {
        Statistics statistics;
        modular::ModularRun run;
        run.statistics = &statistics;
        const auto basis = modular::modularBasis(input, unluckyAt(positions), run);
        ASSERT_TRUE(basis);
        EXPECT_EQ(show(*basis, 3), show(expected, 3)) << "unlucky at " << positions[0];
        bool counted = false;
        for (const auto& [name, value] : statistics.entries())
            if (name == "primes discarded as unlucky") {
                counted = true;
                EXPECT_EQ(std::get<std::int64_t>(value),
                          static_cast<std::int64_t>(positions.size()));
            }
        EXPECT_TRUE(counted);
    }
}

// A homogeneous system: the basis with the larger leading ideal leads at
// once, however many primes agree on a smaller one; otherwise the count rules.
TEST(LeadingMonomialVote, TheLargerLeadingIdealLeadsForAHomogeneousSystem) {
    const IntegerSystem input = system<GrevlexLess>(
        3, {"x^2 + 2*y*z - 3*z^2", "x*y - 5*y^2 + 7*x*z", "y^3 - x*z^2 + 2*z^3"});
    ASSERT_TRUE(modular::isHomogeneous(input));
    modular::PrimeSequence primes(5);
    std::vector<std::uint32_t> sequence;
    for (int k = 0; k < 4; ++k)
        sequence.push_back(primes.next());
    const auto lucky = [&](std::uint32_t prime) {
        return standIn()(*modular::reduceModulo(input, prime));
    };
    for (const bool homogeneous : {true, false}) {
        modular::LeadingMonomialVote vote(3, f4::MonomialOrder::grevlex, homogeneous);
        for (int k = 0; k < 3; ++k) {
            auto smaller = lucky(sequence[k]);
            smaller.pop_back();  // the greatest leading monomial missing
            vote.add(smaller, sequence[k]);
        }
        const auto right = lucky(sequence[3]);
        vote.add(right, sequence[3]);
        EXPECT_EQ(vote.leadingMonomials() == f4::leadingExponents(right, 3), homogeneous);
        EXPECT_EQ(vote.leader().primes(), homogeneous ? 1u : 3u);
    }
}

// The check prime of --probabilistic: a candidate agrees with a monic image
// exactly when it is that image up to its leading coefficient.
TEST(AgreesModulo, ComparesTermByTermUpToTheLeadingCoefficient) {
    constexpr std::uint32_t prime = 1000003;
    const auto basis = [](const std::vector<std::string>& texts) {
        return system<GrevlexLess>(2, texts).polynomials;
    };
    const auto image = imageModulo(basis({"x*y - 2*y^2", "3*x^2 + 5*y^2"}), prime);
    struct Case {
        const char* name;
        std::vector<std::string> candidate;
        bool agrees;
    };
    const Case cases[] = {
        {"the same basis", {"x*y - 2*y^2", "3*x^2 + 5*y^2"}, true},
        {"a coefficient off by the prime", {"x*y - 1000005*y^2", "3*x^2 + 5*y^2"}, true},
        {"a coefficient off", {"x*y - 3*y^2", "3*x^2 + 5*y^2"}, false},
        {"a term missing", {"x*y", "3*x^2 + 5*y^2"}, false},
        {"a term more", {"x*y - 2*y^2 + x^2", "3*x^2 + 5*y^2"}, false},
        {"an element missing", {"x*y - 2*y^2"}, false},
        {"the prime divides a leading coefficient", {"1000003*x*y - 2*y^2", "3*x^2 + 5*y^2"},
         false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(modular::agreesModulo(basis(c.candidate), image, prime, 2), c.agrees) << c.name;
}

// Polynomials equal up to a constant factor, of either sign, count once; the
// first of them stays, primitive, and the others keep their order.
TEST(RemoveScaledCopies, KeepsTheFirstOfEachClassPrimitive) {
    IntegerSystem input = system<GrevlexLess>(
        2, {"6*x^2 - 4*y", "x*y + 1", "-3*x^2 + 2*y", "2*x*y + 2", "x^2 - y", "9*x^2 - 6*y"});
    modular::removeScaledCopies(input);
    EXPECT_EQ(show(input.polynomials, 2), show(system<GrevlexLess>(2, {"3*x^2 - 2*y", "x*y + 1",
                                                                    "x^2 - y"})
                                                     .polynomials,
                                                 2));
}

}  // namespace
}  // namespace groebner::modular_test
