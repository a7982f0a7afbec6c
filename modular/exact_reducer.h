#pragma once
// ExactReducer: division with remainder over Z by a basis of homogeneous
// leading forms, in one FLINT ring, for the proofs; one worker's scratch
// space. Also the check that a basis is reduced.

#include <cstdint>
#include <vector>

#include <flint/fmpz.h>
#include <flint/fmpz_mpoly.h>

#include "modular/flint_ring.h"
#include "modular/integer_polynomial.h"

namespace groebner::modular {

// No term of an element is divisible by the leading monomial of another, nor
// a tail term by its own.
bool isReduced(const std::vector<IntegerPolynomial>& basis, unsigned variables);

class ExactReducer {
public:
    // `degrees`: the degree of each element's leading monomial.
    ExactReducer(const FlintRing& ring, const std::vector<FlintPolynomial>& basis,
                 const std::vector<std::uint64_t>& degrees);
    ~ExactReducer();
    ExactReducer(const ExactReducer&) = delete;
    ExactReducer& operator=(const ExactReducer&) = delete;

    // Whether the polynomial, all of whose terms have at most the given degree
    // under a graded order, reduces to 0. Only elements whose leading monomial
    // has at most that degree can divide a term, and no reduction step raises
    // the degree, so the others are left out of the division.
    bool reducesToZero(const fmpz_mpoly_t polynomial, std::uint64_t degree);

    // Division by every element, in any of the ring's orders: scale() times
    // the polynomial is a combination of the elements plus the remainder,
    // no term of which any leading monomial divides. Both stay valid until
    // the next division. For a Gröbner basis, remainder/scale is the normal
    // form over Q.
    const fmpz_mpoly_struct* remainder(const fmpz_mpoly_t polynomial);
    const fmpz* scale() const { return scale_; }

private:
    void divide(const fmpz_mpoly_t polynomial);

    const FlintRing& ring_;
    const std::vector<FlintPolynomial>& basis_;
    const std::vector<std::uint64_t>& degrees_;
    std::vector<fmpz_mpoly_struct*> divisors_;
    std::vector<FlintPolynomial> quotients_;
    std::vector<fmpz_mpoly_struct*> quotientPointers_;
    FlintPolynomial remainder_;
    fmpz_t scale_;
};

}  // namespace groebner::modular
