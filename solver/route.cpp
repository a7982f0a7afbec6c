#include "solver/route.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "groebner/monomial_basis.h"
#include "groebner/reference_basis.h"
#include "modular/f4_prime_basis.h"
#include "modular/fglm_route.h"
#include "modular/modular_engine.h"
#include "modular/parallel.h"
#include "solver/engine.h"
#include "solver/exact_form.h"
#include "solver/library_call.h"

namespace groebner {

namespace {

// The `exact route` lines of the inputs too wide for F4 and of those too
// sparse for a change of order, which the sugar completion computes.
constexpr const char* tooWideForF4Route =
    "degrees too high for F4's matrices against the few terms: by the sugar completion";
constexpr const char* tooSparseForChangeOfOrderRoute =
    "degrees too high against the few terms for a change of order: by the sugar completion";
constexpr const char* monomialsAloneRoute = "monomials only: already a Groebner basis";

// Under an order that is not graded the modular engine goes through the
// grevlex basis and a change of order, whose proof on few terms of degree in
// the hundreds or thousands costs far more than the sugar completion of the
// homogenized system: `x^1400 -1`, `x*y -1` under lex took 63 s (53.9 s
// proving the changed basis) against 0.7 s, `x^1000 -2`, `y^2 -x` 41 s
// against 0.3 s. So such inputs take it from a quarter of the width at which
// any order does, with the same measure against the input's terms.
bool sparseForChangeOfOrder(const modular::InputShape& shape, const MonomialOrder& order) {
    constexpr std::uint64_t freeWidth = std::uint64_t{1} << 18;
    constexpr std::uint64_t widthPerTerm = std::uint64_t{1} << 16;
    if (order.isGraded() || shape.homogeneous)
        return false;
    const std::uint64_t width = modular::matrixWidthEstimate(shape, true);
    return width > freeWidth && width / widthPerTerm > shape.terms;
}

// Why a route ended without a basis: its lifting gave up (the engine says
// why in the statistics), or an exponent outgrew F4's packed words.
enum class GiveUp { lifting, exponents };

struct Fallback {
    Route from;
    GiveUp why;
    Route to;
};

// Where a route that gives up hands the input on; a route not named here
// always ends with the basis. The reference engine has no exponent limit and
// reports any real overflow itself.
constexpr Fallback fallbacks[] = {
    // Not zero-dimensional, a quotient too large, or a lifting given up.
    {Route::changeOfOrder, GiveUp::lifting, Route::modular},
    {Route::changeOfOrder, GiveUp::exponents, Route::reference},
    // More primes than any moderate basis needs, or the proof refusing.
    {Route::modular, GiveUp::lifting, Route::reference},
    {Route::modular, GiveUp::exponents, Route::reference},
};

std::optional<Route> fallbackOf(Route route, GiveUp why) {
    for (const Fallback& fallback : fallbacks)
        if (fallback.from == route && fallback.why == why)
            return fallback.to;
    return std::nullopt;
}

bool isModular(Route route) { return route == Route::changeOfOrder || route == Route::modular; }

// Carries out the routes on one input, giving the basis in the form Basis (a
// std::vector of Polynom, or a FlatBasis for the writer); the modular routes
// share one conversion to the engine's exact form.
template <class Basis>
class RouteRun {
public:
    RouteRun(const std::vector<Polynom<GMPint>>& polynomials, const MonomLess& order,
             unsigned variables, const solver::Options& options, Progress& progress,
             Statistics& statistics)
        : polynomials_(polynomials),
          order_(order),
          variables_(variables),
          options_(options),
          progress_(progress),
          statistics_(statistics) {}

    // The basis, or nothing when the route gave up.
    std::optional<Basis> carryOut(Route route) {
        switch (route) {
        case Route::changeOfOrder:
        case Route::modular:
            return modular(route);
        case Route::sugar:
            return from(sugarRouteBasis(polynomials_, progress_, statistics_));
        case Route::reference:
            return from(referenceBasis(polynomials_, progress_, statistics_));
        case Route::f4Modulo:
            return f4BasisModulo<Basis>(polynomials_, order_, variables_, *options_.modulus,
                                        options_.threads, progress_, statistics_);
        case Route::sugarModulo:
            return from(sugarBasisModulo(polynomials_, *options_.modulus, progress_, statistics_));
        case Route::referenceModulo:
            return from(
                referenceBasisModulo(polynomials_, *options_.modulus, progress_, statistics_));
        }
        return std::nullopt;
    }

private:
    Basis from(std::vector<Polynom<GMPint>> polynomials) const {
        return basisFrom<Basis>(std::move(polynomials), variables_);
    }

    // The modular engine's basis in the form Basis.
    Basis fromEngine(std::vector<modular::IntegerPolynomial> basis) const {
        if constexpr (std::is_same_v<Basis, FlatBasis>)
            return flatFromExactForm(std::move(basis), *form_, variables_);
        else
            return fromExactForm(std::move(basis), order_, form_->variableOf);
    }

    // The input as the modular engine takes it, made once: scaled copies
    // dropped; a single polynomial left is its own basis.
    void prepare() {
        std::vector<std::uint32_t> used;
        inputShape(polynomials_, used);
        form_ = toExactForm(polynomials_, order_.monomialOrder(), std::move(used));
        statistics_.set("threads", modular::threadCount(options_.threads));
        const std::size_t before = form_->system.polynomials.size();
        modular::removeScaledCopies(form_->system);
        if (form_->system.polynomials.size() < before)
            statistics_.count("inputs dropped as scaled copies",
                              static_cast<std::int64_t>(before - form_->system.polynomials.size()));
        if (form_->system.polynomials.size() == 1) {
            statistics_.text("route", "one polynomial up to constant factors: its own basis");
            return;
        }
        run_ = solver::modularRun(options_, progress_, statistics_);
        run_.farm = options_.farm;
        statistics_.text("seed of the primes", std::to_string(run_.seed));
    }

