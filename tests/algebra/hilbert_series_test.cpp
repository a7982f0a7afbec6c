// The Hilbert series of monomial ideals: known series and invariants, and on
// random ideals the series against a count of the standard monomials degree
// by degree, the Hilbert polynomial against the same count in high degrees.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "algebra/hilbert_series.h"

namespace groebner {
namespace {

std::vector<mpz_class> Z(std::initializer_list<long> values) {
    std::vector<mpz_class> result;
    for (const long value : values)
        result.emplace_back(value);
    return result;
}

TEST(HilbertSeries, KnownIdeals) {
    struct Case {
        const char* what;
        unsigned variables;
        std::vector<std::uint32_t> generators;
        int dimension;
        std::vector<mpz_class> numerator;
        long degree;
        std::vector<mpq_class> polynomial;
    };
    const std::vector<Case> cases = {
        // The leading ideal of the twisted cubic under grevlex.
        {"<x^2, xy, y^2>", 3, {2, 0, 0, 1, 1, 0, 0, 2, 0}, 1, Z({1, 2}), 3, {mpq_class(3)}},
        {"unit ideal", 2, {0, 0}, -1, {}, 0, {}},
        {"unit ideal among others", 2, {1, 0, 0, 0}, -1, {}, 0, {}},
        {"zero ideal", 3, {}, 3, Z({1}), 1,
         {mpq_class(1), mpq_class(3, 2), mpq_class(1, 2)}},
        {"no variables", 0, {}, 0, Z({1}), 1, {}},
        {"<x^2, y^3>", 2, {2, 0, 0, 3}, 0, Z({1, 2, 2, 1}), 6, {}},
        // A non-minimal generating set: x*y^2 is a multiple of x*y.
        {"<xy, xy^2> in 2 variables", 2, {1, 1, 1, 2}, 1, Z({1, 1}), 2,
         {mpq_class(2)}},
        // A cubic surface: 3s monomials of degree s.
        {"<x^3> in 3 variables", 3, {3, 0, 0}, 2, Z({1, 1, 1}), 3,
         {mpq_class(0), mpq_class(3)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HilbertInvariants invariants = hilbertInvariants(c.generators, c.variables);
        EXPECT_EQ(invariants.dimension, c.dimension);
        EXPECT_EQ(invariants.numerator, c.numerator);
        EXPECT_EQ(invariants.degree, c.degree);
        EXPECT_EQ(invariants.polynomial, c.polynomial);
    }
}

// Above degree 32 the Hilbert polynomial is given as the sum of
// c_j C(s + d - 1 - j, d - 1 - j); in high degrees s it must count what the
// series does, the sum of p_k C(s - k + d - 1, d - 1).
TEST(HilbertSeries, TheBinomialFormCountsAsTheSeries) {
    const auto binomial = [](long top, long k) {
        mpz_class value;
        mpz_bin_uiui(value.get_mpz_t(), static_cast<unsigned long>(top),
                     static_cast<unsigned long>(k));
        return value;
    };
    // x0^3 and x0^50 in 40 variables: the numerators 1 + t + t^2, with fewer
    // terms than the dimension, and 1 + ... + t^49, with more.
    for (const std::uint32_t power : {3u, 50u}) {
        SCOPED_TRACE(power);
        std::vector<std::uint32_t> generator(40, 0);
        generator[0] = power;
        const HilbertInvariants invariants = hilbertInvariants(generator, 40);
        ASSERT_EQ(invariants.dimension, 39);
        EXPECT_FALSE(invariants.expanded);
        EXPECT_TRUE(invariants.polynomial.empty());
        EXPECT_EQ(invariants.binomialCoefficients.size(), std::min<std::size_t>(power, 39));
        const long d = invariants.dimension;
        const long top = static_cast<long>(invariants.numerator.size()) - 1;
        for (long s = top; s < top + 4; ++s) {
            mpz_class fromSeries = 0, fromForm = 0;
            for (long k = 0; k <= top; ++k)
                fromSeries += invariants.numerator[k] * binomial(s - k + d - 1, d - 1);
            for (std::size_t j = 0; j < invariants.binomialCoefficients.size(); ++j) {
                const long k = d - 1 - static_cast<long>(j);
                fromForm += invariants.binomialCoefficients[j] * binomial(s + k, k);
            }
            EXPECT_EQ(fromForm, fromSeries) << s;
        }
    }
    std::vector<std::uint32_t> cube(40, 0);
    cube[0] = 3;
    EXPECT_EQ(hilbertInvariants(cube, 40).binomialCoefficients, Z({3, -3, 1}));
}

// The series is dense in t: beyond the limit on its degree it is refused
// before any polynomial is built.
TEST(HilbertSeries, ADegreeBeyondTheLimitIsRefused) {
    const auto e = static_cast<std::uint32_t>(maxNumeratorDegree);
    EXPECT_THROW(hilbertInvariants({e, 0, 0, 1}, 2), std::overflow_error);
    EXPECT_EQ(hilbertInvariants({e, 0, e, 1}, 2).degree, e);  // minimal: x^e alone
}

// The number of monomials of each degree up to `top` that no generator divides.
std::vector<long> standardMonomialCounts(const std::vector<std::uint32_t>& generators,
                                         unsigned n, unsigned top) {
    std::vector<long> counts(top + 1, 0);
    std::vector<std::uint32_t> m(n, 0);
    for (;;) {
        unsigned degree = 0;
        for (const auto e : m)
            degree += e;
        if (degree <= top) {
            bool divisible = false;
            for (std::size_t g = 0; g < generators.size() && !divisible; g += n) {
                divisible = true;
                for (unsigned v = 0; v < n; ++v)
                    divisible = divisible && generators[g + v] <= m[v];
            }
            if (!divisible)
                ++counts[degree];
        }
        unsigned v = 0;  // the next exponent vector with entries up to top
        while (v < n && m[v] == top)
            m[v++] = 0;
        if (v == n)
            return counts;
        ++m[v];
    }
}

TEST(HilbertSeries, RandomIdealsAgainstCounts) {
    std::mt19937 random(16);
    constexpr unsigned top = 14;
    for (int round = 0; round < 60; ++round) {
        const unsigned n = 1 + random() % 4;
        const unsigned count = 1 + random() % 6;
        std::vector<std::uint32_t> generators;
        for (unsigned g = 0; g < count * n; ++g)
            generators.push_back(random() % 4);
        SCOPED_TRACE("round " + std::to_string(round));
        const std::vector<long> counts = standardMonomialCounts(generators, n, top);

        // The unreduced numerator times 1/(1 - t)^n, by n prefix sums.
        std::vector<mpz_class> series(top + 1, 0);
        const std::vector<mpz_class> numerator = hilbertNumerator(generators, n);
        for (std::size_t k = 0; k < numerator.size() && k <= top; ++k)
            series[k] = numerator[k];
        for (unsigned pass = 0; pass < n; ++pass)
            for (unsigned d = 1; d <= top; ++d)
                series[d] += series[d - 1];
        for (unsigned d = 0; d <= top; ++d)
            EXPECT_EQ(series[d], counts[d]) << "degree " << d;

        // The reduced fraction and the Hilbert polynomial in high degrees.
        const HilbertInvariants invariants = hilbertInvariants(generators, n);
        const bool unit = counts[0] == 0;
        EXPECT_EQ(invariants.dimension < 0, unit);
        for (unsigned d = top - 2; d <= top && !unit; ++d) {
            mpq_class value = 0, power = 1;
            for (const mpq_class& c : invariants.polynomial) {
                value += c * power;
                power *= d;
            }
            EXPECT_EQ(value, counts[d]) << "degree " << d;
        }
        if (invariants.dimension == 0) {
            long total = 0;
            for (const long c : counts)
                total += c;
            EXPECT_EQ(invariants.degree, total);
        }
        if (invariants.dimension == 1) {
            EXPECT_EQ(invariants.degree, counts[top]);
        }
    }
}

}  // namespace
}  // namespace groebner
