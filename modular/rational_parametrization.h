#pragma once
// The compact form in which a lex basis in shape position is lifted to Q.
// The basis x_i - g_i(t) (every variable x_i but the last, t) and f(t) holds
// coefficients far larger than the ideal needs: g_i = n_i / f' modulo f (f
// monic), and the numerators n_i = g_i·f' mod f (the rational
// parametrization of the solutions) are about as small as f, so a few primes
// lift f and the n_i where the g_i would take many. The basis over Q is then
// g_i = n_i·(f')^-1 mod f, computed exactly.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "f4/modular_polynomial.h"
#include "modular/flint_number.h"
#include "modular/integer_polynomial.h"

namespace groebner::modular {

// Rewrites a reduced lex basis modulo `prime` in shape position (ascending by
// leading monomial: f(t) monic first, then x_i - g_i(t) from the second
// greatest variable to the greatest) into the same list with g_i replaced by
// n_i: x_i - n_i(t), f(t). Not a basis of anything; only its coefficients
// are lifted, and its leading monomials are the lex basis's. False, and the
// basis untouched, when it is not in shape position or f' is not invertible
// modulo f (f not squarefree modulo the prime).
bool toParametrization(std::vector<f4::ModularPolynomial>& basis, unsigned variables,
                       std::uint32_t prime);

// A list c_i·x_i + (terms in the last variable t alone), one for every other
// variable x_i, and f(t), in any sequence, read as x_i = g_i(t) with
// g_i = -(the terms) / c_i, and f. Both a shape basis and a lifted
// parametrization have that form.
struct UnivariateForm {
    // Nothing when the list has not that form.
    static std::unique_ptr<UnivariateForm> of(const std::vector<IntegerPolynomial>& list,
                                              unsigned variables);

    std::vector<RationalPolynomial> g;  // for every variable but the last
    RationalPolynomial f;

private:
    explicit UnivariateForm(unsigned variables) : g(variables) {}
};

// The reduced lex basis over Q, primitive, from a parametrization in the form
// toParametrization gives, lifted to Q and cleared of denominators (c_i·x_i -
// N_i(t), f(t) with n_i = N_i / c_i). Nothing when the list has not that form
// or f' is not invertible modulo f over Q: no parametrization of a radical
// ideal, so not the lift of one. The elements are computed on `threads`.
std::optional<std::vector<IntegerPolynomial>> fromParametrization(
    const std::vector<IntegerPolynomial>& parametrization, unsigned variables,
    unsigned threads = 1);

}  // namespace groebner::modular
