#include "algebra/hilbert_series.h"

#include "algebra/cancellation.h"

#include <flint/fmpq_poly.h>
#include <flint/fmpz_poly.h>

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <string>

namespace groebner {

namespace {

// An owning fmpz_poly.
class IntegerSeries {
public:
    IntegerSeries() { fmpz_poly_init(value_); }
    ~IntegerSeries() { fmpz_poly_clear(value_); }
    IntegerSeries(const IntegerSeries&) = delete;
    IntegerSeries& operator=(const IntegerSeries&) = delete;
    fmpz_poly_struct* get() { return value_; }

private:
    fmpz_poly_t value_;
};

// Generators of a monomial ideal, `n` exponents each, one after the other.
using Generators = std::vector<std::uint32_t>;

bool divides(const std::uint32_t* d, const std::uint32_t* m, unsigned n) {
    for (unsigned v = 0; v < n; ++v)
        if (d[v] > m[v])
            return false;
    return true;
}

std::uint64_t degreeOf(const std::uint32_t* m, unsigned n) {
    return std::accumulate(m, m + n, std::uint64_t{0});
}

// The minimal generators: those that no other divides, each once. A
// divisor has at most the degree of what it divides, so after a sort by
// degree only the generators kept so far need to be tried.
Generators minimalGenerators(const Generators& generators, unsigned n) {
    const std::size_t count = n == 0 ? 0 : generators.size() / n;
    std::vector<std::size_t> byDegree(count);
    std::iota(byDegree.begin(), byDegree.end(), 0);
    std::vector<std::uint64_t> degrees(count);
    for (std::size_t g = 0; g < count; ++g)
        degrees[g] = degreeOf(&generators[g * n], n);
    std::stable_sort(byDegree.begin(), byDegree.end(),
                     [&](std::size_t a, std::size_t b) { return degrees[a] < degrees[b]; });
    Generators kept;
    for (const std::size_t g : byDegree) {
        checkCancelled();  // a pass over the generators kept
        const std::uint32_t* m = &generators[g * n];
        bool divisible = false;
        for (std::size_t k = 0; k < kept.size() && !divisible; k += n)
            divisible = divides(&kept[k], m, n);
        if (!divisible)
            kept.insert(kept.end(), m, m + n);
    }
    return kept;
}

// result = result * (1 - t^degree).
void multiplyByOneMinusPower(fmpz_poly_t result, std::uint64_t degree) {
    if (degree == 0) {  // the monomial 1
        fmpz_poly_zero(result);
        return;
    }
    IntegerSeries factor;
    fmpz_poly_set_coeff_si(factor.get(), 0, 1);
    fmpz_poly_set_coeff_si(factor.get(), static_cast<slong>(degree), -1);
    fmpz_poly_mul(result, result, factor.get());
}

// The numerator of the series of S/M, M given by its minimal generators.
void numerator(fmpz_poly_t result, const Generators& minimal, unsigned n) {
    checkCancelled();  // each step of the recursion multiplies dense series
    const std::size_t count = minimal.size() / n;
    fmpz_poly_one(result);
    if (count == 0)
        return;
    // The generators that share no variable with any other each give a
    // factor (1 - t^deg): S/(A + B) = S/A ⊗ S/B over disjoint variables.
    std::vector<unsigned> holders(n, 0);  // generators that hold each variable
    for (std::size_t g = 0; g < count; ++g)
        for (unsigned v = 0; v < n; ++v)
            holders[v] += minimal[g * n + v] != 0 ? 1 : 0;
    Generators shared;
    for (std::size_t g = 0; g < count; ++g) {
        const std::uint32_t* m = &minimal[g * n];
        bool alone = true;
        for (unsigned v = 0; v < n && alone; ++v)
            alone = m[v] == 0 || holders[v] == 1;
        if (alone)
            multiplyByOneMinusPower(result, degreeOf(m, n));
        else
            shared.insert(shared.end(), m, m + n);
    }
    if (shared.empty())
        return;
    // The pivot: the variable x that the most generators hold, to the median
    // e of its exponents in the generators that hold other variables too,
    // below the exponent of a pure power of x if there is one. Then
    // M + <x^e> loses a generator that is no pure power, and M : x^e has a
    // smaller total degree: both branches are smaller problems. (At least
    // two generators hold x, and of the minimal ones at most one is a power
    // of x.)
    const std::size_t sharedCount = shared.size() / n;
    std::fill(holders.begin(), holders.end(), 0);
    for (std::size_t g = 0; g < sharedCount; ++g)
        for (unsigned v = 0; v < n; ++v)
            holders[v] += shared[g * n + v] != 0 ? 1 : 0;
    const auto x = static_cast<unsigned>(
        std::max_element(holders.begin(), holders.end()) - holders.begin());
    std::vector<std::uint32_t> exponents;
    std::uint32_t purePower = 0;
    for (std::size_t g = 0; g < sharedCount; ++g) {
        const std::uint32_t exponent = shared[g * n + x];
        if (exponent == 0)
            continue;
        if (degreeOf(&shared[g * n], n) == exponent)
            purePower = exponent;
        else
            exponents.push_back(exponent);
    }
    std::nth_element(exponents.begin(), exponents.begin() + exponents.size() / 2,
                     exponents.end());
    std::uint32_t e = exponents[exponents.size() / 2];
    if (purePower != 0)
        e = std::min(e, purePower - 1);

    Generators sum = shared;
    sum.resize(sum.size() + n, 0);
    sum[sum.size() - n + x] = e;
    IntegerSeries withPivot;
    numerator(withPivot.get(), minimalGenerators(sum, n), n);

    Generators quotient = shared;
    for (std::size_t g = 0; g < sharedCount; ++g) {
        std::uint32_t& exponent = quotient[g * n + x];
        exponent = exponent > e ? exponent - e : 0;
    }
    IntegerSeries colon;
    numerator(colon.get(), minimalGenerators(quotient, n), n);
    fmpz_poly_shift_left(colon.get(), colon.get(), e);

    fmpz_poly_add(withPivot.get(), withPivot.get(), colon.get());
    fmpz_poly_mul(result, result, withPivot.get());
}

std::vector<mpz_class> coefficientsOf(const fmpz_poly_t polynomial) {
    std::vector<mpz_class> coefficients(static_cast<std::size_t>(fmpz_poly_length(polynomial)));
    for (std::size_t k = 0; k < coefficients.size(); ++k)
        fmpz_poly_get_coeff_mpz(coefficients[k].get_mpz_t(), polynomial, static_cast<slong>(k));
    return coefficients;
}

// An owning fmpq_poly.
class RationalSeries {
public:
    RationalSeries() { fmpq_poly_init(value_); }
    ~RationalSeries() { fmpq_poly_clear(value_); }
    RationalSeries(const RationalSeries&) = delete;
    RationalSeries& operator=(const RationalSeries&) = delete;
    fmpq_poly_struct* get() { return value_; }

private:
    fmpq_poly_t value_;
};

// An owning fmpz.
class Integer {
public:
    Integer() { fmpz_init(value_); }
    ~Integer() { fmpz_clear(value_); }
    Integer(const Integer&) = delete;
    Integer& operator=(const Integer&) = delete;
    fmpz* get() { return value_; }

private:
    fmpz_t value_;
};

// The Hilbert polynomial of P(t)/(1 - t)^d, d >= 1: the coefficient of t^s
// is the sum of p_k C(s - k + d - 1, d - 1), a polynomial in s once s is at
// least deg P.
std::vector<mpq_class> hilbertPolynomial(const fmpz_poly_t reduced, int d) {
    RationalSeries sum, term, factor;
    Integer coefficient;
    for (slong k = 0; k < fmpz_poly_length(reduced); ++k) {
        fmpz_poly_get_coeff_fmpz(coefficient.get(), reduced, k);
        if (fmpz_is_zero(coefficient.get()))
            continue;
        fmpq_poly_set_fmpz(term.get(), coefficient.get());
        for (int j = 1; j < d; ++j) {  // times (s - k + j)
            checkCancelled();
            fmpq_poly_zero(factor.get());
            fmpq_poly_set_coeff_si(factor.get(), 1, 1);
            fmpq_poly_set_coeff_si(factor.get(), 0, j - k);
            fmpq_poly_mul(term.get(), term.get(), factor.get());
        }
        fmpq_poly_add(sum.get(), sum.get(), term.get());
    }
    fmpz_fac_ui(coefficient.get(), static_cast<ulong>(d - 1));
    fmpq_poly_scalar_div_fmpz(sum.get(), sum.get(), coefficient.get());
    std::vector<mpq_class> result(static_cast<std::size_t>(fmpq_poly_length(sum.get())));
    for (std::size_t k = 0; k < result.size(); ++k)
        fmpq_poly_get_coeff_mpq(result[k].get_mpq_t(), sum.get(), static_cast<slong>(k));
    return result;
}

// The c_j, j < d, of P(t) = sum of c_j (1 - t)^j. When P has at most d
// terms, all of them: P(1 - u) is P(t + 1) at t = -u. Otherwise the first d
// alone, by division by 1 - t, one c_j a remainder: the others would be
// binomials of the whole length of P.
std::vector<mpz_class> taylorCoefficientsAtOne(const fmpz_poly_t reduced, int d) {
    if (fmpz_poly_length(reduced) <= d) {
        IntegerSeries shifted;
        Integer one;
        fmpz_one(one.get());
        fmpz_poly_taylor_shift(shifted.get(), reduced, one.get());
        std::vector<mpz_class> coefficients = coefficientsOf(shifted.get());
        for (std::size_t j = 1; j < coefficients.size(); j += 2)
            coefficients[j] = -coefficients[j];
        return coefficients;
    }
    IntegerSeries quotient, remainder, oneMinusT;
    fmpz_poly_set(quotient.get(), reduced);
    fmpz_poly_set_coeff_si(oneMinusT.get(), 0, 1);
    fmpz_poly_set_coeff_si(oneMinusT.get(), 1, -1);
    std::vector<mpz_class> coefficients(static_cast<std::size_t>(d));
    for (mpz_class& c : coefficients) {
        checkCancelled();
        fmpz_poly_divrem(quotient.get(), remainder.get(), quotient.get(), oneMinusT.get());
        fmpz_poly_get_coeff_mpz(c.get_mpz_t(), remainder.get(), 0);
    }
    return coefficients;
}

}  // namespace

std::vector<mpz_class> hilbertNumerator(const std::vector<std::uint32_t>& generators,
                                        unsigned variables) {
    IntegerSeries result;
    if (variables == 0) {  // S = K: M is 0 or K
        fmpz_poly_set_si(result.get(), generators.empty() ? 1 : 0);
        return coefficientsOf(result.get());
    }
    const Generators minimal = minimalGenerators(generators, variables);
    // The numerator has at most the degree of the lcm of the generators, and
    // every step of the recursion holds dense polynomials of that length.
    std::vector<std::uint32_t> lcm(variables, 0);
    for (std::size_t k = 0; k < minimal.size(); ++k)
        lcm[k % variables] = std::max(lcm[k % variables], minimal[k]);
    const std::uint64_t degree = degreeOf(lcm.data(), variables);
    if (degree > maxNumeratorDegree)
        throw std::overflow_error("the Hilbert series has a numerator of degree up to " +
                                  std::to_string(degree) + ", beyond the supported " +
                                  std::to_string(maxNumeratorDegree));
    numerator(result.get(), minimal, variables);
    return coefficientsOf(result.get());
}

HilbertInvariants hilbertInvariants(const std::vector<std::uint32_t>& generators,
                                    unsigned variables) {
    HilbertInvariants invariants;
    IntegerSeries reduced;
    const std::vector<mpz_class> coefficients = hilbertNumerator(generators, variables);
    for (std::size_t k = 0; k < coefficients.size(); ++k)
        fmpz_poly_set_coeff_mpz(reduced.get(), static_cast<slong>(k),
                                coefficients[k].get_mpz_t());
    if (fmpz_poly_is_zero(reduced.get())) {  // the unit ideal
        invariants.dimension = -1;
        return invariants;
    }
    // Divide out (1 - t) while P(1) = 0; what is left of (1 - t)^n is the pole.
    IntegerSeries oneMinusT, remainder;
    fmpz_poly_set_coeff_si(oneMinusT.get(), 0, 1);
    fmpz_poly_set_coeff_si(oneMinusT.get(), 1, -1);
    int dimension = static_cast<int>(variables);
    fmpz_t valueAtOne, one;
    fmpz_init(valueAtOne);
    fmpz_init_set_ui(one, 1);
    for (;;) {
        fmpz_poly_evaluate_fmpz(valueAtOne, reduced.get(), one);
        if (!fmpz_is_zero(valueAtOne) || dimension == 0)
            break;
        fmpz_poly_divrem(reduced.get(), remainder.get(), reduced.get(), oneMinusT.get());
        --dimension;
    }
    invariants.dimension = dimension;
    fmpz_get_mpz(invariants.degree.get_mpz_t(), valueAtOne);
    fmpz_clear(one);
    fmpz_clear(valueAtOne);
    invariants.numerator = coefficientsOf(reduced.get());
    if (dimension > 0) {
        invariants.expanded = dimension - 1 <= maxExpandedHilbertDegree;
        if (invariants.expanded)
            invariants.polynomial = hilbertPolynomial(reduced.get(), dimension);
        else
            invariants.binomialCoefficients = taylorCoefficientsAtOne(reduced.get(), dimension);
    }
    return invariants;
}

}  // namespace groebner
