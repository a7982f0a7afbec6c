#pragma once
// Division: the fully reduced remainder of a polynomial on division by a list
// of polynomials, exactly: over Q by the proofs' exact reducer, over Z/p by
// the reference engine's remainder. Modulo a Gröbner basis the remainder is
// the normal form.

#include <gmpxx.h>

#include <cstdint>
#include <memory>
#include <numeric>
#include <optional>
#include <vector>

#include "algebra/gmpint.h"
#include "algebra/modint.h"
#include "algebra/modular_reduction.h"
#include "algebra/polynom.h"
#include "solver/exact_form.h"
#include "groebner/groebner.h"
#include "modular/exact_reducer.h"
#include "modular/flint_ring.h"

namespace groebner {

class Division {
public:
    using Integers = Polynom<GMPint>;
    using Rationals = Polynom<mpq_class>;

    // The divisors over `variables` variables, every index below it, under
    // `order`; over Z/modulus their images. Zero divisors are left out.
    Division(const std::vector<Integers>& divisors, const MonomLess& order, unsigned variables,
             std::optional<std::uint32_t> modulus)
        : order_(order), variables_(variables), modulus_(modulus) {
        if (modulus_) {
            const PrimeScope field(*modulus_);
            for (const auto& divisor : divisors)
                imageDivisors_.addPolynom(reduceModulo(divisor));
            return;
        }
        ring_ = std::make_unique<modular::FlintRing>(variables, order.monomialOrder());
        for (const auto& element : exactForm(divisors).polynomials)
            flintDivisors_.emplace_back(*ring_, element);
        degrees_.assign(flintDivisors_.size(), 0);
        reducer_ = std::make_unique<modular::ExactReducer>(*ring_, flintDivisors_, degrees_);
    }

    // The remainder of polynomial/denominator: over Q with rational
    // coefficients; over Z/p with the residues 0 .. p-1.
    Rationals remainder(const Integers& polynomial, const GMPint& denominator) {
        Rationals result(order_);
        if (polynomial.isNull())
            return result;
        if (modulus_) {
            const PrimeScope field(*modulus_);
            auto image = reduceModulo(polynomial).getRemainder(imageDivisors_);
            image *= ModInt::fromResidue(static_cast<std::uint32_t>(
                         denominator.residue(*modulus_))).inverse();
            for (const auto& [monomial, coefficient] : image.getTerms())
                result.addNom(monomial, mpq_class(coefficient.residue()));
            return result;
        }
        const modular::FlintPolynomial dividend(*ring_, exactForm({polynomial}).polynomials.at(0));
        const fmpz_mpoly_struct* rest = reducer_->remainder(dividend.get());
        mpz_class scale;
        fmpz_get_mpz(scale.get_mpz_t(), reducer_->scale());
        scale *= mpz_class(denominator.get_mpz_t());
        const std::vector<std::uint32_t> identity = allVariables();
        const auto integers = fromExactForm({ring_->fromFlint(rest)}, order_, identity);
        for (const auto& term : integers[0].getTerms()) {
            mpq_class coefficient(mpz_class(term.second.get_mpz_t()), scale);
            coefficient.canonicalize();
            result.addNom(term.first, coefficient);
        }
        return result;
    }

    bool reducesToZero(const Integers& polynomial) {
        GMPint one;
        one = 1;
        return remainder(polynomial, one).isNull();
    }

private:
    std::vector<std::uint32_t> allVariables() const {
        std::vector<std::uint32_t> indices(variables_);
        std::iota(indices.begin(), indices.end(), 0);
        return indices;
    }
    modular::IntegerSystem exactForm(const std::vector<Integers>& polynomials) const {
        return toExactForm(polynomials, order_.monomialOrder(), allVariables()).system;
    }

    MonomLess order_;
    unsigned variables_;
    std::optional<std::uint32_t> modulus_;
    Polynombasis<ModInt> imageDivisors_;  // monic
    std::unique_ptr<modular::FlintRing> ring_;
    std::vector<modular::FlintPolynomial> flintDivisors_;
    std::vector<std::uint64_t> degrees_;
    std::unique_ptr<modular::ExactReducer> reducer_;
};

}  // namespace groebner
