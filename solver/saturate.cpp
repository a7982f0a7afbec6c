// saturate: the saturation I : f^∞ of the ideal I of a system, the
// polynomials g with f^k·g in I for some k. It is (I + (1 - u·f)) ∩ Q[x]
// for a new variable u: the elimination of u.

#include <cstdint>
#include <string>
#include <vector>

#include "solver/plain_form.h"
#include "solver/solver.h"

namespace groebner::solver {

namespace {

// The coefficient's negation, in the same decimal form.
std::string negated(const std::string& coefficient) {
    if (!coefficient.empty() && coefficient[0] == '-')
        return coefficient.substr(1);
    std::string result(1, '-');
    const std::size_t sign = !coefficient.empty() && coefficient[0] == '+' ? 1 : 0;
    result.append(coefficient, sign, std::string::npos);
    return result;
}

}  // namespace

System saturationSystem(const System& system, const Polynomial& f) {
    const auto u = static_cast<std::uint32_t>(system.variables);
    System saturation = system;
    saturation.variables = system.variables + 1;
    saturation.order.push_back({OrderKind::lex, 1});
    if (!saturation.weights.empty())
        saturation.weights.push_back(0);
    Polynomial oneMinusUf;
    oneMinusUf.reserve(f.size() + 1);
    for (std::size_t t = 0; t < f.size(); ++t) {
        Term term = f[t];
        for (const Power& power : term.powers)
            if (power.variable >= u)
                throw InvalidInput("saturate: the polynomial, term " + std::to_string(t + 1) +
                                   ": variable " + std::to_string(power.variable) +
                                   " is not one of the system's " +
                                   std::to_string(system.variables));
        term.powers.push_back({u, 1});
        term.coefficient = negated(term.coefficient);
        oneMinusUf.push_back(std::move(term));
    }
    oneMinusUf.push_back({{}, "1"});
    saturation.polynomials.push_back(std::move(oneMinusUf));
    return saturation;
}

Result saturate(const System& system, const Polynomial& f, const Options& options) {
    checkOptions(system, options);
    return eliminate(saturationSystem(system, f), {system.variables}, options);
}

}  // namespace groebner::solver
