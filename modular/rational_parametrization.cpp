/*
 * Converts a basis in shape form between two ways of writing it, with t the last variable and f(t)
 * the element in t alone: x_v - g_v(t), and x_v - n_v(t) where n_v = g_v·f' mod f.
 * toParametrization goes forward, in place, on an image modulo one prime. fromParametrization goes
 * back over Q: UnivariateForm::of first sorts the integer polynomials into f and the right-hand
 * sides, which are then multiplied by the inverse of f' modulo f. Both directions need f' prime to
 * f and report failure when it is not.
 */
#include "modular/rational_parametrization.h"

#include <algorithm>

#include <flint/ulong_extras.h>

#include "modular/parallel.h"

namespace groebner::modular {

namespace {

// Whether every exponent but the last variable's is 0.
bool inLastVariable(const std::uint32_t* exponents, unsigned variables) {
    // The range is empty for a single variable, which makes the answer true; variables must be at
    // least 1.
    return std::all_of(exponents, exponents + variables - 1, [](std::uint32_t e) { return e == 0; });
}

// x_v alone: exponent 1 at v, 0 elsewhere.
bool isVariable(const std::uint32_t* exponents, unsigned variables, unsigned v) {
    for (unsigned u = 0; u < variables; ++u)
        if (exponents[u] != (u == v ? 1u : 0u))
            return false;
    return true;
}

}  // namespace

// The basis is written to only after every check has passed, so a false return leaves it as it
// was. With variables x, t and prime 7, f = t^2 - 2 and x - t give g = t, f' = 2t and n = 2t^2 mod
// f = 4: the element becomes x - 4, stored as x + 3.
bool toParametrization(std::vector<f4::ModularPolynomial>& basis, unsigned variables,
                       std::uint32_t prime) {
    if (variables < 2 || basis.size() != variables)
        return false;
    const unsigned last = variables - 1;
    const f4::ModularPolynomial& eliminating = basis.front();
    if (eliminating.isZero() || !inLastVariable(eliminating.exponents.data(), variables) ||
        eliminating.coefficients.front() != 1)
        return false;
    const std::uint32_t degree = eliminating.exponents[last];
    ModularUnivariate f(prime), derivative(prime), inverse(prime), g(prime), numerator(prime);
    for (std::size_t term = 0; term < eliminating.termCount(); ++term) {
        const std::uint32_t* exponents = eliminating.exponents.data() + term * variables;
        if (!inLastVariable(exponents, variables))
            return false;
        nmod_poly_set_coeff_ui(f.get(), exponents[last], eliminating.coefficients[term]);
    }
    // The elements must ascend by leading variable: with x0, x1, x2, basis[1] leads with x1 and
    // basis[2] with x0. As the size equals the number of variables, last - k stops at 0.
    for (std::size_t k = 1; k < basis.size(); ++k) {
        const f4::ModularPolynomial& element = basis[k];
        if (element.isZero() || !isVariable(element.exponents.data(), variables, last - k) ||
            element.coefficients.front() != 1)
            return false;
        for (std::size_t term = 1; term < element.termCount(); ++term) {
            const std::uint32_t* exponents = element.exponents.data() + term * variables;
            if (!inLastVariable(exponents, variables) || exponents[last] >= degree)
                return false;
        }
    }
    nmod_poly_derivative(derivative.get(), f.get());
    if (!nmod_poly_invmod(inverse.get(), derivative.get(), f.get()))
        return false;  // f' shares a factor with f: no parametrization modulo this prime
    for (std::size_t k = 1; k < basis.size(); ++k) {
        f4::ModularPolynomial& element = basis[k];
        // g is reused from one element to the next, and only the powers present are set below;
        // without the reset, old coefficients would remain.
        nmod_poly_zero(g.get());
        for (std::size_t term = 1; term < element.termCount(); ++term)  // g = -(the tail)
            nmod_poly_set_coeff_ui(g.get(), element.exponents[term * variables + last],
                                   prime - element.coefficients[term]);
        nmod_poly_mulmod(numerator.get(), g.get(), derivative.get(), f.get());
        // Cuts the element down to its leading term x_v; the old tail has already been read into
        // g.
        element.exponents.resize(variables);
        element.coefficients.resize(1);
        // Descending powers keep the terms in order. A zero numerator has degree -1, which leaves
        // x_v alone.
        for (slong power = nmod_poly_degree(numerator.get()); power >= 0; --power) {
            const ulong c = nmod_poly_get_coeff_ui(numerator.get(), power);
            if (c == 0)
                continue;
            element.exponents.insert(element.exponents.end(), variables, 0);
            element.exponents.back() = static_cast<std::uint32_t>(power);
            element.coefficients.push_back(static_cast<std::uint32_t>(prime - c));
        }
    }
    return true;
}

// Accepts the elements in any order. The right-hand sides become rational: 3x - 6t + 2 has the
// tail -6t + 2, which divided by -3 gives g = 2t - 2/3. f keeps its integer scaling.
std::unique_ptr<UnivariateForm> UnivariateForm::of(const std::vector<IntegerPolynomial>& list,
                                                   unsigned variables) {
    if (variables == 0 || list.size() != variables)
        return nullptr;
    auto form = std::unique_ptr<UnivariateForm>(new UnivariateForm(variables));
    const unsigned last = variables - 1;
    std::vector<bool> seen(variables, false);
    Fmpz coefficient;
    for (const auto& element : list) {
        if (element.isZero())
            return nullptr;
        const std::uint32_t* leading = element.exponents.data();
        // Stays at last when the leading monomial is a power of t; products and higher powers such
        // as x·t or x^2 are refused by isVariable below.
        unsigned variable = last;  // whose element this is
        for (unsigned v = 0; v < last; ++v)
            if (leading[v] != 0)
                variable = v;
        if (variable != last && !isVariable(leading, variables, variable))
            return nullptr;
        // As many elements as variables and no variable twice means that none is left out.
        if (seen[variable])
            return nullptr;
        seen[variable] = true;
        RationalPolynomial& target = variable == last ? form->f : form->g[variable];
        for (std::size_t term = variable == last ? 0 : 1; term < element.termCount(); ++term) {
            const std::uint32_t* exponents = element.exponents.data() + term * variables;
            if (!inLastVariable(exponents, variables))
                return nullptr;
            fmpz_set_mpz(coefficient.get(), element.coefficients[term].get_mpz_t());
            fmpq_poly_set_coeff_fmpz(target.get(), exponents[last], coefficient.get());
        }
        if (variable != last) {  // g = -(the rest) / c
            fmpz_set_mpz(coefficient.get(), element.coefficients.front().get_mpz_t());
            fmpz_neg(coefficient.get(), coefficient.get());
            fmpq_poly_scalar_div_fmpz(target.get(), target.get(), coefficient.get());
        }
    }
    return form;
}

// The result keeps the order of the input. For f = t^2 - 2 and x - 4, the inverse of f' = 2t is
// t/4, and 4·t/4 gives back x - t.
std::optional<std::vector<IntegerPolynomial>> fromParametrization(
    const std::vector<IntegerPolynomial>& parametrization, unsigned variables, unsigned threads) {
    const auto form = UnivariateForm::of(parametrization, variables);
    if (!form || fmpq_poly_degree(form->f.get()) < 1)
        return std::nullopt;
    // n_i was formed with the derivative of the monic f, not of its
    // primitive multiple. The form reads the n_i as its g.
    RationalPolynomial monic, derivative, gcd, inverse, cofactor;
    // For f = 2t^2 - 1 the derivative must be 2t, from t^2 - 1/2, and not 4t, which would halve
    // the recovered g.
    fmpq_poly_make_monic(monic.get(), form->f.get());
    fmpq_poly_derivative(derivative.get(), monic.get());
    // The identity inverse·f' + cofactor·f = 1 makes the first cofactor the inverse of f' modulo
    // f.
    fmpq_poly_xgcd(gcd.get(), inverse.get(), cofactor.get(), derivative.get(), form->f.get());
    if (!fmpq_poly_is_one(gcd.get()))
        return std::nullopt;
    std::vector<IntegerPolynomial> basis(parametrization.size());
    // The tasks share form and inverse read-only and write only to their own basis[index], so they
    // need no lock.
    parallelFor(basis.size(), threads, [&](std::size_t index, unsigned) {
        const IntegerPolynomial& element = parametrization[index];
        if (inLastVariable(element.exponents.data(), variables)) {
            basis[index] = element;  // f
            return true;
        }
        unsigned variable = 0;
        // Ends before the last variable, since inLastVariable was false.
        while (element.exponents[variable] == 0)
            ++variable;
        RationalPolynomial g;  // n·(f')^-1 mod f
        fmpq_poly_mul(g.get(), form->g[variable].get(), inverse.get());
        fmpq_poly_rem(g.get(), g.get(), form->f.get());
        // x_v - g(t) with g = G / d: d·x_v - G(t), primitive since gcd(d, G) = 1.
        IntegerPolynomial& lex = basis[index];
        lex.exponents.assign(variables, 0);
        lex.exponents[variable] = 1;
        lex.coefficients.emplace_back();
        fmpz_get_mpz(lex.coefficients.back().get_mpz_t(), fmpq_poly_denref(g.get()));
        // The numerator is stored densely, so zeros are skipped; g = 0 has denominator 1 and gives
        // x_v alone.
        for (slong power = fmpq_poly_degree(g.get()); power >= 0; --power) {
            const fmpz* c = fmpq_poly_numref(g.get()) + power;
            if (fmpz_is_zero(c))
                continue;
            lex.exponents.insert(lex.exponents.end(), variables, 0);
            lex.exponents.back() = static_cast<std::uint32_t>(power);
            lex.coefficients.emplace_back();
            fmpz_get_mpz(lex.coefficients.back().get_mpz_t(), c);
            mpz_neg(lex.coefficients.back().get_mpz_t(), lex.coefficients.back().get_mpz_t());
        }
        makePrimitive(lex);
        return true;
    });
    return basis;
}

}  // namespace groebner::modular
