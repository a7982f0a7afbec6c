#pragma once
// Small systems for the library's tests, as plain data.

#include <cstdint>
#include <vector>

#include "solver/solver.h"

namespace groebner::solver {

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
            Term term{std::vector<std::uint32_t>(n, 0), "1"};
            for (std::size_t j = 0; j < k; ++j)
                term.exponents[(start + j) % n] = 1;
            sum.push_back(term);
        }
        polynomials.push_back(sum);
    }
    polynomials.push_back({{std::vector<std::uint32_t>(n, 1), "1"},
                           {std::vector<std::uint32_t>(n, 0), "-1"}});
    return systemOf(n, OrderKind::grevlex, polynomials);
}

}  // namespace groebner::solver
