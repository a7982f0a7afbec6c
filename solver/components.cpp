// components: the prime components of a zero-dimensional ideal I, those of
// its radical R. A linear form t = Σ c_i x_i that takes a different value
// at each of the D distinct solutions is a primitive element of k[x]/R:
// k[x]/R ≅ k[u]/χ(u), χ the minimal polynomial of t (the generator of
// (R + <u - t>) ∩ k[u], squarefree of degree D exactly when t separates).
// Each irreducible factor h of χ then gives the field k[u]/h, that is the
// prime R + <h(t)>, whose solutions are the deg h points where h(t) = 0
// (Galois conjugate over k, so no smaller ideal over k holds them); the
// primes for the factors intersect to R. Each prime's reduced basis is that
// of R and the normal form of h(t) modulo R, by Horner's rule with a
// reduction after each step, so that no power of t is ever expanded. Over Z/p the factors are over the
// prime field, and a form with coefficients there must separate: with too
// few elements none may.

#include <flint/fmpz_poly.h>
#include <flint/fmpz_poly_factor.h>
#include <flint/nmod_poly.h>
#include <flint/nmod_poly_factor.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gmpxx.h>

#include "algebra/gmpint.h"
#include "algebra/monomial_order.h"
#include "algebra/polynom.h"
#include "modular/flint_number.h"
#include "solver/division.h"
#include "solver/library_call.h"
#include "solver/plain_form.h"
#include "solver/radical_from_primes.h"
#include "solver/solver.h"
#include "solver/univariate_form.h"

