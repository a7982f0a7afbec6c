#pragma once
// The radical of a zero-dimensional ideal I over Q that is not radical, for a
// univariate representation of its distinct solutions: modulo each prime,
// from the image of I's reduced grevlex basis, the quotient A = k[x]/I, the
// minimal polynomial e_v of each variable (a Krylov sequence,
// Berlekamp–Massey), the nilpotent elements s_v(x_v) for the squarefree
// parts s_v of those that have multiple roots, the ideal N of A they
// generate (the nilradical, by Seidenberg's lemma), and the reduced grevlex
// basis of I + N. That basis is lifted to Q, and what the count of the
// solutions needs of it is proven; no basis in another order is built.
// (The trace form Tr(f g) would give the radical's representation from A
// directly, but its rank modulo a prime only bounds the distinct solutions
// from below; a proof needs a bound from above, which the radical's
// staircase gives, and the trace needs D^2 products in A besides.)

#include <cstddef>
#include <optional>
#include <vector>

#include "modular/integer_polynomial.h"
#include "modular/modular_engine.h"

namespace groebner::modular {

struct Radical {
    // H: probably the reduced grevlex basis of the radical, ascending by
    // leading monomial, primitive; every element vanishes at every solution.
    std::vector<IntegerPolynomial> basis;
    // The standard monomials of H's leading monomials: at least the number of
    // distinct solutions of I.
    std::size_t bound = 0;
};

// For the ideal whose reduced grevlex basis (primitive, proven unless
// run.probabilistic) has a quotient of dimension D. Nothing when every
// variable's minimal polynomial is squarefree modulo the first prime (the
// ideal is radical there), when the later primes outvote the first one's
// leading monomials (it was unlucky), or when the lift is refused again and
// again; the caller may then start again from a later first prime
// (run.primesPassedOver).
//
// Why the bound is sound: let H' be the elements of H whose leading monomial
// no leading monomial of I's basis G divides. Every h in H' has a power h^m
// that reduces to 0 by G (checked exactly over Q; with run.probabilistic a
// further prime checks H instead), so h vanishes at every solution of I, as
// G does: the solutions of I are among those of <H' + G>. That ideal has at
// most dim Q[x]/<H' + G> distinct solutions, and that dimension is at most
// the number of monomials that no leading monomial of H' or G divides, since
// those lie among the leading monomials of the ideal whether or not H' + G
// is a Gröbner basis; every leading monomial of H is one of them or a
// multiple of one, so the count of H's standard monomials is at least that. A representation
// whose proof (univariate_representation.h) finds that many distinct
// solutions of I so leaves none out; nothing else of H needs to be proven.
std::optional<Radical> radicalOf(const IntegerSystem& grevlexBasis, std::size_t dimension,
                                 const ModularRun& run);

}  // namespace groebner::modular
