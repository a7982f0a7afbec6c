#include "modular/rational_lift.h"

#include <algorithm>
#include <stdexcept>

#include <flint/ulong_extras.h>

#include "modular/monomial_order.h"

namespace groebner::modular {

namespace {

// Reduction of integers modulo one prime p < 2^31, set up once for all the
// coefficients of a basis. A limb l (64 bits) after the residue r of the
// limbs above it: r·2^64 + l ≡ r·(2^64 mod p) + h·(2^32 mod p) + low, with
// l = h·2^32 + low; the three terms sum below 2^64, and one Barrett step
// (q from the high half of x·floor(2^64/p), at most two corrections) takes
// the sum modulo p.
class PrimeReduction {
    static_assert(sizeof(mp_limb_t) == 8, "the reduction reads 64-bit limbs");

public:
    explicit PrimeReduction(std::uint32_t prime)
        : prime_(prime),
          barrett_(~std::uint64_t{0} / prime),
          limb_(static_cast<std::uint64_t>((static_cast<unsigned __int128>(1) << 64) % prime)),
          half_((std::uint64_t{1} << 32) % prime) {}

    std::uint64_t reduce(std::uint64_t x) const {
        const auto q = static_cast<std::uint64_t>((static_cast<unsigned __int128>(x) * barrett_) >> 64);
        std::uint64_t r = x - q * prime_;
        while (r >= prime_)
            r -= prime_;
        return r;
    }

    // x mod p, in 0 .. p - 1.
    std::uint32_t operator()(const fmpz* x) const {
        std::uint64_t r = 0;
        bool negative = false;
        if (!COEFF_IS_MPZ(*x)) {
            const slong value = *x;
            negative = value < 0;
            r = reduce(negative ? -static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value));
        } else {
            const __mpz_struct* z = COEFF_TO_PTR(*x);
            negative = z->_mp_size < 0;
            for (slong k = negative ? -z->_mp_size : z->_mp_size; k-- > 0;) {
                const std::uint64_t l = z->_mp_d[k];
                r = reduce(r * limb_ + (l >> 32) * half_ + (l & 0xffffffffu));
            }
        }
        return static_cast<std::uint32_t>(negative && r != 0 ? prime_ - r : r);
    }

    std::uint32_t multiply(std::uint64_t a, std::uint64_t b) const { return static_cast<std::uint32_t>(reduce(a * b)); }

private:
    std::uint64_t prime_, barrett_, limb_, half_;
};

// Whether the fraction's residue modulo the prime is `residue`: its
// denominator d is not divisible by the prime and its numerator n ≡ d·residue.
// (Comparing n with d·residue spares the inverse of d.)
bool fractionHasResidue(const fmpq* fraction, std::uint32_t residue,
                        const PrimeReduction& modulo) {
    const std::uint32_t denominator = modulo(fmpq_denref(fraction));
    return denominator != 0 &&
           modulo(fmpq_numref(fraction)) == modulo.multiply(denominator, residue);
}

// Bits a reconstruction leaves free above the fraction it accepts: a residue
// that stands for no such fraction yields one by chance with a probability
// about 2^-slack, and the next prime refutes it all the same.
constexpr ulong slackBits = 32;

// Rational reconstruction of residues modulo M when a denominator D of the
// answer is likely known, the lcm of the denominators of other coefficients
// of the same element: with s ≡ a·D (mod M), |s| < M/2, the fraction is s/D
// whenever D is a multiple of its denominator and its numerator n satisfies
// |n·D/d| < M/2. It is accepted when |s| ≤ M/2^(slack+1), or while M is
// small when |s| and D are at most √(M/2), where the reconstruction without
// a denominator would accept it too: a numerator of the size of the largest
// ones needs no more primes than that, where a reconstruction without the
// denominator needs room for both (twice the bits when they are alike). D must be prime to M, and is: FLINT's
// reconstructions are prime to the modulus they were made at (gcd(n, d) = 1
// and n ≡ a·d there), this one's is D itself, an lcm of such is too, and no
// later prime that confirmed the fraction divides it. So s ≡ a·D with D
// invertible modulo M: s/D has residue a. It is kept as s/D, not in lowest
// terms (the gcd would cost as much as the rest): the lift reads a fraction
// only through its residues and its integer form. That costs a product and
// a division instead of a half-gcd on M.
class KnownDenominator {
public:
    explicit KnownDenominator(const fmpz* modulus) : modulus_(modulus) {
        fmpz_fdiv_q_2exp(bound_.get(), modulus, slackBits + 1);
        Fmpz balanced;
        fmpz_sub_ui(balanced.get(), modulus, 1);
        fmpz_fdiv_q_2exp(balanced.get(), balanced.get(), 1);
        fmpz_sqrt(balanced.get(), balanced.get());
        if (fmpz_cmp(balanced.get(), bound_.get()) > 0)
            fmpz_swap(bound_.get(), balanced.get());
        fmpz_fdiv_q_2exp(half_.get(), modulus, 1);
    }

