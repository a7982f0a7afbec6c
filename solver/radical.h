#pragma once
// The radical of a zero-dimensional ideal I, by Seidenberg's lemma: over a
// perfect field (Q, Z/p), a zero-dimensional ideal that holds, for every
// variable x, a squarefree polynomial in x alone is radical. For each x the
// eliminant, the generator of I ∩ k[x], is found by elimination; its
// squarefree part lies in the radical, and I with those parts added is the
// radical. Over Q the squarefree part is f/gcd(f, f'); over Z/p that fails
// for a factor whose multiplicity p divides (f' may vanish on it), so it is
// the product of the distinct irreducible factors of f, which holds for
// every p.

#include <flint/fmpq_poly.h>
#include <flint/fmpz.h>
#include <flint/nmod_poly.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "algebra/gmpint.h"
#include "algebra/monomial_order.h"
#include "algebra/polynom.h"
#include "algebra/progress.h"
#include "algebra/statistics.h"
#include "modular/flint_number.h"
#include "solver/engine.h"
#include "solver/intersection.h"
#include "solver/solver.h"

namespace groebner {

// The squarefree part of f, a polynomial in the variable v alone (over Z/p
// with residues for coefficients), under f's order: primitive over Q, monic
// over Z/p.
inline Polynom<GMPint> squarefreePart(const Polynom<GMPint>& f, std::uint32_t v,
                                      const solver::Options& options) {
    const auto exponentOf = [v](const Monom& monomial) {
        const auto found = monomial.getExponents().find(v);
        return found == monomial.getExponents().end() ? 0 : static_cast<slong>(found->second);
    };
    Polynom<GMPint> result(f.order());
    const auto addPower = [&](slong exponent, GMPint coefficient) {
        Monom monomial;
        if (exponent > 0)
            monomial.appendVariable(v, static_cast<std::uint32_t>(exponent));
        result.addNom(std::move(monomial), coefficient);
    };
    if (options.modulus) {
        modular::ModularUnivariate univariate(*options.modulus), part(*options.modulus);
        for (const auto& [monomial, coefficient] : f.getTerms())
            nmod_poly_set_coeff_ui(univariate.get(), exponentOf(monomial),
                                   coefficient.residue(*options.modulus));
        nmod_poly_factor_t factors;
        nmod_poly_factor_init(factors);
        nmod_poly_factor(factors, univariate.get());
        nmod_poly_one(part.get());
        for (slong k = 0; k < factors->num; ++k)
            nmod_poly_mul(part.get(), part.get(), factors->p + k);
        nmod_poly_factor_clear(factors);
        for (slong k = nmod_poly_degree(part.get()); k >= 0; --k)
            if (const ulong c = nmod_poly_get_coeff_ui(part.get(), k); c != 0) {
                GMPint value;
                value = static_cast<long>(c);
                addPower(k, value);
            }
        return result;
    }
    modular::RationalPolynomial univariate, derivative, divisor, part;
    for (const auto& [monomial, coefficient] : f.getTerms()) {
        modular::Fmpz value;
        fmpz_set_mpz(value.get(), coefficient.get_mpz_t());
        fmpq_poly_set_coeff_fmpz(univariate.get(), exponentOf(monomial), value.get());
    }
    fmpq_poly_derivative(derivative.get(), univariate.get());
    fmpq_poly_gcd(divisor.get(), univariate.get(), derivative.get());
    fmpq_poly_div(part.get(), univariate.get(), divisor.get());
    // The numerators over the common denominator, made primitive below.
    modular::Fmpz numerator;
    for (slong k = fmpq_poly_degree(part.get()); k >= 0; --k) {
        fmpz_set(numerator.get(), part.get()->coeffs + k);
        if (fmpz_is_zero(numerator.get()))
            continue;
        GMPint value;
        fmpz_get_mpz(value.get_mpz_t(), numerator.get());
        addPower(k, value);
    }
    result.reduce();
    return result;
}

// The reduced basis of the radical of the ideal of the polynomials (under
// `order`, in `variables` variables), which must have finitely many
// solutions: solver::InfinitelyManySolutions otherwise. The unit ideal is its own radical.
inline std::vector<Polynom<GMPint>> radicalOf(const std::vector<Polynom<GMPint>>& polynomials,
                                              const MonomialOrder& order, unsigned variables,
                                              const solver::Options& options,
                                              Progress& progress, Statistics& statistics) {
    std::vector<Polynom<GMPint>> generators = polynomials;
    for (unsigned v = 0; v < variables; ++v) {
        std::vector<bool> eliminated(variables, true);
        eliminated[v] = false;
        const auto eliminant =
            eliminationIdeal(polynomials, eliminated, order, options, progress, statistics);
        if (eliminant.empty())
            throw solver::InfinitelyManySolutions(
                "the ideal has infinitely many solutions: its radical is computed for finitely "
                "many alone");
        auto part = squarefreePart(eliminant.front(), v, options);
        if (part.leadingMonomial() == eliminant.front().leadingMonomial())
            continue;  // squarefree already: it is in I
        generators.push_back(std::move(part));
    }
    return computeBasis(generators, MonomLess(order), variables, options, progress, statistics);
}

}  // namespace groebner
