// A program of a library user: built against the installed header and
// library only, it prints the basis of x^2 - y/3, x*y - 1 under lex.

#include <cstdint>
#include <iostream>

#include <solver/solver.h>

int main() {
    using namespace groebner::solver;
    // Each term as its powers, (variable, exponent) pairs, and its coefficient.
    System system{2, {{OrderKind::lex, 2}},
                  {{{{{0, 2}}, "1"}, {{{1, 1}}, "-1/3"}}, {{{{0, 1}, {1, 1}}, "1"}, {{}, "-1"}}}};
    const Result result = reducedBasis(system, Options{});
    for (const Polynomial& polynomial : result.basis) {
        for (const Term& term : polynomial) {
            std::uint32_t exponents[2] = {0, 0};
            for (const Power& power : term.powers)
                exponents[power.variable] = power.exponent;
            std::cout << ' ' << term.coefficient << '[' << exponents[0] << ',' << exponents[1]
                      << ']';
        }
        std::cout << '\n';
    }
}
