#pragma once
// Conversion between the driver's polynomials and the modular engine's exact
// form. Only the variables that some polynomial uses get a place in the
// exponent vectors, under the order restricted to them: that changes no
// comparison of monomials in those variables.

#include <gmp.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "algebra/gmpint.h"
#include "algebra/polynom.h"
#include "solver/modular_system.h"
#include "modular/integer_polynomial.h"
#include "modular/modular_engine.h"

namespace groebner {

struct ExactForm {
    modular::IntegerSystem system;
    std::vector<std::uint32_t> variableOf;  // the driver's index of each used variable
};

// The used variables, ascending, and what the route decision needs to know.
inline modular::InputShape inputShape(const std::vector<Polynom<GMPint>>& polynomials,
                               std::vector<std::uint32_t>& usedVariables) {
    modular::InputShape shape;
    std::vector<const Monom*> leading;
    std::size_t terms = 0;
    std::map<std::uint32_t, bool> used;
    for (const auto& polynomial : polynomials) {
        if (polynomial.isNull())
            continue;
        ++shape.polynomials;
        leading.push_back(&polynomial.leadingMonomial());
        for (const auto& [monomial, coefficient] : polynomial.getTerms()) {
            ++terms;
            shape.highestDegree = std::max(shape.highestDegree, monomial.degree());
            shape.homogeneous =
                shape.homogeneous && monomial.degree() == polynomial.leadingMonomial().degree();
            shape.largestCoefficientBits = std::max(
                shape.largestCoefficientBits, mpz_sizeinbase(coefficient.get_mpz_t(), 2));
            for (const auto& entry : monomial.getExponents())
                if (entry.second != 0)
                    used[entry.first] = true;
        }
    }
    // Coprimality without the product, which could exceed the degree limit.
    shape.coprimeLeadingMonomials = true;
    for (std::size_t i = 0; i < leading.size() && shape.coprimeLeadingMonomials; ++i)
        for (std::size_t j = i + 1; j < leading.size(); ++j)
            if (!coprime(*leading[i], *leading[j])) {
                shape.coprimeLeadingMonomials = false;
                break;
            }
    usedVariables.clear();
    for (const auto& entry : used)
        usedVariables.push_back(entry.first);
    shape.denseExponents = terms * usedVariables.size();
    shape.terms = terms;
    shape.usedVariables = usedVariables.size();
    shape.monomialsOnly = terms == shape.polynomials;
    return shape;
}

// The order on the used variables alone (ascending), as the modular engine
// sees the system.
inline MonomialOrder orderOnUsed(const MonomialOrder& order,
                                 const std::vector<std::uint32_t>& usedVariables) {
    std::vector<bool> kept(usedVariables.empty() ? 0 : usedVariables.back() + 1, false);
    for (const std::uint32_t variable : usedVariables)
        kept[variable] = true;
    return order.restricted(kept);
}

// The polynomials are under `order`.
inline ExactForm toExactForm(const std::vector<Polynom<GMPint>>& polynomials,
                             const MonomialOrder& order,
                             std::vector<std::uint32_t> usedVariables) {
    ExactForm form;
    form.variableOf = std::move(usedVariables);
    const auto variables = static_cast<unsigned>(form.variableOf.size());
    form.system.variables = variables;
    form.system.order = orderOnUsed(order, form.variableOf);
    for (const auto& polynomial : polynomials) {
        if (polynomial.isNull())
            continue;
        modular::IntegerPolynomial exact;
        const auto& terms = polynomial.getTerms();
        exact.coefficients.reserve(terms.size());
        exact.exponents.reserve(terms.size() * variables);
        for (auto term = terms.rbegin(); term != terms.rend(); ++term) {
            const std::size_t first = exact.exponents.size();
            exact.exponents.resize(first + variables, 0);
            for (const auto& [variable, exponent] : term->first.getExponents()) {
                if (exponent == 0)
                    continue;
                const auto place = std::lower_bound(form.variableOf.begin(),
                                                    form.variableOf.end(), variable);
                exact.exponents[first + (place - form.variableOf.begin())] = exponent;
            }
            exact.coefficients.emplace_back(term->second.get_mpz_t());
        }
        form.system.polynomials.push_back(std::move(exact));
    }
    return form;
}

inline std::vector<Polynom<GMPint>> fromExactForm(
    std::vector<modular::IntegerPolynomial> basis, const MonomLess& order,
    const std::vector<std::uint32_t>& variableOf) {
    const std::size_t variables = variableOf.size();
    std::vector<Polynom<GMPint>> result;
    result.reserve(basis.size());
    // The coefficients move over and every element goes once converted: the
    // basis is never there twice.
    for (auto& element : basis) {
        Polynom<GMPint> polynomial(order);
        for (std::size_t term = 0; term < element.termCount(); ++term) {
            Monom monomial;
            for (std::size_t v = 0; v < variables; ++v)
                if (const std::uint32_t exponent = element.exponents[term * variables + v])
                    monomial.appendVariable(variableOf[v], exponent);
            GMPint coefficient;
            mpz_swap(coefficient.get_mpz_t(), element.coefficients[term].get_mpz_t());
            polynomial.addTerm(std::move(monomial), coefficient);
        }
        element = modular::IntegerPolynomial{};
        result.push_back(std::move(polynomial));
    }
    return result;
}

// The same basis flat, over `variables` variables (those of variableOf among
// them), for the writer: each element's terms put greatest first under the
// form's order (the engine's order restricted to the variables used, which
// ranks them as the whole order does), its coefficients moved over, and each
// element freed once converted.
inline FlatBasis flatFromExactForm(std::vector<modular::IntegerPolynomial> basis,
                                   const ExactForm& form, std::size_t variables) {
    const std::size_t used = form.variableOf.size();
    const auto compact = static_cast<unsigned>(used);
    FlatBasis flat(variables);
    std::size_t terms = 0;
    for (const auto& element : basis)
        terms += element.termCount();
    flat.reserveTerms(terms);
    std::vector<std::size_t> order;
    for (auto& element : basis) {
        const auto exponentsOf = [&](std::size_t term) {
            return element.exponents.data() + term * used;
        };
        order.resize(element.termCount());
        for (std::size_t term = 0; term < order.size(); ++term)
            order[term] = term;
        const auto greater = [&](std::size_t a, std::size_t b) {
            return form.system.order.compare(exponentsOf(a), exponentsOf(b), compact) > 0;
        };
        if (!std::is_sorted(order.begin(), order.end(), greater))
            std::sort(order.begin(), order.end(), greater);
        for (const std::size_t term : order) {
            GMPint coefficient;
            mpz_swap(coefficient.get_mpz_t(), element.coefficients[term].get_mpz_t());
            flat.appendTerm(std::move(coefficient));
            // variableOf ascends, so the powers come in ascending variables.
            for (std::size_t v = 0; v < used; ++v)
                flat.appendPower(form.variableOf[v], exponentsOf(term)[v]);
        }
        flat.closePolynomial();
        element = modular::IntegerPolynomial{};
    }
    return flat;
}

}  // namespace groebner
