#include "f4/fglm_staircase.h"

#include <algorithm>
#include <stdexcept>

namespace groebner::f4 {

namespace {

// The standard monomials are a down-set: every divisor of a standard monomial
// is standard. So they are walked variable by variable, exponent 0, 1, 2, ...
// of variable `level` on top of a fixed prefix, until a generator divides the
// monomial (prefix, exponent, then zeros). Only the generators that divide the
// prefix so far (`active`) can do that; among those, the ones whose exponents
// after `level` vanish bound the exponent of `level`.
class StaircaseWalk {
public:
    StaircaseWalk(unsigned variables, const std::vector<Exponents>& generators, std::size_t limit,
                  std::vector<std::uint32_t>* store)
        : variables(variables), generators(generators), limit(limit), store(store),
          lastVariable(generators.size()), monomial(variables, 0) {
        for (std::size_t g = 0; g < generators.size(); ++g) {
            if (generators[g].size() != variables)
                throw std::invalid_argument("a monomial with the wrong number of variables");
            unsigned last = 0;
            for (unsigned v = 0; v < variables; ++v)
                if (generators[g][v] != 0)
                    last = v + 1;
            lastVariable[g] = last;  // 0 for the monomial 1
        }
    }

    // False when the walk stopped at the limit.
    bool run() {
        std::vector<std::size_t> active(generators.size());
        for (std::size_t g = 0; g < active.size(); ++g)
            active[g] = g;
        for (std::size_t g : active)
            if (lastVariable[g] == 0)
                return true;  // 1 is a generator: nothing is standard
        return walk(0, active);
    }

    std::size_t count = 0;

private:
    bool walk(unsigned level, const std::vector<std::size_t>& active) {
        if (level == variables)
            return visit();
        std::uint32_t bound = UINT32_MAX;
        for (std::size_t g : active)
            if (lastVariable[g] == level + 1)
                bound = std::min(bound, generators[g][level]);
        std::vector<std::size_t> next;
        for (std::uint32_t e = 0; e < bound; ++e) {
            monomial[level] = e;
            next.clear();
            for (std::size_t g : active)
                if (lastVariable[g] > level + 1 && generators[g][level] <= e)
                    next.push_back(g);
            if (!walk(level + 1, next))
                return false;
        }
        monomial[level] = 0;
        return true;
    }

    bool visit() {
        if (++count > limit)
            return false;
        if (store)
            store->insert(store->end(), monomial.begin(), monomial.end());
        return true;
    }

    unsigned variables;
    const std::vector<Exponents>& generators;
    std::size_t limit;
    std::vector<std::uint32_t>* store;
    std::vector<unsigned> lastVariable;
    std::vector<std::uint32_t> monomial;
};

}  // namespace

bool isZeroDimensional(unsigned variables, const std::vector<Exponents>& generators) {
    std::vector<bool> purePower(variables, false);
    for (const Exponents& g : generators) {
        unsigned nonZero = 0;
        unsigned variable = 0;
        for (unsigned v = 0; v < variables && v < g.size(); ++v)
            if (g[v] != 0) {
                ++nonZero;
                variable = v;
            }
        if (nonZero == 0)
            return true;  // the generator 1: the quotient is 0
        if (nonZero == 1)
            purePower[variable] = true;
    }
    return std::all_of(purePower.begin(), purePower.end(), [](bool b) { return b; });
}

std::optional<std::vector<std::uint32_t>> standardMonomials(
    unsigned variables, const std::vector<Exponents>& generators, std::size_t limit) {
    if (!isZeroDimensional(variables, generators))
        return std::nullopt;
    std::vector<std::uint32_t> monomials;
    StaircaseWalk walk(variables, generators, limit, &monomials);
    if (!walk.run())
        return std::nullopt;
    return monomials;
}

std::optional<std::size_t> countStandardMonomials(unsigned variables,
                                                  const std::vector<Exponents>& generators,
                                                  std::size_t limit) {
    if (!isZeroDimensional(variables, generators))
        return std::nullopt;
    StaircaseWalk walk(variables, generators, limit, nullptr);
    if (!walk.run())
        return std::nullopt;
    return walk.count;
}


}  // namespace groebner::f4
