#pragma once
// The Hilbert series of S/M for a monomial ideal M of S = K[x_1..x_n], and
// the invariants it gives: dimension, degree and Hilbert polynomial. For an
// ideal I these are the invariants of S/I when M is the leading ideal of I
// under a degree order (Macaulay: S/I and S/LT(I) have the same Hilbert
// function).

#include <gmpxx.h>

#include <cstdint>
#include <vector>

namespace groebner {

struct HilbertInvariants {
    // The Krull dimension of S/M, the order of the pole of the series at
    // t = 1; -1 for the unit ideal, n for the zero ideal.
    int dimension = 0;
    // P(t), ascending, of the series written as the reduced fraction
    // P(t)/(1 - t)^dimension; empty (the series 0) for the unit ideal.
    std::vector<mpz_class> numerator;
    // P(1): the degree (multiplicity); for dimension 0 the number of
    // standard monomials. 0 for the unit ideal.
    mpz_class degree;
    // The Hilbert polynomial in s, ascending: the dimension of the degree-s
    // part for all large s. Empty (the polynomial 0) in dimension 0 and -1,
    // and when its degree is above maxExpandedHilbertDegree: its text grows
    // with the square of the degree (degree 5000: 112 MB).
    std::vector<mpq_class> polynomial;
    bool expanded = true;
    // The same polynomial as sum over j of c_j binomial(s + d - 1 - j,
    // d - 1 - j), d the dimension, j from 0 to min(deg P, d - 1): the c_j
    // ascending, the Taylor coefficients of P at t = 1 (P(t) = sum of
    // c_j (1 - t)^j). Only when the polynomial is not expanded.
    std::vector<mpz_class> binomialCoefficients;
};

// The largest degree of a Hilbert polynomial computed in the powers of s.
inline constexpr int maxExpandedHilbertDegree = 32;

// `generators`: the exponent vectors of monomials generating M, one after
// the other, `variables` entries each; any generating set, minimal or not.
// Both functions throw std::overflow_error when the lcm of the minimal
// generators has a degree above maxNumeratorDegree.
HilbertInvariants hilbertInvariants(const std::vector<std::uint32_t>& generators,
                                    unsigned variables);

// The largest degree of the lcm of the generators, which bounds the
// numerator's: its polynomials are dense in t.
inline constexpr std::uint64_t maxNumeratorDegree = 1u << 20;

// The numerator N(t), ascending, of the unreduced series N(t)/(1 - t)^n,
// by Bigatti's pivot recursion: N(M) = N(M + <p>) + t^deg(p) N(M : p) for a
// pivot p = x^e, with the products of (1 - t^deg(m)) for coprime generators
// as the base case.
std::vector<mpz_class> hilbertNumerator(const std::vector<std::uint32_t>& generators,
                                        unsigned variables);

}  // namespace groebner
