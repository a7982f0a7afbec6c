#pragma once
// The lifting of monic bases modulo several primes to one basis over Q: the
// residues of every coefficient are combined by the Chinese remainder theorem,
// incrementally, and turned into fractions by rational reconstruction. Every
// basis added must have the same leading monomials (LeadingMonomialVote sees
// to that); a term missing from one image has the residue 0 there.

#include <cstdint>
#include <optional>
#include <vector>

#include "f4/modular_polynomial.h"
#include "modular/flint_number.h"
#include "modular/integer_polynomial.h"

namespace groebner::modular {

class RationalLift {
public:
    RationalLift(unsigned variables, f4::MonomialOrder order);

    // Adds the reduced monic basis modulo one more prime, sorted as F4 gives it.
    void add(const std::vector<f4::ModularPolynomial>& basis, std::uint32_t prime);

    // Every coefficient has a fraction that the last prime confirmed: the
    // candidate stood unchanged after one further prime.
    bool stable() const { return primes_ >= 2 && unconfirmed_ == 0; }
    // Coefficients without a confirmed fraction yet.
    std::size_t unreconstructed() const { return unconfirmed_; }
    std::size_t primes() const { return primes_; }
    // Elements of the basis being lifted.
    std::size_t size() const { return elements_.size(); }
    // Counts the primes after which some fraction changed: the candidate is
    // the same as long as this stays.
    std::size_t revision() const { return revision_; }

    // The candidate over Q with denominators cleared: primitive integer
    // polynomials, leading coefficients positive, in the order of the images.
    std::vector<IntegerPolynomial> integerBasis() const;

    // A stable lift says nothing that its candidate does not: every term has
    // a non-zero fraction (a fraction 0 would mean residue 0 modulo every
    // prime, and no image has such a term), and each fraction is c/c0, c the
    // candidate's coefficient and c0 its leading one. So the lift gives up
    // its terms as it makes the candidate (takeCandidate: each element freed
    // once its polynomial is made, so that the two are never both whole), and
    // takes them back from that candidate (takeBack) should it be refused.
    std::vector<IntegerPolynomial> takeCandidate();
    void takeBack(const std::vector<IntegerPolynomial>& candidate);

private:
    struct Coefficient {
        // Modulo the product of the primes so far, unless `behind`: while the
        // fraction is confirmed prime after prime, no residue is held (it is
        // n·d^-1 modulo the product), and it is made from the fraction only if
        // a prime refutes it.
        Fmpz residue;
        Fmpq fraction;      // the last reconstruction, not always in lowest terms
        bool reconstructed = false;
        bool behind = false;
    };
    struct Element {
        std::vector<std::uint32_t> exponents;
        std::vector<Coefficient> coefficients;
    };

    Element merge(Element& lifted, const f4::ModularPolynomial& image) const;
    void catchUp(Coefficient& coefficient) const;
    IntegerPolynomial candidateOf(const Element& element) const;

    unsigned variables_;
    f4::MonomialOrder order_;
    std::vector<Element> elements_;
    Fmpz modulus_;
    std::size_t primes_ = 0;
    std::size_t unconfirmed_ = 0;
    std::size_t revision_ = 0;
    bool setAside_ = false;
};

// Whether a candidate over Q (integer polynomials, terms descending) reduced
// modulo the prime is the monic basis there: the same leading monomials and,
// up to the leading coefficient, the same residues.
bool agreesModulo(const std::vector<IntegerPolynomial>& candidate,
                  const std::vector<f4::ModularPolynomial>& image, std::uint32_t prime,
                  unsigned variables);

}  // namespace groebner::modular
