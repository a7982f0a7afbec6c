// radical: the radical of a zero-dimensional ideal I, by Seidenberg's lemma:
// over a perfect field (Q, Z/p) a zero-dimensional ideal that holds, for
// every variable x, a squarefree polynomial in x alone is radical. For each
// x the generator of I ∩ k[x] comes by elimination; its squarefree part lies
// in the radical, and I with those parts added is the radical. Over Q the
// squarefree part is f/gcd(f, f'); over Z/p that fails for a factor whose
// multiplicity p divides (f' vanishes on it), so there it is the product of
// the distinct irreducible factors of f, right for every p.
//
// Over Q a zero-dimensional ideal first goes without eliminations, through
// its radical modulo primes and the proven representation of its solutions
// (solver/radical_from_primes.cpp says why the answer is the radical); the
// eliminations serve when that route does not (over Z/p, a quotient beyond
// the dense limit, a representation that does not come out).

#include <flint/fmpq_poly.h>
#include <flint/fmpz.h>
#include <flint/nmod_poly.h>

#include <cstdint>
#include <vector>

#include "algebra/gmpint.h"
#include "algebra/polynom.h"
#include "modular/flint_number.h"
#include "solver/library_call.h"
#include "solver/plain_form.h"
#include "solver/radical_from_primes.h"
#include "solver/solver.h"
#include "solver/univariate_form.h"

namespace groebner::solver {

namespace {

// The squarefree part, up to a constant factor.
Coefficients squarefreePart(const Coefficients& f, const Options& options) {
    Coefficients part;
    if (options.modulus) {
        modular::ModularUnivariate univariate(*options.modulus), product(*options.modulus);
        for (std::size_t k = 0; k < f.size(); ++k)
            nmod_poly_set_coeff_ui(univariate.get(), static_cast<slong>(k),
                                   f[k].residue(*options.modulus));
        nmod_poly_factor_t factors;
        nmod_poly_factor_init(factors);
        nmod_poly_factor(factors, univariate.get());
        nmod_poly_one(product.get());
        for (slong k = 0; k < factors->num; ++k)
            nmod_poly_mul(product.get(), product.get(), factors->p + k);
        nmod_poly_factor_clear(factors);
        part.resize(static_cast<std::size_t>(nmod_poly_degree(product.get()) + 1));
        for (std::size_t k = 0; k < part.size(); ++k)
            part[k] = static_cast<long>(nmod_poly_get_coeff_ui(product.get(), static_cast<slong>(k)));
        return part;
    }
    modular::RationalPolynomial univariate, derivative, divisor, quotient;
    modular::Fmpz value;
    for (std::size_t k = 0; k < f.size(); ++k) {
        fmpz_set_mpz(value.get(), f[k].get_mpz_t());
        fmpq_poly_set_coeff_fmpz(univariate.get(), static_cast<slong>(k), value.get());
    }
    fmpq_poly_derivative(derivative.get(), univariate.get());
    fmpq_poly_gcd(divisor.get(), univariate.get(), derivative.get());
    fmpq_poly_div(quotient.get(), univariate.get(), divisor.get());
    // The numerators over the common denominator: a multiple by a constant.
    part.resize(static_cast<std::size_t>(fmpq_poly_degree(quotient.get()) + 1));
    for (std::size_t k = 0; k < part.size(); ++k)
        fmpz_get_mpz(part[k].get_mpz_t(), quotient.get()->coeffs + k);
    return part;
}

Result radicalOf(const System& system, const Options& options) {
    checkOptions(system, options);
    if (!system.weights.empty())
        return underWeights(system, radical(withoutWeights(system), options), options);
    if (auto fast = radicalFromPrimes(system, options))
        return fast->cancelled ? Result{Outcome::cancelled, {}}
                               : Result{Outcome::basis, std::move(fast->basis)};
    return radicalByElimination(system, options);
}

}  // namespace

Result radicalByElimination(const System& system, const Options& options) {
    std::vector<Polynomial> parts;
    for (std::size_t v = 0; v < system.variables; ++v) {
        std::vector<std::size_t> others;
        for (std::size_t u = 0; u < system.variables; ++u)
            if (u != v)
                others.push_back(u);
        // The eliminant in its own numbering: the variable kept is 0.
        const Result eliminant = eliminate(system, others, options);
        if (eliminant.outcome == Outcome::cancelled)
            return eliminant;
        if (eliminant.basis.empty())
            throw InfinitelyManySolutions(
                "the ideal has infinitely many solutions: its radical is computed for finitely "
                "many alone");
        const MonomLess order(::groebner::MonomialOrder::lex);
        const Coefficients f =
            coefficientsOf(integerPolynomial(eliminant.basis.front(), order, 0, 1, 0));
        const Coefficients part = squarefreePart(f, options);
        if (part.size() < f.size())  // else squarefree already, in I
            parts.push_back(polynomialIn(static_cast<std::uint32_t>(v), part));
    }
    if (parts.empty())
        return reducedBasis(system, options);
    // The parts enter as their normal forms modulo I, which generate the
    // same ideal with I and stay below its staircase: the univariate parts
    // themselves, of the degree of the eliminants, make the last basis (its
    // proof above all) far costlier.
    const NormalForms forms = normalForms(system, parts, options);
    if (forms.cancelled)
        return Result{Outcome::cancelled, {}};
    System enlarged = system;
    for (const Polynomial& form : forms.forms)
        if (!form.empty())
            enlarged.polynomials.push_back(form);
    return reducedBasis(enlarged, options);
}

Result radical(const System& system, const Options& options) {
    return collectShortfall([&] { return radicalOf(system, options); });
}

}  // namespace groebner::solver
