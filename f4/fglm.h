#pragma once
// Change of order over Z/p for a zero-dimensional ideal (FGLM): from the
// reduced Gröbner basis in one order to the reduced basis in another, by
// linear algebra in the quotient ring, whose dimension D is the number of
// standard monomials.

#include <cstddef>
#include <vector>

#include "algebra/progress.h"
#include "f4/modular_polynomial.h"

namespace groebner::f4 {

enum class OrderChangeOutcome {
    changed,
    positiveDimensional,  // infinitely many standard monomials: no change possible
    tooLarge,             // more standard monomials than the limit allows
};

struct OrderChange {
    OrderChangeOutcome outcome = OrderChangeOutcome::changed;
    std::size_t dimension = 0;   // D, when changed
    bool shapePosition = false;  // the lex basis came from one sequence
    // The reduced basis in the target order, each element monic with terms
    // descending, sorted ascending by leading monomial; when changed.
    std::vector<ModularPolynomial> basis;
};

// `basis` holds the reduced Gröbner basis of an ideal under basis.order
// (monic, any sequence). When the target is lex and the last variable's
// multiplication has a minimal polynomial of degree D (shape position), the
// lex basis x_i - g_i(t), h(t) is read off one Krylov sequence by
// Berlekamp–Massey; otherwise the general FGLM walk over the target order's
// monomials finds it. Throws std::invalid_argument when a tail monomial of the
// basis is not standard (so the input was no reduced basis).
// `tryShapePosition` false skips the sequence, for a caller that knows the
// ideal is not in shape position. `progress` hears of every term of the
// sequence (2D of them) and every standard monomial the walk finds (D).
OrderChange changeOrder(const ModularSystem& basis, MonomialOrder target,
                        std::size_t dimensionLimit = 50000, bool tryShapePosition = true,
                        Progress& progress = noProgress());

}  // namespace groebner::f4
