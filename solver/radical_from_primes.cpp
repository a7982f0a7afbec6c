// radical_from_primes: the radical of a zero-dimensional ideal I over Q
// without eliminations. From I's reduced grevlex basis, modulo primes, the
// radical's grevlex basis H, lifted to Q with each element proven to have a
// power in I, so <H> ⊆ √I (modular/radical_parts.h); then the rational
// univariate representation of H's solutions, proven against I's own
// generators with deg q = D', the standard monomials of H: the D' roots of
// q give D' distinct solutions of I, so #V(I) ≥ D'.
//
// Why G, the reduced basis of <I + H> under the system's order, is √I when
// its quotient has dimension D': G lies in √I, so V(G) = V(I), and
// D' ≤ #V(I) = #V(G) ≤ dim Q[x]/<G> = D'. An ideal with as many distinct
// zeros as the dimension of its quotient is radical (each local ring at a
// zero has dimension 1), so <G> = I(V(G)) = I(V(I)) = √I. When I is itself
// radical modulo the first prime, H is I's basis and the same argument runs
// with G = I. The minimal polynomial of t modulo √I is q: q(t) vanishes at
// every zero of I, since the D' roots of q give all #V(I) = D' of them, so
// q(t) ∈ √I; no polynomial of lower degree vanishes at D' distinct values
// of t. With a probabilistic run the same, with check primes for the proofs.

#include "solver/radical_from_primes.h"

#include <cstdint>
#include <numeric>

#include "f4/fglm_staircase.h"
#include "modular/fglm_route.h"
#include "modular/radical_parts.h"
#include "modular/univariate_representation.h"
#include "solver/exact_form.h"
#include "solver/library_call.h"
#include "solver/plain_form.h"

namespace groebner::solver {

namespace {

// The dimension of the quotient of a reduced basis (leading terms first),
// when finite and within the dense limit.
std::optional<std::size_t> quotientDimension(const std::vector<Polynomial>& basis,
                                             std::size_t variables) {
    std::vector<f4::Exponents> leading;
    for (const Polynomial& element : basis) {
        f4::Exponents exponents(variables, 0);
        for (const Power& power : element.front().powers)
            exponents[power.variable] = power.exponent;
        leading.push_back(std::move(exponents));
    }
    return f4::countStandardMonomials(static_cast<unsigned>(variables), leading,
                                      modular::changeOfOrderLimit);
}

}  // namespace

std::optional<RadicalFromPrimes> radicalFromPrimes(const System& system, const Options& options) {
    if (options.modulus || !system.weights.empty() || system.variables == 0)
        return std::nullopt;
    const RadicalFromPrimes cancelled{true, {}, {}, {}};
    const std::size_t n = system.variables;
    System grevlexSystem = system;
    grevlexSystem.order = {{OrderKind::grevlex, n}};
    const Result grevlex = reducedBasis(grevlexSystem, options);
    if (grevlex.outcome == Outcome::cancelled)
        return cancelled;
    const auto& first = grevlex.basis.front();
    if (first.size() == 1 && first.front().powers.empty())
        return std::nullopt;  // the unit ideal
    const auto D = quotientDimension(grevlex.basis, n);
    if (!D)
        return std::nullopt;

    std::vector<std::uint32_t> all(n);
    std::iota(all.begin(), all.end(), 0U);
    const MonomLess less(::groebner::MonomialOrder::grevlex);
    const auto exact = [&](const std::vector<Polynomial>& polynomials) {
        return toExactForm(integerPolynomials(polynomials, less, n, 0),
                           ::groebner::MonomialOrder::grevlex, all)
            .system.polynomials;
    };
    const auto variables = static_cast<unsigned>(n);
    const modular::IntegerSystem basisOfI{variables, ::groebner::MonomialOrder::grevlex,
                                          exact(grevlex.basis)};
    const auto inputs = exact(system.polynomials);

    RadicalFromPrimes found;
    bool failed = false;
    ThreadShortfall shortfall;  // the asking question's collects it
    const bool finished = cancellable(options, [&](const Options& options) {
        Reports reports(options);
        const modular::ModularRun run = modularRun(options, reports.progress, reports.statistics);
        const auto radical = modular::radicalOf(basisOfI, *D, run);
        const modular::IntegerSystem basisOfRadical =
            radical ? modular::IntegerSystem{variables, ::groebner::MonomialOrder::grevlex,
                                             radical->basis}
                    : basisOfI;
        const std::size_t bound = radical ? radical->bound : *D;
        const auto representation =
            modular::rationalUnivariateRepresentation(basisOfRadical, inputs, bound, run);
        if (!representation) {
            failed = true;
            return;
        }
        found.form = representation->form;
        for (const mpz_class& c : representation->eliminant)
            mpz_set(found.minimalPolynomial.emplace_back().get_mpz_t(), c.get_mpz_t());
        if (radical)
            found.basis = plainPolynomials(fromExactForm(radical->basis, less, all));
    }, shortfall);
    if (!finished)
        return cancelled;
    if (failed)
        return std::nullopt;
    const std::size_t distinct = found.minimalPolynomial.size() - 1;
    System enlarged = system;
    enlarged.polynomials.insert(enlarged.polynomials.end(), found.basis.begin(),
                                found.basis.end());
    Result G = reducedBasis(enlarged, options);
    if (G.outcome == Outcome::cancelled)
        return cancelled;
    if (quotientDimension(G.basis, n) != distinct)
        return std::nullopt;  // not expected: the elimination route then
    found.basis = std::move(G.basis);
    return found;
}

}  // namespace groebner::solver
