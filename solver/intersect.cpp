// intersect: I ∩ J, the part free of a new variable t of the ideal
// t·I + (1 - t)·J: a polynomial of both is t·f + (1 - t)·f, and at t = 1
// and t = 0 an element free of t lies in I and in J. It is the elimination
// of t, a last variable of its own block.

#include <cstdint>
#include <vector>

#include "algebra/gmpint.h"
#include "algebra/polynom.h"
#include "solver/library_call.h"
#include "solver/plain_form.h"
#include "solver/solver.h"

namespace groebner::solver {

namespace {

Result intersection(const System& system, const std::vector<Polynomial>& other,
                    const Options& options) {
    checkOptions(system, options);
    if (!system.weights.empty())
        return underWeights(system, intersect(withoutWeights(system), other, options), options);
    const auto t = static_cast<std::uint32_t>(system.variables);
    System meeting;
    meeting.variables = system.variables + 1;
    meeting.order = system.order;
    meeting.order.push_back({OrderKind::lex, 1});
    const MonomLess order(engineOrder(meeting.order));
    const std::uint32_t modulus = options.modulus.value_or(0);
    Monom variable;
    variable[t] = 1;
    for (const auto& f : integerPolynomials(system.polynomials, order, system.variables, modulus))
        meeting.polynomials.push_back(plainPolynomial(f * variable));
    // The polynomials of J are checked against the system's variables, so
    // that none may name t.
    for (const auto& g : integerPolynomials(other, order, system.variables, modulus))
        meeting.polynomials.push_back(plainPolynomial(g - g * variable));
    return eliminate(meeting, {t}, options);
}

}  // namespace

Result intersect(const System& system, const std::vector<Polynomial>& other,
                 const Options& options) {
    return collectShortfall([&] { return intersection(system, other, options); });
}

}  // namespace groebner::solver
