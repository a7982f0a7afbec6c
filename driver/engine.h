#pragma once
// The choice of engine for one run: every engine takes the polynomials as read
// and gives the reduced Gröbner basis, primitive and sorted ascending, or over
// Z/p monic with coefficients in 0 .. p-1.

#include <optional>
#include <stdexcept>
#include <vector>

#include "algebra/gmpint.h"
#include "algebra/polynom.h"
#include "algebra/progress.h"
#include "algebra/statistics.h"
#include "driver/exact_form.h"
#include "driver/options.h"
#include "groebner/groebner.h"
#include "modular/f4_prime_basis.h"
#include "modular/fglm_route.h"
#include "modular/modular_engine.h"

namespace groebner {

template <class Order>
std::vector<Polynom<GMPint, Order>> referenceBasis(
    const std::vector<Polynom<GMPint, Order>>& polynomials, Progress& progress,
    Statistics& statistics) {
    Polynombasis<GMPint, Order> basis;
    for (const auto& polynomial : polynomials)
        basis.addPolynom(polynomial);
    basis = basis.makeBasis(progress, &statistics);
    std::vector<Polynom<GMPint, Order>> result;
    result.reserve(basis.getSize());
    for (unsigned position = 0; position < basis.getSize(); ++position)
        result.push_back(basis[position]);
    return result;
}

// The modular engine, or nothing when the exact route is the better one.
template <class Order>
std::optional<std::vector<Polynom<GMPint, Order>>> modularRoute(
    const std::vector<Polynom<GMPint, Order>>& polynomials, const Options& options,
    Progress& progress, Statistics& statistics) {
    std::vector<std::uint32_t> used;
    const modular::InputShape shape = inputShape(polynomials, used);
    if (const auto reason = modular::exactRouteReason(shape)) {
        statistics.text("exact route", *reason);
        return std::nullopt;
    }
    const ExactForm form = toExactForm(polynomials, std::move(used));
    modular::ModularRun run;
    run.threads = options.threads;
    run.probabilistic = options.probabilistic;
    run.progress = &progress;
    run.statistics = &statistics;
    // Lex and grlex on a zero-dimensional ideal: grevlex, then FGLM. Each
    // route has its own F4 trace, recorded for the system it computes.
    auto basis = [&] {
        modular::F4Primes grevlexPrimes;
        auto changed = modular::changeOfOrderBasis(form.system, grevlexPrimes.primeBasis(), run);
        grevlexPrimes.report(statistics);
        return changed;
    }();
    if (!basis) {
        if (form.system.order == f4::MonomialOrder::grevlex)
            statistics.text("route", "direct");
        modular::F4Primes primes;
        basis = modular::modularBasis(form.system, primes.primeBasis(), run);
        primes.report(statistics);
    }
    if (!basis)
        return std::nullopt;
    return fromExactForm<Order>(*basis, form.variableOf);
}

template <class Order>
std::vector<Polynom<GMPint, Order>> computeBasis(
    const std::vector<Polynom<GMPint, Order>>& polynomials, unsigned /*variables*/,
    const Options& options, Progress& progress, Statistics& statistics) {
    if (options.modulus)
        throw std::runtime_error("--modulus is not available yet");
    if (options.engine == Engine::f4) {
        if (auto basis = modularRoute(polynomials, options, progress, statistics))
            return std::move(*basis);
    }
    return referenceBasis(polynomials, progress, statistics);
}

}  // namespace groebner
