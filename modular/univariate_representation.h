#pragma once
// The solutions of a zero-dimensional radical ideal over Q as a rational
// univariate representation: a linear form t = sum c_v x_v that takes a
// different value at each of the D solutions, its minimal polynomial q
// (squarefree, of degree D) and numerators v_v with x_v = v_v(t) / q'(t) at
// every root of q. It is computed modulo primes from the reduced grevlex
// basis (the multiplication by t on the quotient, a Krylov sequence,
// Berlekamp–Massey), lifted to Q and proven against the input; no basis in
// another order is ever built.

#include <gmpxx.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "f4/modular_polynomial.h"
#include "f4/quotient_ring.h"
#include "modular/integer_polynomial.h"
#include "modular/modular_engine.h"

namespace groebner::modular {

struct RationalUnivariateRepresentation {
    std::vector<long> form;  // t = sum form[v] x_v
    // q, primitive with a positive leading coefficient, from degree 0 up.
    std::vector<mpz_class> eliminant;
    // x_v = numerators[v](t) / (denominators[v] q'(t)), q' the derivative of
    // `eliminant`; numerators of degree below that of q.
    std::vector<std::vector<mpz_class>> numerators;
    std::vector<mpz_class> denominators;
};

// The quotient ring modulo the image's prime from the image of a reduced
// basis whose quotient has dimension D over Q; nothing when the image has
// another number of standard monomials (an unlucky prime).
std::optional<f4::Quotient> quotientOf(const f4::ModularSystem& image, std::size_t dimension);

// The k-th linear form tried: the last variable alone for k = 0; for k = 4
// the powers of two 2^(n-1), ..., 2, 1, whose sums over distinct sets of
// variables differ, so that it separates the points of an orbit of a
// symmetric system whose coordinates repeat (small random coefficients
// seldom do: noon-6's (a, a, a, b, b, b) and its permutations take the
// form's values a·S + b·(sum − S) for S the sums over three coefficients);
// otherwise nonzero pseudo-random coefficients from a fixed seed (every run
// the same), from a range that widens with k.
std::vector<long> trialForm(unsigned variables, int k);

// Modulo ring's prime: the representation for the form (residues), as the
// list that is lifted, in variables + 1 variables with t the last one, lex:
// q(t) monic, then x_v - v_v(t) from the last variable to the first. Empty
// when t's minimal polynomial on the quotient has a degree below D (the
// form does not separate the solutions, or the ideal is not radical) or has
// a multiple root (the ideal is not radical); `degree` then says which
// degree it has, `multipleRoot` whether it has one. `random` seeds the
// linear functional of the Krylov sequence.
std::vector<f4::ModularPolynomial> modularRepresentation(const f4::Quotient& ring,
                                                         unsigned variables,
                                                         const std::vector<std::uint32_t>& form,
                                                         std::uint64_t random,
                                                         std::size_t* degree = nullptr,
                                                         bool* multipleRoot = nullptr);

// Why the representation is not one of the solutions of the ideal of
// `inputs`, which has at most D distinct solutions (D the dimension of its
// quotient, which counts them with multiplicity, or a bound proven from its
// radical: radical_parts.h); nothing when it is proven. The argument: q
// squarefree has deg q distinct roots theta; at each, the point
// P(theta) = (v_v(theta)/q'(theta)) exists (q'(theta) != 0) and is a
// solution, since every input vanishes there (input(v/q') = 0 modulo q);
// t(P(theta)) = theta (sum c_v v_v = T q' modulo q), so distinct roots give
// distinct solutions, and deg q = D leaves none out.
std::optional<std::string> refusalOf(const RationalUnivariateRepresentation& representation,
                                     const std::vector<IntegerPolynomial>& inputs,
                                     unsigned variables, std::size_t dimension);

// The proven representation of the solutions of the ideal of `inputs`
// from the reduced grevlex basis (primitive, proven unless
// run.probabilistic) of an ideal with the same distinct solutions and a
// quotient of dimension D, D bounding the distinct solutions of `inputs`
// as refusalOf says: the ideal itself, or its radical; with run.probabilistic
// a further prime checks it instead of the proof. Nothing when no form tried
// reaches degree D modulo the first prime (the ideal is most likely not
// radical, or the prime unlucky: points that merge modulo it) or the lift is
// refused again and again; the statistics say which. The caller may then
// start again from a later first prime (run.primesPassedOver).
std::optional<RationalUnivariateRepresentation> rationalUnivariateRepresentation(
    const IntegerSystem& grevlexBasis, const std::vector<IntegerPolynomial>& inputs,
    std::size_t dimension, const ModularRun& run);

}  // namespace groebner::modular
