#include "modular/monomial_order.h"

namespace groebner::modular {

namespace {

int compareLex(const std::uint32_t* a, const std::uint32_t* b, unsigned from, unsigned to) {
    for (unsigned v = from; v < to; ++v)
        if (a[v] != b[v])
            return a[v] < b[v] ? -1 : 1;
    return 0;
}

int compareNumbers(std::uint64_t a, std::uint64_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

}  // namespace

std::uint64_t totalDegree(const std::uint32_t* exponents, unsigned variables) {
    std::uint64_t sum = 0;
    for (unsigned v = 0; v < variables; ++v)
        sum += exponents[v];
    return sum;
}

bool divides(const std::uint32_t* d, const std::uint32_t* m, unsigned variables) {
    for (unsigned v = 0; v < variables; ++v)
        if (d[v] > m[v])
            return false;
    return true;
}

int compareMonomials(const std::uint32_t* a, const std::uint32_t* b, unsigned variables,
                     f4::MonomialOrder order) {
    if (order == f4::MonomialOrder::lex)
        return compareLex(a, b, 0, variables);
    if (int degree = compareNumbers(totalDegree(a, variables), totalDegree(b, variables)))
        return degree;
    switch (order) {
    case f4::MonomialOrder::grlex:
        return compareLex(a, b, 0, variables);
    case f4::MonomialOrder::grevlex:
        for (unsigned v = variables; v-- > 0;)
            if (a[v] != b[v])
                return a[v] > b[v] ? -1 : 1;
        return 0;
    case f4::MonomialOrder::grlexHomogenized: {
        const unsigned t = variables - 1;
        if (a[t] != b[t])
            return a[t] > b[t] ? -1 : 1;
        return compareLex(a, b, 0, t);
    }
    case f4::MonomialOrder::lex:
        break;
    }
    return 0;
}

}  // namespace groebner::modular
