// A program of a library user: built against the installed header and
// library only, it prints the basis of x^2 - y/3, x*y - 1 under lex.

#include <iostream>

#include <solver/solver.h>

int main() {
    using namespace groebner::solver;
    System system{2, {{OrderKind::lex, 2}},
                  {{{{2, 0}, "1"}, {{0, 1}, "-1/3"}}, {{{1, 1}, "1"}, {{0, 0}, "-1"}}}};
    const Result result = reducedBasis(system, Options{});
    for (const Polynomial& polynomial : result.basis) {
        for (const Term& term : polynomial)
            std::cout << ' ' << term.coefficient << '[' << term.exponents[0] << ','
                      << term.exponents[1] << ']';
        std::cout << '\n';
    }
}