    // Sets fraction to s/D and returns true when a·D gives the fraction.
    bool reconstruct(fmpq* fraction, const fmpz* a, const fmpz* denominator) const {
        if (fmpz_cmp(denominator, bound_.get()) > 0)
            return false;
        fmpz* s = scaled_.get();
        fmpz_mul(s, a, denominator);
        fmpz_mod(s, s, modulus_);
        if (fmpz_cmp(s, half_.get()) > 0)
            fmpz_sub(s, s, modulus_);
        if (fmpz_cmpabs(s, bound_.get()) > 0)
            return false;
        fmpz_swap(fmpq_numref(fraction), s);
        fmpz_set(fmpq_denref(fraction), denominator);
        return true;
    }

private:
    const fmpz* modulus_;
    Fmpz bound_, half_;
    mutable Fmpz scaled_;
};

// Rational reconstruction of one residue a modulo M with a denominator bound
// 2^b for a ladder of b and the numerator bound M/2^(b+slack+1), so that
// fractions whose sizes sum to the bits of M less the slack and a rung are
// found, however unlike the sizes are: the q of a univariate representation
// has a leading coefficient of 1,200 bits over numerators of 500, and a
// numerator scaled by a denominator nearly known is large over a small rest.
// Unlike the reconstruction with numerator and denominator alike (|n|, d ≤
// √(M/2)), which a residue that stands for no such fraction passes more
// often than not, this one such a residue passes with a probability about
// 2^-slack a rung.
bool reconstructUnbalanced(fmpq* fraction, const fmpz* a, const fmpz* modulus) {
    const ulong bits = fmpz_bits(modulus);
    constexpr ulong rungs = 8;
    Fmpz numeratorBound, denominatorBound;
    for (ulong rung = 0; rung < rungs; ++rung) {
        const ulong denominatorBits = rung == 0 ? slackBits : bits * rung / rungs;
        if (denominatorBits + 2 * slackBits >= bits)
            break;
        fmpz_one(denominatorBound.get());
        fmpz_mul_2exp(denominatorBound.get(), denominatorBound.get(), denominatorBits);
        fmpz_fdiv_q_2exp(numeratorBound.get(), modulus, denominatorBits + slackBits + 1);
        if (fmpq_reconstruct_fmpz_2(fraction, a, modulus, numeratorBound.get(),
                                    denominatorBound.get()))
            return true;
    }
    return false;
}

// The reconstructions of an element's coefficients modulo M, which share
// what they learn of the element's denominator (`guess`, when `guessed`):
// a guess that falls short by a factor e is made up by reconstructing a·D
// alone, whose denominator is then e; failing that, a is reconstructed with
// numerator and denominator alike, as without a guess.
class ElementReconstruction {
public:
    explicit ElementReconstruction(const fmpz* modulus) : modulus_(modulus), known_(modulus) {}

    void start(const fmpz* denominator) {
        guessed_ = denominator != nullptr;
        if (guessed_)
            fmpz_set(guess_.get(), denominator);
    }

    bool reconstruct(fmpq* fraction, const fmpz* a) {
        if (!guessed_) {
            if (!fmpq_reconstruct_fmpz(fraction, a, modulus_) &&
                !reconstructUnbalanced(fraction, a, modulus_))
                return false;
            fmpz_set(guess_.get(), fmpq_denref(fraction));
            guessed_ = true;
            return true;
        }
        if (known_.reconstruct(fraction, a, guess_.get()))
            return true;
        fmpz_mul(scaled_.get(), a, guess_.get());
        fmpz_mod(scaled_.get(), scaled_.get(), modulus_);
        if (reconstructUnbalanced(fraction, scaled_.get(), modulus_)) {
            // a ≡ (n/e)/D: the fraction n/(e·D), e and D prime to M.
            fmpz_mul(fmpq_denref(fraction), fmpq_denref(fraction), guess_.get());
            fmpz_set(guess_.get(), fmpq_denref(fraction));
            return true;
        }
        // What a residue passes by chance more often than not teaches
        // nothing of the denominator.
        return fmpq_reconstruct_fmpz(fraction, a, modulus_) != 0;
    }

private:
    const fmpz* modulus_;
    KnownDenominator known_;
    Fmpz guess_, scaled_;
    bool guessed_ = false;
};

}  // namespace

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