namespace groebner::solver {

namespace {

// The coefficients of the k-th linear form tried: the last variable alone
// (often separating already), then 1, 2, ..., n, then pseudo-random ones
// of a growing range, from a fixed seed so that the components come out
// the same on every run.
std::vector<long> formTried(unsigned attempt, std::size_t variables, std::mt19937_64& random) {
    std::vector<long> form(variables, 0);
    if (variables == 0)
        return form;
    if (attempt == 0) {
        form.back() = 1;
    } else if (attempt == 1) {
        std::iota(form.begin(), form.end(), 1L);
    } else {
        std::uniform_int_distribution<long> coefficient(-4L * attempt, 4L * attempt);
        for (long& c : form)
            c = coefficient(random);
    }
    return form;
}

// The system of R with a new last variable u and u - t among its
// polynomials, t the form.
System withPrimitiveElement(const System& system, const std::vector<Polynomial>& radical,
                            const std::vector<long>& form) {
    System extended;
    extended.variables = system.variables + 1;
    extended.order = system.order;
    extended.order.push_back({OrderKind::lex, 1});
    extended.polynomials = radical;
    const auto u = static_cast<std::uint32_t>(system.variables);
    Polynomial relation{Term{{{u, 1}}, "1"}};
    for (std::uint32_t v = 0; v < form.size(); ++v)
        if (form[v] != 0)
            relation.push_back(Term{{{v, 1}}, std::to_string(-form[v])});
    extended.polynomials.push_back(std::move(relation));
    return extended;
}

// The irreducible factors of f over Q (primitive, up to sign) or over Z/p
// (monic), each once: f is squarefree.
std::vector<Coefficients> irreducibleFactors(const Coefficients& f, const Options& options) {
    std::vector<Coefficients> factors;
    if (options.modulus) {
        const std::uint32_t p = *options.modulus;
        modular::ModularUnivariate univariate(p);
        for (std::size_t k = 0; k < f.size(); ++k)
            nmod_poly_set_coeff_ui(univariate.get(), static_cast<slong>(k), f[k].residue(p));
        nmod_poly_factor_t found;
        nmod_poly_factor_init(found);
        nmod_poly_factor(found, univariate.get());
        for (slong k = 0; k < found->num; ++k) {
            Coefficients factor(static_cast<std::size_t>(nmod_poly_degree(found->p + k) + 1));
            for (std::size_t j = 0; j < factor.size(); ++j)
                factor[j] = static_cast<long>(nmod_poly_get_coeff_ui(found->p + k, static_cast<slong>(j)));
            factors.push_back(std::move(factor));
        }
        nmod_poly_factor_clear(found);
        return factors;
    }
    fmpz_poly_t univariate;
    fmpz_poly_init(univariate);
    modular::Fmpz value;
    for (std::size_t k = 0; k < f.size(); ++k) {
        fmpz_set_mpz(value.get(), f[k].get_mpz_t());
        fmpz_poly_set_coeff_fmpz(univariate, static_cast<slong>(k), value.get());
    }
    fmpz_poly_factor_t found;
    fmpz_poly_factor_init(found);
    fmpz_poly_factor(found, univariate);
    for (slong k = 0; k < found->num; ++k) {
        const fmpz_poly_struct* factor = found->p + k;
        Coefficients coefficients(static_cast<std::size_t>(fmpz_poly_degree(factor) + 1));
        for (std::size_t j = 0; j < coefficients.size(); ++j)
            fmpz_get_mpz(coefficients[j].get_mpz_t(), factor->coeffs + j);
        factors.push_back(std::move(coefficients));
    }
    fmpz_poly_factor_clear(found);
    fmpz_poly_clear(univariate);
    return factors;
}

// The normal form of h(t) modulo R (the division by R's basis), t the form.
Polynomial formValueModulo(const Coefficients& h, const std::vector<long>& form,
                           Division& byR, const MonomLess& order) {
    Polynom<mpq_class> value(order);
    for (std::size_t k = h.size(); k-- > 0;) {
        // value = value·t + h_k, then reduced; over integers with a common
        // denominator for the division.
        Polynom<mpq_class> next(order);
        for (std::uint32_t v = 0; v < form.size(); ++v) {
            if (form[v] == 0)
                continue;
            Monom x;
            x[v] = 1;
            next += value * x * mpq_class(form[v]);
        }
        next.addNom(Monom(), mpq_class(mpz_class(h[k].get_mpz_t())));
        mpz_class denominator = 1;
        for (const auto& term : next.getTerms())
            mpz_lcm(denominator.get_mpz_t(), denominator.get_mpz_t(),
                    term.second.get_den_mpz_t());
        Polynom<GMPint> integral(order);
        for (const auto& [monomial, coefficient] : next.getTerms()) {
            GMPint numerator;
            mpz_class scaled = coefficient.get_num() * (denominator / coefficient.get_den());
            mpz_set(numerator.get_mpz_t(), scaled.get_mpz_t());
            integral.addNom(monomial, numerator);
        }
        GMPint divisor;
        mpz_set(divisor.get_mpz_t(), denominator.get_mpz_t());
        value = byR.remainder(integral, divisor);
    }
    return plainPolynomial(value);
}

// A key that orders bases the same way on every run: the terms' text.
std::string keyOf(const std::vector<Polynomial>& basis) {
    std::string key;
    for (const Polynomial& polynomial : basis) {
        for (const Term& term : polynomial) {
            key += term.coefficient;
            for (const Power& power : term.powers)
                key += ' ' + std::to_string(power.variable) + '^' + std::to_string(power.exponent);
            key += ';';
        }
        key += '|';
    }
    return key;
}

// The primes R + <h(t)> for the irreducible factors h of χ, the minimal
// polynomial of the form t modulo R (squarefree, of degree the number of
// solutions), each basis under the weights of `weighted`, sorted; no
// components when some factor gives the unit ideal (χ was not t's minimal
// polynomial), nothing when cancelled.
std::optional<Components> primesOf(const System& weighted, const System& radicalSystem,
                                   const std::vector<long>& form, const Coefficients& chi,
                                   Division& byR, const Options& options) {
    const MonomLess order(engineOrder(radicalSystem.order));
    const std::vector<Coefficients> factors = irreducibleFactors(chi, options);
    Components answer;
    for (const Coefficients& h : factors) {
        Component component;
        component.solutions = std::to_string(h.size() - 1);
        if (factors.size() == 1) {
            component.basis = radicalSystem.polynomials;  // R is prime
        } else {
            System part = radicalSystem;
            part.polynomials.push_back(formValueModulo(h, form, byR, order));
            Result prime = reducedBasis(part, options);
            if (prime.outcome == Outcome::cancelled)
                return std::nullopt;
            component.basis = std::move(prime.basis);
            const auto& first = component.basis.front();
            if (first.size() == 1 && first.front().powers.empty())
                return Components{};  // h(t) has no zero on the solutions
        }
        Result under =
            underWeights(weighted, Result{Outcome::basis, std::move(component.basis)}, options);
        if (under.outcome == Outcome::cancelled)
            return std::nullopt;
        component.basis = std::move(under.basis);
        answer.components.push_back(std::move(component));
    }
    std::sort(answer.components.begin(), answer.components.end(),
              [](const Component& a, const Component& b) {
                  const mpz_class left(a.solutions), right(b.solutions);
                  return left != right ? left < right : keyOf(a.basis) < keyOf(b.basis);
              });
    return answer;
}

Components primeComponents(const System& weighted, const Options& options) {
    checkOptions(weighted, options);
    // The primes come under the blocks alone, and each basis then under the
    // weights.
    const System system = withoutWeights(weighted);
    const Components cancelled{true, {}};
    // Over Q the radical and the minimal polynomial of a separating form
    // come from primes with the representation of the solutions, proven
    // (solver/radical_from_primes.cpp: q is t's minimal polynomial modulo
    // the radical, of degree the number of solutions); else by elimination.
    std::optional<RadicalFromPrimes> fast;
    Result radicalBasis;
    try {
        fast = radicalFromPrimes(system, options);
        if (fast && fast->cancelled)
            return cancelled;
        radicalBasis = fast ? Result{Outcome::basis, fast->basis}
                            : radicalByElimination(system, options);
    } catch (const InfinitelyManySolutions&) {
        throw InfinitelyManySolutions(
            "the ideal has infinitely many solutions: its components are computed for finitely "
            "many alone");
    }
    if (radicalBasis.outcome == Outcome::cancelled)
        return cancelled;
    const std::vector<Polynomial>& R = radicalBasis.basis;
    if (R.size() == 1 && R.front().size() == 1 && R.front().front().powers.empty())
        return {};  // the unit ideal: no solutions, no components
    System radicalSystem = system;
    radicalSystem.polynomials = R;
    const MonomLess order(engineOrder(system.order));
    Division byR(integerPolynomials(R, order, system.variables, 0), order,
                 static_cast<unsigned>(system.variables), options.modulus);
    if (fast) {
        const auto primes =
            primesOf(weighted, radicalSystem, fast->form, fast->minimalPolynomial, byR, options);
        if (!primes)
            return cancelled;
        if (!primes->components.empty())  // always, by the proof of q
            return *primes;
    }
    const Invariants counted = invariants(radicalSystem, options);
    if (counted.cancelled)
        return cancelled;
    const mpz_class distinct(counted.degree);

    std::vector<std::size_t> original(system.variables);
    std::iota(original.begin(), original.end(), 0);
    const MonomLess univariateOrder(::groebner::MonomialOrder::lex);
    // Over Q the minimal polynomial comes from primes alone, unproven; what
    // the components need is proven instead: χ(t) lies in R (its normal form
    // is 0), so the minimal polynomial divides χ, and no factor h of χ gives
    // the unit ideal, so each divides it: χ, squarefree, is the minimal
    // polynomial, of degree D, and t separates.
    Options fromPrimes = options;
    fromPrimes.probabilistic = true;
    std::mt19937_64 random(32);
    for (unsigned attempt = 0; attempt < 64; ++attempt) {
        const std::vector<long> form = formTried(attempt, system.variables, random);
        const System extended = withPrimitiveElement(system, R, form);
        const Result minimal = eliminate(extended, original, fromPrimes);
        if (minimal.outcome == Outcome::cancelled)
            return cancelled;
        const Coefficients chi =
            coefficientsOf(integerPolynomial(minimal.basis.front(), univariateOrder, 0, 1, 0));
        if (mpz_class(static_cast<unsigned long>(chi.size() - 1)) != distinct)
            continue;  // two solutions share the form's value
        if (!options.modulus && !formValueModulo(chi, form, byR, order).empty())
            continue;  // primes that misled: another form
        const auto primes = primesOf(weighted, radicalSystem, form, chi, byR, options);
        if (!primes)
            return cancelled;
        if (primes->components.empty())
            continue;  // some factor of χ gives the unit ideal
        return *primes;
    }
    throw NoSeparatingForm(
        "no linear form with coefficients in the field separates the solutions: over Z/" +
        std::to_string(options.modulus.value_or(0)) + " too few values may be at hand");
}

}  // namespace

Components components(const System& weighted, const Options& options) {
    return collectShortfall([&] { return primeComponents(weighted, options); });
}

}  // namespace groebner::solver
