/*
 * Brings integer polynomials into a normal form and maps them to their images modulo a prime.
 * Sorting comes first, because the content division takes its sign from the front coefficient and
 * the reduction modulo a prime tests that same coefficient as the leading one. The removal of
 * copies rests on the content division: once all polynomials are primitive with a positive leading
 * coefficient, those equal up to a constant factor are plainly equal.
 */
#include "modular/integer_polynomial.h"

#include <algorithm>
#include <numeric>

#include "modular/monomial_order.h"

namespace groebner::modular {

void sortTerms(IntegerPolynomial& polynomial, unsigned variables, f4::MonomialOrder order) {
    // Term numbers are sorted in place of the terms, so that the two arrays, exponents and
    // coefficients, stay in step.
    std::vector<std::size_t> sequence(polynomial.termCount());
    std::iota(sequence.begin(), sequence.end(), 0);
    const auto monomial = [&](std::size_t term) {
        return polynomial.exponents.data() + term * variables;
    };
    std::sort(sequence.begin(), sequence.end(), [&](std::size_t a, std::size_t b) {
        return order.compare(monomial(a), monomial(b), variables) > 0;
    });
    IntegerPolynomial sorted;
    for (std::size_t term : sequence) {
        const std::uint32_t* exponents = monomial(term);
        // Equal monomials are neighbours after the sort, so comparing with the last term kept is
        // enough to merge them.
        if (!sorted.isZero() &&
            std::equal(exponents, exponents + variables, sorted.exponents.end() - variables)) {
            sorted.coefficients.back() += polynomial.coefficients[term];
            // A cancelled term is taken out at once, and a later equal monomial starts afresh: 3x,
            // -3x, 5x leaves nothing after the second term and 5x after the third.
            if (sorted.coefficients.back() == 0) {
                sorted.coefficients.pop_back();
                sorted.exponents.resize(sorted.exponents.size() - variables);
            }
            continue;
        }
        sorted.exponents.insert(sorted.exponents.end(), exponents, exponents + variables);
        sorted.coefficients.push_back(polynomial.coefficients[term]);
    }
    polynomial = std::move(sorted);
}

void makePrimitive(IntegerPolynomial& polynomial) {
    if (polynomial.isZero())
        return;
    // Zero is the neutral start, since gcd(0, c) is |c|.
    mpz_class content = 0;
    for (const auto& coefficient : polynomial.coefficients) {
        mpz_gcd(content.get_mpz_t(), content.get_mpz_t(), coefficient.get_mpz_t());
        if (content == 1)
            break;
    }
    // A negative content flips every sign in the division below: -4x + 6 has content 2, is divided
    // by -2 and becomes 2x - 3. With content 1 and a negative leading coefficient the divisor is
    // -1, so the early return is not taken.
    if (polynomial.coefficients.front() < 0)
        content = -content;
    if (content == 1)
        return;
    for (auto& coefficient : polynomial.coefficients)
        mpz_divexact(coefficient.get_mpz_t(), coefficient.get_mpz_t(), content.get_mpz_t());
}

void removeScaledCopies(IntegerSystem& system) {
    auto& polynomials = system.polynomials;
    for (auto& polynomial : polynomials)
        makePrimitive(polynomial);
    const auto less = [&](std::size_t a, std::size_t b) {
        const auto& p = polynomials[a];
        const auto& q = polynomials[b];
        if (p.exponents != q.exponents)
            return p.exponents < q.exponents;
        if (p.coefficients != q.coefficients)
            return p.coefficients < q.coefficients;
        // The index breaks ties, which puts the earliest of equal polynomials at the front of its
        // run, where it is not marked as a copy.
        return a < b;
    };
    std::vector<std::size_t> sequence(polynomials.size());
    std::iota(sequence.begin(), sequence.end(), 0);
    std::sort(sequence.begin(), sequence.end(), less);
    std::vector<bool> copy(polynomials.size(), false);
    // Each polynomial is compared with its predecessor in the sorted sequence: 2x + 2, y, -x - 1
    // become x + 1, y, x + 1, and the third is marked.
    for (std::size_t k = 1; k < sequence.size(); ++k) {
        const auto& p = polynomials[sequence[k - 1]];
        const auto& q = polynomials[sequence[k]];
        copy[sequence[k]] = p.exponents == q.exponents && p.coefficients == q.coefficients;
    }
    std::size_t kept = 0;
    for (std::size_t k = 0; k < polynomials.size(); ++k)
        if (!copy[k]) {
            // Closing the gaps in place works because kept never exceeds k; the test avoids moving
            // a polynomial onto itself.
            if (kept != k)
                polynomials[kept] = std::move(polynomials[k]);
            ++kept;
        }
    polynomials.resize(kept);
}

std::optional<f4::ModularSystem> reduceModulo(const IntegerSystem& system, std::uint32_t prime) {
    f4::ModularSystem image;
    image.variables = system.variables;
    image.order = system.order;
    image.prime = prime;
    for (const auto& polynomial : system.polynomials) {
        // Zero polynomials are left out, so an index in the image can be smaller than in the
        // system.
        if (polynomial.isZero())
            continue;
        if (mpz_divisible_ui_p(polynomial.coefficients.front().get_mpz_t(), prime))
            return std::nullopt;
        f4::ModularPolynomial reduced;
        for (std::size_t term = 0; term < polynomial.termCount(); ++term) {
            // Division rounds down, so negative coefficients also give residues from 0 to prime -
            // 1: -3 modulo 7 is 4.
            const auto residue = static_cast<std::uint32_t>(
                mpz_fdiv_ui(polynomial.coefficients[term].get_mpz_t(), prime));
            if (residue == 0)
                continue;
            const auto first = polynomial.exponents.begin() + term * system.variables;
            reduced.exponents.insert(reduced.exponents.end(), first, first + system.variables);
            reduced.coefficients.push_back(residue);
        }
        // The image has at least its leading term, whose coefficient the prime was found not to
        // divide.
        image.polynomials.push_back(std::move(reduced));
    }
    return image;
}

bool isHomogeneous(const IntegerPolynomial& polynomial, unsigned variables) {
    // Every term is measured against the first, so a polynomial with no term or just one counts as
    // homogeneous.
    for (std::size_t term = 1; term < polynomial.termCount(); ++term)
        if (totalDegree(polynomial.exponents.data() + term * variables, variables) !=
            totalDegree(polynomial.exponents.data(), variables))
            return false;
    return true;
}

bool isHomogeneous(const IntegerSystem& system) {
    for (const auto& polynomial : system.polynomials)
        if (!isHomogeneous(polynomial, system.variables))
            return false;
    return true;
}

}  // namespace groebner::modular
