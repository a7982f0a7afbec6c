#pragma once
// Small systems for the library's tests, as plain data.

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "solver/solver.h"

namespace groebner::solver {

// A polynomial from terms written as (exponent vector, coefficient), one
// exponent per variable, as the tests' systems are easiest to read.
inline Polynomial dense(
    std::initializer_list<std::pair<std::vector<std::uint32_t>, std::string>> terms) {
    Polynomial polynomial;
    for (const auto& [exponents, coefficient] : terms) {
        Term& term = polynomial.emplace_back();
        for (std::size_t v = 0; v < exponents.size(); ++v)
            if (exponents[v] != 0)
                term.powers.push_back({static_cast<std::uint32_t>(v), exponents[v]});
        term.coefficient = coefficient;
    }
    return polynomial;
}

inline System systemOf(std::size_t variables, OrderKind kind, std::vector<Polynomial> polynomials) {
    System system;
    system.variables = variables;
    system.order = {{kind, variables}};
    system.polynomials = std::move(polynomials);
    return system;
}

// cyclic-n: the sums of the products of k cyclically consecutive variables,
// k = 1 .. n-1, and x1 ... xn - 1. Long enough at n = 7 that a cancellation
// comes in the middle of it.
inline System cyclic(std::size_t n) {
    std::vector<Polynomial> polynomials;
    for (std::size_t k = 1; k < n; ++k) {
        Polynomial sum;
        for (std::size_t start = 0; start < n; ++start) {
            Term term{{}, "1"};
            for (std::size_t j = 0; j < k; ++j)
                term.powers.push_back({static_cast<std::uint32_t>((start + j) % n), 1});
            std::sort(term.powers.begin(), term.powers.end(),
                      [](const Power& a, const Power& b) { return a.variable < b.variable; });
            sum.push_back(term);
        }
        polynomials.push_back(sum);
    }
    polynomials.push_back(dense({{std::vector<std::uint32_t>(n, 1), "1"},
                                 {std::vector<std::uint32_t>(n, 0), "-1"}}));
    return systemOf(n, OrderKind::grevlex, polynomials);
}

}  // namespace groebner::solver
