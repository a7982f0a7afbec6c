#include "modular/rational_lift.h"

#include <algorithm>
#include <stdexcept>

#include <flint/ulong_extras.h>

#include "modular/monomial_order.h"

namespace groebner::modular {

std::optional<std::uint32_t> fractionModulo(const fmpq* fraction, std::uint32_t prime) {
    const ulong denominator = fmpz_fdiv_ui(fmpq_denref(fraction), prime);
    if (denominator == 0)
        return std::nullopt;
    const ulong numerator = fmpz_fdiv_ui(fmpq_numref(fraction), prime);
    return static_cast<std::uint32_t>(n_mulmod2(numerator, n_invmod(denominator, prime), prime));
}

RationalLift::RationalLift(unsigned variables, f4::MonomialOrder order)
    : variables_(variables), order_(order) {
    fmpz_one(modulus_.get());
}

// The union of the lifted terms and the image's terms, both descending; a
// term new to this prime starts with the residue 0 modulo the earlier primes.
RationalLift::Element RationalLift::merge(Element& lifted,
                                          const f4::ModularPolynomial& image) const {
    Element merged;
    std::size_t old = 0, fresh = 0;
    const std::size_t oldCount = lifted.coefficients.size();
    const std::size_t freshCount = image.termCount();
    merged.coefficients.reserve(std::max(oldCount, freshCount));
    while (old < oldCount || fresh < freshCount) {
        int side = 0;
        if (old == oldCount)
            side = -1;
        else if (fresh == freshCount)
            side = 1;
        else
            side = order_.compare(lifted.exponents.data() + old * variables_,
                                  image.exponents.data() + fresh * variables_, variables_);
        const std::uint32_t* monomial = side >= 0 ? lifted.exponents.data() + old * variables_
                                                  : image.exponents.data() + fresh * variables_;
        merged.exponents.insert(merged.exponents.end(), monomial, monomial + variables_);
        if (side >= 0)
            merged.coefficients.push_back(std::move(lifted.coefficients[old++]));
        else
            merged.coefficients.emplace_back();
        if (side <= 0)
            ++fresh;
    }
    return merged;
}

// A fraction n/d made from the residue r modulo M has n ≡ d·r (mod M) and
// gcd(n, d) = 1; a common factor of d and M would divide n, so d is
// invertible modulo M, and n/d ≡ r modulo every prime of M. Every later prime
// p that confirmed the fraction has n/d ≡ its residue (mod p), p not dividing
// d. So modulo the product of all of them, the residue that the Chinese
// remainder theorem would have made is n·d^-1, exactly, in [0, M).
void RationalLift::makeResidue(Coefficient& coefficient) const {
    Fmpz inverse;
    const fmpq* fraction = coefficient.fraction.get();
    fmpz* residue = coefficient.residue.get();
    if (!fmpz_invmod(inverse.get(), fmpq_denref(fraction), modulus_.get()))
        throw std::logic_error("a lifted fraction's denominator shares a prime");
    fmpz_mul(residue, fmpq_numref(fraction), inverse.get());
    fmpz_mod(residue, residue, modulus_.get());
    coefficient.implied = false;
}

void RationalLift::takeBack(const std::vector<IntegerPolynomial>& candidate) {
    if (!setAside_)
        return;
    if (candidate.size() != elements_.size())
        throw std::logic_error("a lift taken back from another candidate");
    Fmpz value, leading;
    for (std::size_t index = 0; index < candidate.size(); ++index) {
        const IntegerPolynomial& polynomial = candidate[index];
        Element& element = elements_[index];
        element.exponents = polynomial.exponents;
        element.coefficients.resize(polynomial.termCount());
        fmpz_set_mpz(leading.get(), polynomial.coefficients.front().get_mpz_t());
        for (std::size_t term = 0; term < polynomial.termCount(); ++term) {
            Coefficient& coefficient = element.coefficients[term];
            fmpz_set_mpz(value.get(), polynomial.coefficients[term].get_mpz_t());
            fmpq_set_fmpz_frac(coefficient.fraction.get(), value.get(), leading.get());
            coefficient.reconstructed = true;
            coefficient.implied = true;
        }
    }
    setAside_ = false;
}

void RationalLift::add(const std::vector<f4::ModularPolynomial>& basis, std::uint32_t prime) {
    if (setAside_)
        throw std::logic_error("a prime added to a lift set aside");
    if (primes_ == 0)
        elements_.resize(basis.size());
    if (basis.size() != elements_.size())
        throw std::logic_error("a lifted basis changed its number of elements");
    Fmpz newModulus;
    fmpz_mul_ui(newModulus.get(), modulus_.get(), prime);
    // What every coefficient's Chinese remaindering with this prime shares.
    const ulong inverse = n_invmod(fmpz_fdiv_ui(modulus_.get(), prime), prime);
    const ulong preinverse = n_preinvert_limb(prime);
    std::vector<Coefficient*> unconfirmed;
    for (std::size_t index = 0; index < basis.size(); ++index) {
        const f4::ModularPolynomial& image = basis[index];
        Element merged = merge(elements_[index], image);
        std::size_t fresh = 0;
        for (std::size_t term = 0; term < merged.coefficients.size(); ++term) {
            std::uint32_t residue = 0;
            if (fresh < image.termCount() &&
                std::equal(image.exponents.begin() + fresh * variables_,
                           image.exponents.begin() + (fresh + 1) * variables_,
                           merged.exponents.begin() + term * variables_))
                residue = image.coefficients[fresh++];
            Coefficient& coefficient = merged.coefficients[term];
            bool confirmed = false;
            if (coefficient.reconstructed) {
                const auto expected = fractionModulo(coefficient.fraction.get(), prime);
                confirmed = expected && *expected == residue;
            }
            if (confirmed) {
                // Confirmed again: the residue stays implied by the fraction.
                if (!coefficient.implied) {
                    fmpz_zero(coefficient.residue.get());
                    coefficient.implied = true;
                }
            } else if (primes_ == 0) {
                fmpz_set_ui(coefficient.residue.get(), residue);
            } else {
                if (coefficient.implied)
                    makeResidue(coefficient);
                _fmpz_CRT_ui_precomp(coefficient.residue.get(), coefficient.residue.get(),
                                     modulus_.get(), residue, prime, preinverse,
                                     newModulus.get(), inverse, 0);
            }
            if (!confirmed) {
                coefficient.reconstructed = false;
                unconfirmed.push_back(&coefficient);
            }
        }
        elements_[index] = std::move(merged);
    }
    // Reconstruction is the expensive part: once one fails, the modulus is
    // too small for it, and the others wait for the next prime.
    for (Coefficient* coefficient : unconfirmed) {
        coefficient->reconstructed = fmpq_reconstruct_fmpz(coefficient->fraction.get(),
                                                           coefficient->residue.get(),
                                                           newModulus.get()) != 0;
        if (!coefficient->reconstructed)
            break;
    }
    modulus_ = std::move(newModulus);
    ++primes_;
    unconfirmed_ = unconfirmed.size();
    if (!unconfirmed.empty())
        ++revision_;
    if (stable())
        releaseCachedIntegers();
}

IntegerPolynomial RationalLift::candidateOf(const Element& element) const {
    Fmpz denominators, scaled;
    mpz_class value;
    fmpz_one(denominators.get());
    for (const Coefficient& coefficient : element.coefficients)
        fmpz_lcm(denominators.get(), denominators.get(), fmpq_denref(coefficient.fraction.get()));
    IntegerPolynomial polynomial;
    for (std::size_t term = 0; term < element.coefficients.size(); ++term) {
        const fmpq* fraction = element.coefficients[term].fraction.get();
        if (fmpz_is_zero(fmpq_numref(fraction)))
            continue;
        fmpz_divexact(scaled.get(), denominators.get(), fmpq_denref(fraction));
        fmpz_mul(scaled.get(), scaled.get(), fmpq_numref(fraction));
        fmpz_get_mpz(value.get_mpz_t(), scaled.get());
        polynomial.coefficients.push_back(value);
        const auto first = element.exponents.begin() + term * variables_;
        polynomial.exponents.insert(polynomial.exponents.end(), first, first + variables_);
    }
    makePrimitive(polynomial);
    return polynomial;
}

std::vector<IntegerPolynomial> RationalLift::integerBasis() const {
    std::vector<IntegerPolynomial> result;
    result.reserve(elements_.size());
    for (const Element& element : elements_)
        result.push_back(candidateOf(element));
    return result;
}

std::vector<IntegerPolynomial> RationalLift::takeCandidate() {
    if (!stable())
        throw std::logic_error("only a stable lift is set aside");
    std::vector<IntegerPolynomial> result;
    result.reserve(elements_.size());
    setAside_ = true;  // from the first element freed on
    for (Element& element : elements_) {
        result.push_back(candidateOf(element));
        element = Element{};
    }
    releaseCachedIntegers();
    return result;
}

// Term by term: c ≡ LC(c)·m (mod prime) for each element c and its image m.
bool agreesModulo(const std::vector<IntegerPolynomial>& candidate,
                  const std::vector<f4::ModularPolynomial>& image, std::uint32_t prime,
                  unsigned variables) {
    if (candidate.size() != image.size())
        return false;
    for (std::size_t k = 0; k < candidate.size(); ++k) {
        const IntegerPolynomial& c = candidate[k];
        const f4::ModularPolynomial& m = image[k];
        if (c.isZero() || m.isZero())
            return false;
        const std::uint64_t leading = mpz_fdiv_ui(c.coefficients.front().get_mpz_t(), prime);
        std::size_t j = 0;  // the term of m at or after term i of c
        for (std::size_t i = 0; i < c.termCount(); ++i) {
            const std::uint32_t* monomial = c.exponents.data() + i * variables;
            std::uint64_t expected = 0;
            if (j < m.termCount() &&
                std::equal(monomial, monomial + variables, m.exponents.data() + j * variables))
                expected = leading * m.coefficients[j++] % prime;
            if (mpz_fdiv_ui(c.coefficients[i].get_mpz_t(), prime) != expected)
                return false;
        }
        if (j != m.termCount())  // a term of m that c lacks
            return false;
    }
    return true;
}

}  // namespace groebner::modular
