#pragma once
// Helpers of the text tests: polynomials built term by term, and streams over
// literal text.

#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>

#include "algebra/gmpint.h"
#include "algebra/monom.h"
#include "algebra/polynom.h"

namespace groebner::testing {

// A monomial from (variable index, exponent) pairs.
inline Monom monomial(std::initializer_list<std::pair<unsigned, unsigned>> factors) {
    Monom m;
    for (const auto& [index, exponent] : factors)
        m[index] = exponent;
    return m;
}

struct TermLiteral {
    long coefficient;
    std::initializer_list<std::pair<unsigned, unsigned>> factors;
};

template <class Order>
Polynom<GMPint> polynomial(std::initializer_list<TermLiteral> terms) {
    Polynom<GMPint> p{Order()};
    for (const auto& term : terms) {
        GMPint c;
        c = term.coefficient;
        p.addNom(monomial(term.factors), c);
    }
    return p;
}

// A read-only stream over text, as the input file would be.
inline std::FILE* streamOver(const std::string& text) {
    std::FILE* stream = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), stream);
    std::rewind(stream);
    return stream;
}

}  // namespace groebner::testing
