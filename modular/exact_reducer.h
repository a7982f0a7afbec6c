#pragma once
// ExactReducer: division with remainder over Z by a basis, fraction-free and
// without quotients, in one FLINT ring, for the proofs, the interreduction
// and the normal forms of the library; one worker's scratch space. Also the
// check that a basis is reduced.

#include <cstdint>
#include <optional>
#include <vector>

#include <flint/fmpz.h>
#include <flint/fmpz_mpoly.h>

#include "modular/flint_ring.h"
#include "modular/integer_polynomial.h"

namespace groebner::modular {

// No term of an element is divisible by the leading monomial of another, nor
// a tail term by its own. The elements are checked on up to `threads` threads.
bool isReduced(const std::vector<IntegerPolynomial>& basis, unsigned variables,
               unsigned threads = 1);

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
    //
    // By top reductions alone, fraction-free and without quotients: while the
    // polynomial r is not 0, an element g whose leading monomial divides
    // LM(r) = m·LM(g) replaces r by (c_g/h)·r − (c_r/h)·m·g, with c the
    // leading coefficients and h their gcd. Each step keeps r a
    // nonzero multiple of the polynomial minus a combination of elements whose
    // leading monomials are at most the polynomial's; so reaching 0 gives the
    // polynomial a standard representation, and a leading monomial that no
    // element's divides shows the division cannot end at 0.
    bool reducesToZero(const fmpz_mpoly_t polynomial, std::uint64_t degree);

    // Division by every element, in any of the ring's orders: scale() times
    // the polynomial is a combination of the elements plus the remainder,
    // no term of which any leading monomial divides. Both stay valid until
    // the next division. For a Gröbner basis, remainder/scale is the normal
    // form over Q. The same reductions, a term that no leading monomial
    // divides moving to the remainder (multiplied, as r, by every later
    // multiplier, whose product is the scale).
    const fmpz_mpoly_struct* remainder(const fmpz_mpoly_t polynomial);
    const fmpz* scale() const { return scale_; }

private:
    // Reduces by the elements of at most the given degree: to the remainder
    // when `full`, else only until the leading term is irreducible. Whether
    // the remainder is 0.
    bool reduce(const fmpz_mpoly_t polynomial, std::uint64_t degree, bool full);
    // reduce by top reductions with `divisors_`, all in `bits` bits; nothing
    // when an exponent outgrows them.
    std::optional<bool> topReduce(const fmpz_mpoly_t polynomial, flint_bitcnt_t bits, bool full);
    // The basis with every element's exponents packed in `bits` bits; false
    // when FLINT packs an element otherwise.
    bool packBasis(flint_bitcnt_t bits);

    // The terms of a polynomial being reduced, one slot per monomial, found
    // by a hash table of packed monomials (`words` each); its storage is kept
    // from one reduction to the next.
    struct TermTable {
        slong words = 0;
        std::size_t slots = 0;
        std::vector<ulong> exponents;          // slot by slot
        std::vector<fmpz> coefficients;        // slot by slot
        std::vector<std::uint64_t> buckets;    // epoch << 32 | slot
        std::uint32_t epoch = 0;               // of the reduction under way
        std::vector<std::uint32_t> heap;       // the slots not yet the leading term
        std::vector<char> pending;             // slot by slot: in the heap
        void start(slong monomialWords);
        // The slot of a monomial, made (coefficient unset) when it has none.
        std::uint32_t find(const ulong* monomial, bool& created);
        ~TermTable();

    private:
        std::size_t hash(const ulong* monomial) const;
        void grow();
    };

    const FlintRing& ring_;
    const std::vector<FlintPolynomial>& basis_;
    const std::vector<std::uint64_t>& degrees_;
    std::vector<fmpz_mpoly_struct*> divisors_;
    std::vector<FlintPolynomial> quotients_;
    std::vector<fmpz_mpoly_struct*> quotientPointers_;
    FlintPolynomial remainder_;
    fmpz_t scale_;
    flint_bitcnt_t packedBits_ = 0;
    std::vector<const fmpz_mpoly_struct*> packed_;  // the basis in packedBits_ bits
    std::vector<FlintPolynomial> repacked_;         // the elements that needed a copy
    TermTable terms_;
};

}  // namespace groebner::modular
