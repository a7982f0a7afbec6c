#include "modular/homogenization.h"

#include <algorithm>

#include "modular/flint_ring.h"
#include "modular/monomial_order.h"

namespace groebner::modular {

IntegerSystem homogenize(const IntegerSystem& system) {
    IntegerSystem result;
    const unsigned variables = system.variables;
    result.variables = variables + 1;
    result.order = system.order.homogenized(variables);
    for (const auto& polynomial : system.polynomials) {
        std::uint64_t degree = 0;
        for (std::size_t term = 0; term < polynomial.termCount(); ++term)
            degree = std::max(degree,
                              totalDegree(polynomial.exponents.data() + term * variables, variables));
        IntegerPolynomial homogeneous;
        homogeneous.coefficients = polynomial.coefficients;
        for (std::size_t term = 0; term < polynomial.termCount(); ++term) {
            const auto first = polynomial.exponents.begin() + term * variables;
            homogeneous.exponents.insert(homogeneous.exponents.end(), first, first + variables);
            homogeneous.exponents.push_back(static_cast<std::uint32_t>(
                degree - totalDegree(polynomial.exponents.data() + term * variables, variables)));
        }
        sortTerms(homogeneous, result.variables, result.order);
        result.polynomials.push_back(std::move(homogeneous));
    }
    return result;
}

std::vector<IntegerPolynomial> interreduce(std::vector<IntegerPolynomial> basis,
                                           unsigned variables, f4::MonomialOrder order) {
    std::vector<bool> keep(basis.size());
    for (std::size_t i = 0; i < basis.size(); ++i) {
        bool redundant = false;
        for (std::size_t j = 0; j < basis.size() && !redundant; ++j)
            redundant = j != i &&
                        divides(basis[j].exponents.data(), basis[i].exponents.data(), variables) &&
                        (j < i || !divides(basis[i].exponents.data(), basis[j].exponents.data(),
                                           variables));
        keep[i] = !redundant;
    }
    std::vector<IntegerPolynomial> minimal;
    for (std::size_t i = 0; i < basis.size(); ++i)
        if (keep[i])
            minimal.push_back(std::move(basis[i]));
    const FlintRing ring(variables, order);
    std::vector<FlintPolynomial> elements;
    for (auto& element : minimal) {
        elements.emplace_back(ring, element);
        element = IntegerPolynomial{};  // FLINT's copy is the one reduced
    }
    std::vector<IntegerPolynomial> reduced;
    FlintPolynomial remainder(ring);
    fmpz_t scale;
    fmpz_init(scale);
    for (std::size_t i = 0; i < elements.size(); ++i) {
        std::vector<fmpz_mpoly_struct*> divisors;
        std::vector<FlintPolynomial> quotients;
        for (std::size_t j = 0; j < elements.size(); ++j)
            if (j != i) {
                divisors.push_back(elements[j].get());
                quotients.emplace_back(ring);
            }
        std::vector<fmpz_mpoly_struct*> quotientPointers;
        for (auto& quotient : quotients)
            quotientPointers.push_back(quotient.get());
        fmpz_mpoly_quasidivrem_ideal(scale, quotientPointers.data(), remainder.get(),
                                     elements[i].get(), divisors.data(),
                                     static_cast<slong>(divisors.size()), ring.context());
        IntegerPolynomial element = ring.fromFlint(remainder.get());
        makePrimitive(element);
        reduced.push_back(std::move(element));
    }
    fmpz_clear(scale);
    std::sort(reduced.begin(), reduced.end(),
              [&](const IntegerPolynomial& a, const IntegerPolynomial& b) {
                  return order.compare(a.exponents.data(), b.exponents.data(), variables) < 0;
              });
    return reduced;
}

std::vector<IntegerPolynomial> dehomogenize(std::vector<IntegerPolynomial> basis,
                                            unsigned variables, f4::MonomialOrder order) {
    std::vector<IntegerPolynomial> affine;
    for (auto& element : basis) {
        IntegerPolynomial polynomial;
        polynomial.coefficients = std::move(element.coefficients);
        for (std::size_t term = 0; term < polynomial.termCount(); ++term) {
            const auto first = element.exponents.begin() + term * (variables + 1);
            polynomial.exponents.insert(polynomial.exponents.end(), first, first + variables);
        }
        element = IntegerPolynomial{};
        sortTerms(polynomial, variables, order);
        affine.push_back(std::move(polynomial));
    }
    return interreduce(std::move(affine), variables, order);
}

}  // namespace groebner::modular
