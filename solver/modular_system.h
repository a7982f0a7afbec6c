#pragma once
// The passage between the integer polynomials of the driver and the plain
// modular form that the F4 engine reads and writes: coefficients reduced
// modulo the prime on the way in, residues written as the integers 0 .. p-1
// on the way back.

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "algebra/flat_basis.h"
#include "algebra/gmpint.h"
#include "algebra/polynom.h"
#include "f4/modular_polynomial.h"

namespace groebner {

// The images over Z/prime of the polynomials in `variables` variables (every
// variable index below it). Terms whose coefficient the prime divides vanish,
// and a polynomial that vanishes entirely is left out.
// The polynomials hold `order`, which the system takes.
inline f4::ModularSystem toModularSystem(const std::vector<Polynom<GMPint>>& polynomials,
                                         const MonomialOrder& order, unsigned variables,
                                         std::uint32_t prime) {
    f4::ModularSystem system;
    system.variables = variables;
    system.order = order;
    system.prime = prime;
    for (const auto& polynomial : polynomials) {
        f4::ModularPolynomial image;
        const auto& terms = polynomial.getTerms();
        for (auto term = terms.rbegin(); term != terms.rend(); ++term) {
            const auto residue = static_cast<std::uint32_t>(term->second.residue(prime));
            if (residue == 0)
                continue;
            const std::size_t first = image.exponents.size();
            image.exponents.resize(first + variables, 0);
            for (const auto& [index, exponent] : term->first.getExponents())
                image.exponents[first + index] = exponent;
            image.coefficients.push_back(residue);
        }
        if (!image.isZero())
            system.polynomials.push_back(std::move(image));
    }
    return system;
}

// The integer polynomial whose coefficients are the residues of a modular one.
inline Polynom<GMPint> residuesAsIntegers(const f4::ModularPolynomial& polynomial,
                                          const MonomLess& order, unsigned variables) {
    Polynom<GMPint> integers(order);
    GMPint coefficient;
    for (std::size_t k = 0; k < polynomial.termCount(); ++k) {
        Monom monom;
        for (unsigned v = 0; v < variables; ++v) {
            if (const std::uint32_t exponent = polynomial.exponents[k * variables + v])
                monom.appendVariable(v, exponent);
        }
        coefficient = static_cast<long>(polynomial.coefficients[k]);
        integers.prependSmallest(std::move(monom), coefficient);
    }
    return integers;
}

// The flat form of a modular basis in `variables` variables, its residues as
// integers; its terms keep their order, greatest first.
inline FlatBasis flatResidues(const std::vector<f4::ModularPolynomial>& basis,
                              unsigned variables) {
    FlatBasis flat(variables);
    std::size_t terms = 0;
    for (const f4::ModularPolynomial& element : basis)
        terms += element.termCount();
    flat.reserveTerms(terms);
    GMPint coefficient;
    for (const f4::ModularPolynomial& element : basis) {
        for (std::size_t k = 0; k < element.termCount(); ++k) {
            coefficient = static_cast<long>(element.coefficients[k]);
            flat.appendTerm(coefficient);
            flat.setExponentsOfLast(element.exponents.data() + k * variables);
        }
        flat.closePolynomial();
    }
    return flat;
}

}  // namespace groebner
