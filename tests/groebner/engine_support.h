#pragma once
// Test helpers for the engine: build monomials, polynomials and bases from
// short literal lists, print them readably, and compare them with messages
// that show both sides.
//
//   poly<LexLess>({{2, {1, 0}}, {-3, {}}})   is 2*x - 3
//
// Each term is {coefficient, {exponent of variable 0, of variable 1, ...}};
// trailing exponents may be left out, zero exponents are not stored. The
// variables print as x, y, z, w (variable 0 is the greatest), then v4, v5, ...

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "algebra/gmpint.h"
#include "algebra/monom.h"
#include "tests/algebra/plain_orders.h"
#include "algebra/polynom.h"
#include "groebner/groebner.h"
#include "tests/algebra/test_support.h"

namespace groebner::engine_test {

struct Term {
    long coef;
    std::vector<std::uint32_t> exps;
};

using algebra_test::num;

inline Monom mono(const std::vector<std::uint32_t>& exps) {
    Monom m;
    for (std::uint32_t index = 0; index < exps.size(); ++index)
        if (exps[index] != 0)
            m[index] = exps[index];
    return m;
}

// The polynomials and bases of the tests, under any order; the parameter
// names the order a test means, for its reader.
template <class Order = void>
using Poly = Polynom<GMPint>;

template <class Order = void>
using Basis = Polynombasis<GMPint>;

inline Poly<> poly(const std::vector<Term>& terms, const MonomLess& order) {
    Poly<> p(order);
    for (const Term& term : terms)
        p.addNom(mono(term.exps), num(term.coef));
    return p;
}

template <class Order>
Poly<> poly(const std::vector<Term>& terms) {
    return poly(terms, Order());
}

// A basis filled with addPolynom, so its elements are primitive and distinct.
inline Basis<> basis(const std::vector<Poly<>>& elements) {
    Basis<> b;
    for (const auto& element : elements)
        b.addPolynom(element);
    return b;
}

template <class Order>
Basis<> basis(const std::vector<Poly<>>& elements) {
    return basis(elements);
}

inline std::vector<Poly<>> elements(const Basis<>& b) {
    std::vector<Poly<>> result;
    for (unsigned position = 0; position < b.getSize(); ++position)
        result.push_back(b[position]);
    return result;
}

// Greatest term first, as a reader writes it: 2*x*y - y^2 + 3. Every stored
// term and exponent shows, so two polynomials print alike only when they are
// equal.
inline std::string show(const Monom& m) { return algebra_test::str(m); }

inline std::string show(const Poly<>& p) { return algebra_test::str(p); }

inline std::string show(const std::vector<Poly<>>& list) {
    std::string text = "[";
    for (std::size_t position = 0; position < list.size(); ++position)
        text += (position ? ", " : "") + show(list[position]);
    return text + "]";
}

inline std::string show(const Basis<>& b) { return show(elements(b)); }

// EXPECT_PRED_FORMAT2(samePoly, actual, expected): exact equality of the terms.
inline ::testing::AssertionResult samePoly(const char* actualText, const char* expectedText,
                                           const Poly<>& actual, const Poly<>& expected) {
    if (actual == expected)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actualText << " is " << show(actual) << "\n"
                                         << expectedText << " is " << show(expected);
}

// EXPECT_PRED_FORMAT2(sameElements, basis, {expected...}): the same elements,
// exactly, at the same positions.
inline ::testing::AssertionResult sameElements(const char* actualText, const char* expectedText,
                                               const Basis<>& actual,
                                               const std::vector<Poly<>>& expected) {
    if (elements(actual) == expected)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actualText << " is " << show(actual) << "\n"
                                         << expectedText << " is " << show(expected);
}

}  // namespace groebner::engine_test
