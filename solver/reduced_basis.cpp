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

std::vector<Polynom<GMPint>> integerBasis(const System& system, const Options& options) {
    const MonomLess order = orderOf(system);
    const auto polynomials = integerPolynomials(system.polynomials, order, system.variables,
                                                options.modulus.value_or(0));
    Reports reports(options);
    return computeBasis(polynomials, order, static_cast<unsigned>(system.variables), options,
                        reports.progress, reports.statistics);
}

FlatBasis integerFlatBasis(const System& system, const Options& options) {
    const MonomLess order = orderOf(system);
    const auto polynomials = integerPolynomials(system.polynomials, order, system.variables,
                                                options.modulus.value_or(0));
    Reports reports(options);
    return computeFlatBasis(polynomials, order, static_cast<unsigned>(system.variables), options,
                            reports.progress, reports.statistics);
}

}  // namespace

Result reducedBasis(const System& system, const Options& options) {
    checkOptions(system, options);
    Result result;
    const bool finished = cancellable(options, [&](const Options& options) {
        result.basis = plainPolynomials(integerBasis(system, options));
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
        options, [&](const Options& options) { basis = integerFlatBasis(system, options); },
        shortfall);
    if (!finished)
        return std::nullopt;
    return basis;
}

}  // namespace groebner::solver
