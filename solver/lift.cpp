// lift: the cofactors c_1 .. c_m of a polynomial p of I = <f_1, ..., f_m>,
// p = Σ c_i·f_i, by a Gröbner basis of the module of the rows
// (f_i, e_i) in k[x]^(1+m), written as an ideal: a tag variable e_0 for the
// first component and e_1 .. e_m for the others, the generators
// e_0·f_i - e_i, and every product e_j·e_k in the ideal too, so that its
// elements of tag degree one are the module's (Σ a_i f_i)·e_0 - Σ a_i e_i and
// the rest costs nothing. The tags come first, compared before x: a position
// over term order with e_0 the greatest, under which an element with a
// non-zero first component leads in e_0. The normal form of p·e_0 then has no
// term in e_0 exactly when p lies in I, and is Σ c_i e_i: p·e_0 - Σ c_i e_i
// is in the module, e_0·Σ a_i f_i - Σ a_i e_i, so c_i = a_i and p = Σ c_i f_i.
//
// The identity is checked by multiplying out, so the cofactors are proven
// whatever basis gave them: the basis is computed from primes alone first,
// and computed again, proven, only when a polynomial seemed not in I or the
// check failed; a polynomial not in I is said so from a proven basis.

#include <gmpxx.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

#include "algebra/gmpint.h"
#include "algebra/monom.h"
#include "algebra/polynom.h"
#include "solver/division.h"
#include "solver/plain_form.h"
#include "solver/solver.h"

namespace groebner::solver {

namespace {

// The polynomial with its variables moved up by `tags` and, with `tag`, times
// that tag variable.
Polynomial tagged(const Polynomial& polynomial, std::uint32_t tags, std::optional<std::uint32_t> tag) {
    Polynomial moved = polynomial;
    for (Term& term : moved) {
        for (Power& power : term.powers)
            power.variable += tags;
        if (tag)
            term.powers.insert(term.powers.begin(), Power{*tag, 1});
    }
    return moved;
}

// The system of the module: tags e_0 .. e_m, then the system's variables.
System moduleSystem(const System& system) {
    const auto tags = static_cast<std::uint32_t>(system.polynomials.size() + 1);
    System module;
    module.variables = system.variables + tags;
    module.order.push_back({OrderKind::lex, tags});
    module.order.insert(module.order.end(), system.order.begin(), system.order.end());
    for (std::uint32_t i = 1; i < tags; ++i) {
        Polynomial generator = tagged(system.polynomials[i - 1], tags, 0);
        generator.push_back(Term{{{i, 1}}, "-1"});
        module.polynomials.push_back(std::move(generator));
    }
    for (std::uint32_t j = 0; j < tags; ++j)
        for (std::uint32_t k = j; k < tags; ++k)
            module.polynomials.push_back(
                {j == k ? Term{{{j, 2}}, "1"} : Term{{{j, 1}, {k, 1}}, "1"}});
    return module;
}

// The cofactors read off the normal form of p·e_0 (in the module's
// numbering): the terms in e_i, i ≥ 1, go to c_i, e_i and the tags' shift
// taken off. Nothing when a term is in e_0 (or in no tag, which cannot be):
// p is then not in the ideal of the basis.
std::optional<std::vector<Polynom<mpq_class>>> cofactorsOf(const Polynom<mpq_class>& form,
                                                           std::uint32_t tags,
                                                           const MonomLess& order) {
    std::vector<Polynom<mpq_class>> cofactors(tags - 1, Polynom<mpq_class>(order));
    for (const auto& [monomial, coefficient] : form.getTerms()) {
        std::optional<std::uint32_t> tag;
        Monom rest;
        for (const auto& [variable, exponent] : monomial.getExponents()) {
            if (exponent == 0)
                continue;
            if (variable < tags)
                tag = variable;
            else
                rest[variable - tags] = exponent;
        }
        if (!tag || *tag == 0)
            return std::nullopt;
        cofactors[*tag - 1].addNom(std::move(rest), coefficient);
    }
    return cofactors;
}

// Whether Σ c_i·f_i - p vanishes: over Q exactly, over Z/p every coefficient
// a multiple of p (the denominators are units there).
bool identityHolds(const std::vector<Polynom<mpq_class>>& cofactors,
                   const std::vector<Polynom<mpq_class>>& generators,
                   const Polynom<mpq_class>& p, std::optional<std::uint32_t> modulus) {
    Polynom<mpq_class> difference = p * mpq_class(-1);
    for (std::size_t i = 0; i < cofactors.size(); ++i)
        for (const auto& [monomial, coefficient] : cofactors[i].getTerms())
            difference += generators[i] * monomial * coefficient;
    for (const auto& [monomial, coefficient] : difference.getTerms()) {
        if (!modulus)
            return false;
        if (mpz_class(coefficient.get_num() % *modulus) != 0)
            return false;
    }
    return true;
}

}  // namespace

Lift lift(const System& system, const std::vector<Polynomial>& polynomials,
          const Options& options) {
    checkOptions(system, options);
    refuseWeights(system, "lift");
    const MonomLess order(engineOrder(system.order));
    std::vector<Polynom<mpq_class>> generators, dividends;
    for (std::size_t i = 0; i < system.polynomials.size(); ++i)
        generators.push_back(rationalPolynomial(system.polynomials[i], order, i, system.variables));
    const std::uint32_t modulus = options.modulus.value_or(0);
    for (std::size_t k = 0; k < polynomials.size(); ++k) {
        // Read here for the errors' places: a variable outside the system, a
        // denominator without inverse.
        integerPolynomial(polynomials[k], order, k, system.variables, modulus);
        dividends.push_back(rationalPolynomial(polynomials[k], order, k, system.variables));
    }

    const System module = moduleSystem(system);
    const auto tags = static_cast<std::uint32_t>(system.polynomials.size() + 1);
    const MonomLess moduleOrder(engineOrder(module.order));
    // Over Q from primes alone first, proven when that did not serve; over
    // Z/p the basis is exact at once.
    for (const bool proven : {options.modulus.has_value(), true}) {
        Options pass = options;
        pass.probabilistic = !proven;
        const Result basis = reducedBasis(module, pass);
        if (basis.outcome == Outcome::cancelled)
            return Lift{true, {}, std::nullopt};
        Division division(integerPolynomials(basis.basis, moduleOrder, module.variables, 0),
                          moduleOrder, static_cast<unsigned>(module.variables), options.modulus);
        Lift answer;
        bool served = true;
        for (std::size_t k = 0; k < polynomials.size() && served; ++k) {
            GMPint denominator;
            const Polynom<GMPint> dividend =
                integerPolynomial(tagged(polynomials[k], tags, 0), moduleOrder, k,
                                  module.variables, modulus, &denominator);
            const auto cofactors =
                cofactorsOf(division.remainder(dividend, denominator), tags, order);
            if (cofactors && identityHolds(*cofactors, generators, dividends[k], options.modulus)) {
                answer.cofactors.push_back(plainPolynomials(*cofactors));
            } else if (proven && !cofactors) {
                answer.cofactors.clear();
                answer.notInIdeal = k;
                return answer;
            } else if (proven) {
                throw std::logic_error("lift: the cofactors from a proven basis fail the identity");
            } else {
                served = false;
            }
        }
        if (served)
            return answer;
    }
    throw std::logic_error("lift: no pass served");
}

}  // namespace groebner::solver
