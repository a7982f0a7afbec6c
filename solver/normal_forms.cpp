// normalForms: the remainders of polynomials on division by the reduced
// basis of the system's ideal, under its order.

#include <gmpxx.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "solver/division.h"
#include "solver/engine.h"
#include "solver/library_call.h"
#include "solver/plain_form.h"
#include "solver/solver.h"

namespace groebner {

namespace {

// The normal form of every polynomial/denominator of `dividends` modulo the
// reduced basis under the system's order.
std::vector<Polynom<mpq_class>> normalFormsOf(
    const std::vector<Polynom<GMPint>>& polynomials, const MonomLess& order,
    const std::vector<std::pair<Polynom<GMPint>, GMPint>>& dividends, unsigned variables,
    const solver::Options& options, Progress& progress, Statistics& statistics) {
    // The basis and the division must share the same order and modulus, or the remainders would
    // not be normal forms for that basis.
    const auto basis = computeBasis(polynomials, order, variables, options, progress, statistics);
    progress.finish();
    Division division(basis, order, variables, options.modulus);
    std::vector<Polynom<mpq_class>> forms;
    forms.reserve(dividends.size());
    // Forms come out in the order of the dividends, so the caller can match them by index.
    for (const auto& [polynomial, denominator] : dividends)
        forms.push_back(division.remainder(polynomial, denominator));
    return forms;
}

}  // namespace

namespace solver {

NormalForms normalForms(const System& system, const std::vector<Polynomial>& polynomials,
                        const Options& options) {
    // Checked before cancellable, so bad options throw without a watcher having been started.
    checkOptions(system, options);
    NormalForms result;
    // The lambda's own `options` hides the outer one on purpose of effect: on a rerun it holds
    // threads = 1, while the outer one still holds the count that ran out of memory.
    result.cancelled = !cancellable(options, [&](const Options& options) {
        const MonomLess order = orderOf(system);
        // 0 stands for no modulus, which is unambiguous because checkOptions rejects a given
        // modulus of 0.
        const std::uint32_t modulus = options.modulus.value_or(0);
        std::vector<std::pair<Polynom<GMPint>, GMPint>> dividends;
        dividends.reserve(polynomials.size());
        // The dividends are read before the basis is computed, so a malformed one fails before the
        // expensive part. They are local to the lambda, so a rerun builds them afresh.
        for (std::size_t k = 0; k < polynomials.size(); ++k) {
            GMPint denominator;
            auto polynomial = integerPolynomial(polynomials[k], order, k, system.variables,
                                                modulus, &denominator);
            dividends.emplace_back(std::move(polynomial), denominator);
        }
        Reports reports(options);
        result.forms = plainPolynomials(
            normalFormsOf(integerPolynomials(system.polynomials, order, system.variables, modulus),
                          order, dividends, static_cast<unsigned>(system.variables), options,
                          reports.progress, reports.statistics));
    }, result.shortfall);
    // A cancelled answer carries no forms, though its shortfall stays filled in.
    if (result.cancelled)
        result.forms.clear();
    return result;
}

}  // namespace solver

}  // namespace groebner
