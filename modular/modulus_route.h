#pragma once
// The reduced basis over Z/p of the ideal that a system generates modulo p
// (the computation of --modulus P), in any order, by the route that suits the
// order and the ideal: F4 directly under a graded order (grevlex, grlex);
// under lex and block orders the grevlex basis first, then a change of order
// (FGLM) when its quotient is finite and small enough, and otherwise F4 on the
// homogenized ideal under "degree, then the order" followed by
// dehomogenization and interreduction. Every step is exact modulo p.

#include <vector>

#include "f4/f4.h"
#include "f4/modular_polynomial.h"

namespace groebner::modular {

// The reduced Gröbner basis of the ideal of system.polynomials over
// Z/system.prime under system.order, as f4::groebnerBasis gives it (monic,
// ascending by leading monomial). The statistics, when hooked, say the route
// ("route over Z/P") and the dimension of the quotient on the change of order.
std::vector<f4::ModularPolynomial> basisModulo(const f4::ModularSystem& system,
                                               const f4::RunHooks& hooks = {});

}  // namespace groebner::modular
