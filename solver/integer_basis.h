#pragma once
// The reduced basis in the engines' own polynomials, for a client in this
// program that writes it through the text form: what reducedBasis gives,
// without the passage through decimal text and back.

#include <optional>
#include <vector>

#include "algebra/gmpint.h"
#include "algebra/polynom.h"
#include "solver/solver.h"

namespace groebner::solver {

// As reducedBasis; nothing when cancelled. Order is the comparator of the
// plain order that the system names (lexC, grlexC or grevlexC); a system
// under another order throws std::logic_error.
template <class Order>
std::optional<std::vector<Polynom<GMPint, Order>>> reducedIntegerBasis(const System& system,
                                                                       const Options& options);

}  // namespace groebner::solver
