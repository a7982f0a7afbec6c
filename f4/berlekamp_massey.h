#pragma once
// The owner of FLINT's Berlekamp–Massey state over Z/p, so that an exception
// (memory running out) frees it: the minimal recurrence of a sequence of
// residues, from which a Krylov sequence gives a minimal polynomial.

#include <flint/nmod_poly.h>

#include <cstdint>

namespace groebner::f4 {

struct BerlekampMassey {
    explicit BerlekampMassey(std::uint32_t prime) { nmod_berlekamp_massey_init(state, prime); }
    ~BerlekampMassey() { nmod_berlekamp_massey_clear(state); }
    BerlekampMassey(const BerlekampMassey&) = delete;
    BerlekampMassey& operator=(const BerlekampMassey&) = delete;
    nmod_berlekamp_massey_t state;
};

}  // namespace groebner::f4
