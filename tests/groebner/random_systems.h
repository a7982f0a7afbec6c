#pragma once
// A fixed-seed table of small random polynomial systems, shared by the tests
// that check an engine's results on it.

#include <cstdint>
#include <random>
#include <vector>

#include "tests/groebner/engine_support.h"

namespace groebner::engine_test {

struct System {
    unsigned variables;
    std::vector<std::vector<Term>> polynomials;
};

constexpr unsigned systemCount = 100;

// 2 to 4 variables, 2 polynomials (2 or 3 from 3 variables on) of 1 to 4
// terms, total degree at most 3 (2 for a third polynomial), coefficients
// -3 ... 3. The generator's raw output is reduced by hand, so
// the table is the same with every standard library.
inline std::vector<System> randomSystems() {
    std::mt19937 random(0x67726f62u);
    const auto below = [&random](unsigned bound) {
        return static_cast<unsigned>(random() % bound);
    };
    std::vector<System> systems;
    while (systems.size() < systemCount) {
        System system;
        system.variables = 2 + below(3);
        const unsigned count = 2 + below(system.variables == 2 ? 1 : 2);
        for (unsigned n = 0; n < count; ++n) {
            std::vector<Term> terms;
            const unsigned termCount = 1 + below(4);
            for (unsigned t = 0; t < termCount; ++t) {
                std::vector<std::uint32_t> exps(system.variables, 0);
                // A lone term is no constant: that would make every result 1.
                // A third polynomial is at most quadratic: three cubics make
                // lex bases far larger than the rest of the table together.
                const unsigned maxDegree = n < 2 ? 3 : 2;
                for (unsigned degree = termCount == 1 ? 1 + below(maxDegree) : below(maxDegree + 1);
                     degree > 0; --degree)
                    ++exps[below(system.variables)];
                long coef = static_cast<long>(below(6)) - 3;
                if (coef >= 0)
                    ++coef;
                terms.push_back({coef, exps});
            }
            system.polynomials.push_back(terms);
        }
        systems.push_back(system);
    }
    return systems;
}

}  // namespace groebner::engine_test