    // Each modular route has its own F4 trace, recorded for the system it
    // computes.
    std::optional<Basis> modular(Route route) {
        if (!form_)
            prepare();
        if (form_->system.polynomials.size() == 1)
            return fromEngine(std::move(form_->system.polynomials));
        modular::F4Primes primes(progress_, modular::threadCount(options_.threads));
        const modular::PrimeBasis perPrime = primes.primeBasis();
        auto basis = route == Route::changeOfOrder
                               ? modular::changeOfOrderBasis(form_->system, perPrime, run_)
                               : modular::modularBasis(form_->system, perPrime, run_);
        primes.report(statistics_);
        if (!basis)
            return std::nullopt;
        return fromEngine(std::move(*basis));
    }

    const std::vector<Polynom<GMPint>>& polynomials_;
    const MonomLess& order_;
    unsigned variables_;
    const solver::Options& options_;
    Progress& progress_;
    Statistics& statistics_;
    std::optional<ExactForm> form_;
    modular::ModularRun run_;
};

}  // namespace

RouteChoice chooseRoute(const std::vector<Polynom<GMPint>>& polynomials, const MonomLess& order,
                        const solver::Options& options) {
    const bool modularEngine = options.engine == solver::Engine::modular;
    if (options.modulus && !modularEngine)
        return {Route::referenceModulo};
    if (!modularEngine)
        return {Route::reference};
    std::vector<std::uint32_t> used;
    if (options.modulus) {
        // F4 would still run a whole completion: 3,000 monomials in 12
        // variables took minutes.
        if (monomialsAlone(polynomials))
            return {Route::referenceModulo, monomialsAloneRoute};
        // F4 runs on the input as it is under a graded order, and may run on
        // the homogenized ideal under the others.
        const modular::InputShape shape = inputShape(polynomials, used);
        const bool homogenized = !order.monomialOrder().isGraded() && !shape.homogeneous;
        if (modular::tooWideForF4(shape, homogenized))
            return {Route::sugarModulo, tooWideForF4Route};
        return {Route::f4Modulo};
    }
    const modular::InputShape shape = inputShape(polynomials, used);
    // The width is judged as the proof would build F4's matrices: on the
    // homogenized system. Under --probabilistic a graded order would run F4 on
    // the input as it is, but an input too wide for the proof is one of few
    // terms and high degree, which the exact sugar completion does faster
    // (two binomials of degree 60000: 0.2 s against 1.1 s by F4).
    if (const auto reason = modular::exactRouteReason(shape, !shape.homogeneous)) {
        if (std::string_view(*reason) == modular::tooWideForF4Reason)
            return {Route::sugar, tooWideForF4Route};
        return {Route::reference, *reason};
    }
    if (sparseForChangeOfOrder(shape, order.monomialOrder()))
        return {Route::sugar, tooSparseForChangeOfOrderRoute};
    // The order that the modular engine sees, on the variables used.
    if (orderOnUsed(order.monomialOrder(), used) == MonomialOrder::grevlex)
        return {Route::modular};
    return {Route::changeOfOrder};
}

namespace {

template <class Basis>
Basis computeBasisAs(const std::vector<Polynom<GMPint>>& polynomials, const MonomLess& order,
                     unsigned variables, const solver::Options& options, Progress& progress,
                     Statistics& statistics) {
    statistics.set("threads", 1);  // unless the modular engine runs
    const RouteChoice choice = chooseRoute(polynomials, order, options);
    if (choice.reason != nullptr)
        statistics.text("exact route", choice.reason);
    if (choice.route == Route::modular)
        statistics.text("route", "direct");
    RouteRun<Basis> run(polynomials, order, variables, options, progress, statistics);
    Route route = choice.route;
    for (;;) {
        GiveUp why = GiveUp::lifting;
        try {
            auto basis = run.carryOut(route);
            if (isModular(route) && options.farm && (basis || !isModular(*fallbackOf(route, why))))
                options.farm->report(statistics);
            if (basis)
                return std::move(*basis);
        } catch (const std::overflow_error& error) {
            // F4 packs exponents into machine words.
            if (!fallbackOf(route, GiveUp::exponents))
                throw;
            statistics.text("exact route", error.what());
            why = GiveUp::exponents;
        }
        const std::optional<Route> next = fallbackOf(route, why);
        if (!next)
            throw std::logic_error("a route without a fallback gave up");
        route = *next;
    }
}

}  // namespace

std::vector<Polynom<GMPint>> computeBasis(const std::vector<Polynom<GMPint>>& polynomials,
                                          const MonomLess& order, unsigned variables,
                                          const solver::Options& options, Progress& progress,
                                          Statistics& statistics) {
    return computeBasisAs<std::vector<Polynom<GMPint>>>(polynomials, order, variables, options,
                                                        progress, statistics);
}

FlatBasis computeFlatBasis(const std::vector<Polynom<GMPint>>& polynomials,
                           const MonomLess& order, unsigned variables,
                           const solver::Options& options, Progress& progress,
                           Statistics& statistics) {
    return computeBasisAs<FlatBasis>(polynomials, order, variables, options, progress,
                                     statistics);
}

}  // namespace groebner