// The fraction n/d held at every prime since the residue was last brought up
// to date (it was reconstructed from that residue, and each later prime
// confirmed it), so the residue modulo all the primes so far is n·d^−1 mod M;
// d is prime to M (see KnownDenominator). The residue was not held meanwhile.
void RationalLift::catchUp(Coefficient& coefficient) const {
    const fmpq* fraction = coefficient.fraction.get();
    fmpz* residue = coefficient.residue.get();
    if (!fmpz_invmod(residue, fmpq_denref(fraction), modulus_.get()))
        throw std::logic_error("a confirmed fraction's denominator is not prime to the modulus");
    fmpz_mul(residue, residue, fmpq_numref(fraction));
    fmpz_mod(residue, residue, modulus_.get());
    coefficient.behind = false;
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
            coefficient.behind = true;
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
    const PrimeReduction modulo(prime);
    // The coefficients to reconstruct, and per element the largest denominator
    // of a fraction that holds modulo the new modulus (nothing when none does).
    std::vector<std::pair<Coefficient*, std::size_t>> unconfirmed;
    std::vector<const fmpz*> denominators(basis.size(), nullptr);
    for (std::size_t index = 0; index < basis.size(); ++index) {
        const f4::ModularPolynomial& image = basis[index];
        // Nearly always the image has the terms lifted so far.
        const bool sameTerms = elements_[index].exponents == image.exponents;
        if (!sameTerms)
            elements_[index] = merge(elements_[index], image);
        Element& merged = elements_[index];
        std::size_t fresh = 0;
        for (std::size_t term = 0; term < merged.coefficients.size(); ++term) {
            std::uint32_t residue = 0;
            if (sameTerms)
                residue = image.coefficients[term];
            else if (fresh < image.termCount() &&
                     std::equal(image.exponents.begin() + fresh * variables_,
                                image.exponents.begin() + (fresh + 1) * variables_,
                                merged.exponents.begin() + term * variables_))
                residue = image.coefficients[fresh++];
            Coefficient& coefficient = merged.coefficients[term];
            bool confirmed = false;
            if (coefficient.reconstructed)
                confirmed = fractionHasResidue(coefficient.fraction.get(), residue, modulo);
            if (confirmed) {
                // The fraction stands for the residue from now on, which is
                // not held meanwhile.
                if (!coefficient.behind) {
                    fmpz_zero(coefficient.residue.get());
                    coefficient.behind = true;
                }
                const fmpz* denominator = fmpq_denref(coefficient.fraction.get());
                if (denominators[index] == nullptr ||
                    fmpz_cmp(denominator, denominators[index]) > 0)
                    denominators[index] = denominator;
                continue;
            }
            if (coefficient.behind)
                catchUp(coefficient);
            // The residue r modulo M becomes r + M·((residue − r)·M^−1 mod prime),
            // in 0 .. M·prime − 1.
            const std::uint32_t old = modulo(coefficient.residue.get());
            const std::uint32_t step = modulo.multiply(residue + prime - old, inverse);
            fmpz_addmul_ui(coefficient.residue.get(), modulus_.get(), step);
            coefficient.reconstructed = false;
            unconfirmed.emplace_back(&coefficient, index);
        }
    }
    // Reconstruction is the expensive part: once one fails, the modulus is
    // too small for it, and the others wait for the next prime. Before that,
    // the last coefficient of the element is tried too: a denominator found
    // there may make up the one that failed, whose size may differ.
    if (!unconfirmed.empty()) {
        // The denominators of an element's coefficients divide that of its
        // integer form: the guess starts from those known.
        ElementReconstruction element(newModulus.get());
        std::size_t last = 0;  // past the current element's entries
        const auto reconstruct = [&](std::size_t k) {
            Coefficient* coefficient = unconfirmed[k].first;
            coefficient->reconstructed =
                element.reconstruct(coefficient->fraction.get(), coefficient->residue.get());
            return coefficient->reconstructed;
        };
        for (std::size_t k = 0; k < unconfirmed.size(); ++k) {
            const std::size_t index = unconfirmed[k].second;
            if (k == last) {
                element.start(denominators[index]);
                while (last < unconfirmed.size() && unconfirmed[last].second == index)
                    ++last;
            }
            if (unconfirmed[k].first->reconstructed || reconstruct(k))
                continue;
            if (k + 1 < last && reconstruct(last - 1) && reconstruct(k))
                continue;
            break;
        }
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

