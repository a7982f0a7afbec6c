#pragma once
// Approximations of all complex roots of a polynomial in double precision,
// by Aberth–Ehrlich iterations from starting points on circles that the
// Newton polygon of the coefficients gives: the cheap first stage of the
// certified roots, whose ball arithmetic starts from them. Exponents are kept
// apart from the mantissas, so coefficients of thousands of bits neither
// overflow nor underflow.

#include <complex>
#include <vector>

namespace groebner::solve {

// A real number m 2^e, as coefficients too large for a double are given.
struct ScaledNumber {
    double mantissa = 0;
    long exponent = 0;
};

// The roots of sum c_k z^k (k from 0 to the degree, the leading coefficient
// nonzero), as many as the degree, in no particular order. Approximations
// only: what they are worth is for the caller to certify.
std::vector<std::complex<double>> approximateRoots(const std::vector<ScaledNumber>& coefficients);

}  // namespace groebner::solve
