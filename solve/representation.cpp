/*
 * Reads the solution structure of a polynomial ideal off a basis that the caller has already
 * computed. shapePosition turns a lex basis of the right form into an eliminant in the last
 * variable t plus one fraction in t per coordinate. dimension looks at leading monomials alone,
 * and lastVariableEliminant picks out a single element. They all take the first stored term as the
 * leading one where they need it, so terms must arrive from the greatest monomial down.
 */
#include "solve/representation.h"

#include <cstdint>

namespace groebner::solve {

namespace {

using modular::IntegerPolynomial;

const std::uint32_t* exponentsOf(const IntegerPolynomial& polynomial, std::size_t term,
                                 unsigned variables) {
    // Exponents lie in one flat array, `variables` entries per term, so the pointer addresses a
    // whole row.
    return polynomial.exponents.data() + term * variables;
}

// Whether every term of the polynomial involves the last variable at most.
bool inLastVariableOnly(const IntegerPolynomial& polynomial, unsigned variables) {
    for (std::size_t term = 0; term < polynomial.termCount(); ++term) {
        const std::uint32_t* exponents = exponentsOf(polynomial, term, variables);
        // Written as v + 1 < variables so that zero variables cannot wrap the unsigned bound.
        // Constants pass this test too, and callers that mind must check the degree.
        for (unsigned v = 0; v + 1 < variables; ++v)
            if (exponents[v] != 0)
                return false;
    }
    return true;
}

// A polynomial in the last variable alone as coefficients from degree 0 up,
// times `sign`.
Univariate inLastVariable(const IntegerPolynomial& polynomial, unsigned variables, int sign) {
    Univariate result;
    for (std::size_t term = 0; term < polynomial.termCount(); ++term) {
        const std::uint32_t degree = exponentsOf(polynomial, term, variables)[variables - 1];
        // Degrees without a term stay zero: t^3 - 2 becomes {-2, 0, 0, 1}. A polynomial without
        // terms gives an empty vector.
        if (result.size() <= degree)
            result.resize(degree + 1);
        result[degree] = sign * polynomial.coefficients[term];
    }
    return result;
}

// The variable of a leading monomial that is that variable alone, or -1.
int linearVariable(const std::uint32_t* exponents, unsigned variables) {
    // Stays -1 for a constant; x^2 and x*y are turned down in the loop, by the exponent and by the
    // second variable.
    int found = -1;
    for (unsigned v = 0; v < variables; ++v) {
        if (exponents[v] == 0)
            continue;
        if (exponents[v] != 1 || found >= 0)
            return -1;
        found = static_cast<int>(v);
    }
    return found;
}

// The largest set of variables, grown from `chosen` with the variables from
// `next` on, that contains the support of no leading monomial.
int largestIndependentSet(const std::vector<std::vector<unsigned>>& supports,
                          std::vector<bool>& chosen, unsigned next, int size, int best) {
    const auto variables = static_cast<unsigned>(chosen.size());
    // Even taking all the remaining variables could not beat `best`, so the branch is cut. Getting
    // past this test with none left means that size is greater than best.
    if (size + static_cast<int>(variables - next) <= best)
        return best;
    if (next == variables)
        return size;
    // Try the set with this variable first. If it now contains some support, every larger set does
    // too, so that branch is not followed.
    chosen[next] = true;
    bool independent = true;
    for (const auto& support : supports) {
        bool inside = true;
        for (const unsigned v : support)
            inside = inside && chosen[v];
        if (inside) {
            independent = false;
            break;
        }
    }
    if (independent)
        best = largestIndependentSet(supports, chosen, next + 1, size + 1, best);
    // `chosen` is shared by the whole recursion, so the entry is reset before the sets without
    // this variable are tried.
    chosen[next] = false;
    return largestIndependentSet(supports, chosen, next + 1, size, best);
}

}  // namespace

std::optional<UnivariateRepresentation> shapePosition(const std::vector<IntegerPolynomial>& basis,
                                                      unsigned variables, bool dropLast) {
    // One element per variable is required. As `seen` refuses a second element for the same
    // variable, passing the loop means that each variable, t included, has exactly one.
    if (variables == 0 || basis.size() != variables)
        return std::nullopt;
    UnivariateRepresentation representation;
    representation.coordinates.resize(variables);
    std::vector<bool> seen(variables, false);
    for (const auto& element : basis) {
        if (element.isZero())
            return std::nullopt;
        const std::uint32_t* leading = exponentsOf(element, 0, variables);
        if (inLastVariableOnly(element, variables)) {
            // A nonzero constant also lands here; its degree 0 in t rules it out as an eliminant.
            if (seen[variables - 1] || leading[variables - 1] == 0)
                return std::nullopt;
            seen[variables - 1] = true;
            representation.eliminant = inLastVariable(element, variables, 1);
            continue;
        }
        // c x_j + (terms in t): x_j = -(terms in t) / c.
        const int j = linearVariable(leading, variables);
        if (j < 0 || seen[j])
            return std::nullopt;
        // Everything after the leading term moves to the other side, hence the sign -1 below: 3x +
        // 2t^2 - 5 gives numerator {5, 0, -2} over denominator 3. An element that is only c*x
        // leaves an empty numerator, the value 0.
        IntegerPolynomial rest;
        rest.exponents.assign(element.exponents.begin() + variables, element.exponents.end());
        rest.coefficients.assign(element.coefficients.begin() + 1, element.coefficients.end());
        if (!inLastVariableOnly(rest, variables))
            return std::nullopt;
        seen[j] = true;
        representation.coordinates[j] = {inLastVariable(rest, variables, -1),
                                         element.coefficients[0]};
    }
    // The last coordinate is t itself, the polynomial {0, 1} over 1; with dropLast it is removed
    // again, leaving the other coordinates still expressed in t.
    representation.coordinates[variables - 1] = {Univariate{0, 1}, 1};
    if (dropLast)
        representation.coordinates.pop_back();
    return representation;
}

int dimension(const std::vector<IntegerPolynomial>& basis, unsigned variables) {
    // Only which variables occur in a leading monomial matters here, not their powers, except that
    // a constant one means the unit ideal.
    std::vector<std::vector<unsigned>> supports;
    std::vector<bool> purePower(variables, false);
    for (const auto& element : basis) {
        if (element.isZero())
            continue;
        std::vector<unsigned> support;
        const std::uint32_t* leading = exponentsOf(element, 0, variables);
        for (unsigned v = 0; v < variables; ++v)
            if (leading[v] != 0)
                support.push_back(v);
        if (support.empty())
            return -1;
        if (support.size() == 1)
            purePower[support[0]] = true;
        supports.push_back(std::move(support));
    }
    // A pure power of every variable among the leading monomials means finitely many zeros, so the
    // search is skipped. Zero variables also end here with 0, unless a constant was met.
    bool zeroDimensional = true;
    for (const bool pure : purePower)
        zeroDimensional = zeroDimensional && pure;
    if (zeroDimensional)
        return 0;
    std::vector<bool> chosen(variables, false);
    // For leading monomials x^2 and x*y, the set {x} contains the first support while {y} contains
    // neither, so the result is 1. An empty basis gives the number of variables.
    return largestIndependentSet(supports, chosen, 0, 0, 0);
}

std::optional<Univariate> lastVariableEliminant(const std::vector<IntegerPolynomial>& basis,
                                                unsigned variables) {
    // The first match is returned, which is enough for a reduced lex basis, since it holds at most
    // one such element.
    for (const auto& element : basis)
        if (!element.isZero() && inLastVariableOnly(element, variables))
            return inLastVariable(element, variables, 1);
    return std::nullopt;
}

}  // namespace groebner::solve
