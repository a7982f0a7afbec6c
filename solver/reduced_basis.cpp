// reducedBasis: the reduced Gröbner basis of the system's ideal, by the
// route that solver/engine.h chooses.

#include <optional>
#include <vector>

#include "solver/engine.h"
#include "solver/library_call.h"
#include "solver/plain_form.h"
#include "solver/solver.h"

namespace groebner::solver {

namespace {

// The basis of the system's integer polynomials, in the form `compute` gives
// (computeBasis or computeFlatBasis).
template <class Compute>
auto integerBasisBy(const System& system, const Options& options, Compute compute) {
    const MonomLess order = orderOf(system);
    const auto polynomials = integerPolynomials(system.polynomials, order, system.variables,
                                                options.modulus.value_or(0));
    Reports reports(options);
    return compute(polynomials, order, static_cast<unsigned>(system.variables), options,
                   reports.progress, reports.statistics);
}

}  // namespace

Result reducedBasis(const System& system, const Options& options) {
    checkOptions(system, options);
    Result result;
    const bool finished = cancellable(options, [&](const Options& options) {
        result.basis = plainPolynomials(integerBasisBy(system, options, computeBasis));
    }, result.shortfall);
    if (!finished) {
        result.outcome = Outcome::cancelled;
        result.basis.clear();
    }
    return result;
}

std::optional<FlatBasis> reducedFlatBasis(const System& system, const Options& options,
                                          ThreadShortfall& shortfall) {
    checkOptions(system, options);
    FlatBasis basis;
    const bool finished = cancellable(
        options, [&](const Options& options) { basis = integerBasisBy(system, options, computeFlatBasis); },
        shortfall);
    if (!finished)
        return std::nullopt;
    return basis;
}

}  // namespace groebner::solver
