#pragma once
// Exact reductions over Z by a fixed list of divisors in one FLINT ring, for
// the proofs: whether a polynomial or an S-polynomial of two divisors reduces
// to 0. One reducer holds one worker's scratch space.

#include <flint/fmpz_mpoly.h>

#include <cstdint>
#include <vector>

#include "modular/flint_ring.h"
#include "modular/integer_polynomial.h"

namespace groebner::modular {

// No term of an element is divisible by the leading monomial of another, nor
// a later term by its own leading monomial.
bool isReduced(const std::vector<IntegerPolynomial>& basis, unsigned variables);

class Reducer {
public:
    Reducer(const FlintRing& ring, const std::vector<FlintPolynomial>& basis);
    ~Reducer();
    Reducer(const Reducer&) = delete;
    Reducer& operator=(const Reducer&) = delete;

    bool reducesToZero(const fmpz_mpoly_t polynomial);

    // S(f, g) = LC(g)·(l/LM(f))·f − LC(f)·(l/LM(g))·g with l = lcm(LM(f), LM(g)).
    bool sPolynomialReducesToZero(std::size_t i, std::size_t j);

private:
    void scaledShift(fmpz_mpoly_t result, const fmpz_mpoly_t polynomial, const fmpz_t factor,
                     const ulong* shift);

    const FlintRing& ring_;
    const std::vector<FlintPolynomial>& basis_;
    std::vector<fmpz_mpoly_struct*> divisors_;
    std::vector<FlintPolynomial> quotients_;
    std::vector<fmpz_mpoly_struct*> quotientPointers_;
    FlintPolynomial remainder_, left_, right_, term_;
    fmpz_t scale_;
};

}  // namespace groebner::modular
