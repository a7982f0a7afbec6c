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
// Under an order with weights the module's order breaks ties by the blocks
// alone (it cannot put weights after the tags): the cofactors are as valid,
// reduced modulo that module.
//
// The identity is checked by multiplying out, so the cofactors are proven
// whatever basis gave them: the basis is computed from primes alone first,
// and computed again, proven, only when a polynomial seemed not in I or the
// check failed; a polynomial not in I is said so from a proven basis.

#include <flint/fmpq.h>
#include <flint/fmpq_mpoly.h>
#include <flint/nmod_mpoly.h>
#include <gmpxx.h>

#include <algorithm>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "algebra/gmpint.h"
#include "algebra/monom.h"
#include "algebra/polynom.h"
#include "solver/division.h"
#include "solver/library_call.h"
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

// Polynomials in FLINT's multivariate form for the check of the identity, a
// product there costing far less than in the engines' term maps: over Q
// fmpq_mpoly, over Z/p nmod_mpoly. The order inside is FLINT's lex, which
// equality does not depend on.
class IdentityCheck {
public:
    IdentityCheck(std::size_t variables, std::optional<std::uint32_t> modulus)
        : variables_(std::max<std::size_t>(variables, 1)), modulus_(modulus),
          exponents_(variables_, 0) {
        if (modulus_)
            nmod_mpoly_ctx_init(modularContext_, static_cast<slong>(variables_), ORD_LEX,
                                *modulus_);
        else
            fmpq_mpoly_ctx_init(rationalContext_, static_cast<slong>(variables_), ORD_LEX);
    }
    ~IdentityCheck() {
        if (modulus_)
            nmod_mpoly_ctx_clear(modularContext_);
        else
            fmpq_mpoly_ctx_clear(rationalContext_);
    }
    IdentityCheck(const IdentityCheck&) = delete;
    IdentityCheck& operator=(const IdentityCheck&) = delete;

    // Whether Σ c_i·f_i = p.
    bool holds(const std::vector<Polynom<mpq_class>>& cofactors,
               const std::vector<Polynom<mpq_class>>& generators, const Polynom<mpq_class>& p) {
        if (modulus_)
            return holdsIn<nmod_mpoly_struct>(cofactors, generators, p);
        return holdsIn<fmpq_mpoly_struct>(cofactors, generators, p);
    }

private:
    template <class Flint>
    struct Owned {
        explicit Owned(IdentityCheck& check) : check(check) { check.init(&value); }
        ~Owned() { check.clear(&value); }
        Owned(const Owned&) = delete;
        Owned& operator=(const Owned&) = delete;
        IdentityCheck& check;
        Flint value;
    };

    template <class Flint>
    bool holdsIn(const std::vector<Polynom<mpq_class>>& cofactors,
                 const std::vector<Polynom<mpq_class>>& generators, const Polynom<mpq_class>& p) {
        Owned<Flint> sum(*this), product(*this), cofactor(*this), generator(*this), target(*this);
        for (std::size_t i = 0; i < cofactors.size(); ++i) {
            if (cofactors[i].isNull())
                continue;
            set(&cofactor.value, cofactors[i]);
            set(&generator.value, generators[i]);
            if constexpr (std::is_same_v<Flint, nmod_mpoly_struct>) {
                nmod_mpoly_mul(&product.value, &cofactor.value, &generator.value, modularContext_);
                nmod_mpoly_add(&sum.value, &sum.value, &product.value, modularContext_);
            } else {
                fmpq_mpoly_mul(&product.value, &cofactor.value, &generator.value, rationalContext_);
                fmpq_mpoly_add(&sum.value, &sum.value, &product.value, rationalContext_);
            }
        }
        set(&target.value, p);
        if constexpr (std::is_same_v<Flint, nmod_mpoly_struct>)
            return nmod_mpoly_equal(&sum.value, &target.value, modularContext_) != 0;
        else
            return fmpq_mpoly_equal(&sum.value, &target.value, rationalContext_) != 0;
    }

    void init(nmod_mpoly_struct* a) { nmod_mpoly_init(a, modularContext_); }
    void init(fmpq_mpoly_struct* a) { fmpq_mpoly_init(a, rationalContext_); }
    void clear(nmod_mpoly_struct* a) { nmod_mpoly_clear(a, modularContext_); }
    void clear(fmpq_mpoly_struct* a) { fmpq_mpoly_clear(a, rationalContext_); }

    ulong* exponentsOf(const Monom& monomial) {
        std::fill(exponents_.begin(), exponents_.end(), 0);
        for (const auto& [variable, exponent] : monomial.getExponents())
            exponents_[variable] = exponent;
        return exponents_.data();
    }
    void set(nmod_mpoly_struct* a, const Polynom<mpq_class>& polynomial) {
        nmod_mpoly_zero(a, modularContext_);
        for (const auto& [monomial, coefficient] : polynomial.getTerms()) {
            const mpz_class numerator = coefficient.get_num() % *modulus_;
            const mpz_class denominator = coefficient.get_den() % *modulus_;
            const ulong value = nmod_mul(
                (numerator < 0 ? numerator + *modulus_ : numerator).get_ui(),
                n_invmod(denominator.get_ui(), *modulus_), modularContext_->mod);
            nmod_mpoly_push_term_ui_ui(a, value, exponentsOf(monomial), modularContext_);
        }
        nmod_mpoly_sort_terms(a, modularContext_);
        nmod_mpoly_combine_like_terms(a, modularContext_);
    }
    void set(fmpq_mpoly_struct* a, const Polynom<mpq_class>& polynomial) {
        fmpq_mpoly_zero(a, rationalContext_);
        fmpq_t value;
        fmpq_init(value);
        for (const auto& [monomial, coefficient] : polynomial.getTerms()) {
            fmpq_set_mpq(value, coefficient.get_mpq_t());
            fmpq_mpoly_push_term_fmpq_ui(a, value, exponentsOf(monomial), rationalContext_);
        }
        fmpq_clear(value);
        fmpq_mpoly_sort_terms(a, rationalContext_);
        fmpq_mpoly_combine_like_terms(a, rationalContext_);
    }

    std::size_t variables_;
    std::optional<std::uint32_t> modulus_;
    std::vector<ulong> exponents_;
    nmod_mpoly_ctx_t modularContext_;
    fmpq_mpoly_ctx_t rationalContext_;
};

Lift cofactorsOf(const System& system, const std::vector<Polynomial>& polynomials,
                 const Options& options) {
    checkOptions(system, options);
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
        IdentityCheck check(system.variables, options.modulus);
        Lift answer;
        bool served = true;
        for (std::size_t k = 0; k < polynomials.size() && served; ++k) {
            GMPint denominator;
            const Polynom<GMPint> dividend =
                integerPolynomial(tagged(polynomials[k], tags, 0), moduleOrder, k,
                                  module.variables, modulus, &denominator);
            const auto cofactors =
                cofactorsOf(division.remainder(dividend, denominator), tags, order);
            if (cofactors && check.holds(*cofactors, generators, dividends[k])) {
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

}  // namespace

Lift lift(const System& system, const std::vector<Polynomial>& polynomials,
          const Options& options) {
    return collectShortfall([&] { return cofactorsOf(system, polynomials, options); });
}

}  // namespace groebner::solver
