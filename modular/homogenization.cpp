/*
 * Adds a variable that makes every polynomial of a system homogeneous, and leads a basis computed
 * for such a system back to the original variables. On the way back dehomogenize strips the last
 * exponent of every term, sorts again and passes everything to interreduce, which drops redundant
 * elements and reduces the remaining tails. The tails are reduced in parallel against one shared
 * set of FLINT copies, each worker with a reducer of its own. Leading terms are split off
 * beforehand and put back afterwards, scaled to match the reduced tail.
 */
#include "modular/homogenization.h"

#include <algorithm>
#include <memory>

#include "modular/exact_reducer.h"
#include "modular/flint_number.h"
#include "modular/flint_ring.h"
#include "modular/monomial_order.h"
#include "modular/parallel.h"

namespace groebner::modular {

IntegerSystem homogenize(const IntegerSystem& system) {
    IntegerSystem result;
    const unsigned variables = system.variables;
    result.variables = variables + 1;
    result.order = system.order.homogenized(variables);
    for (const auto& polynomial : system.polynomials) {
        // The maximum runs over all terms because the first need not have the greatest degree:
        // under lex, x + y^3 leads with x, of degree 1, while the degree wanted is 3.
        std::uint64_t degree = 0;
        for (std::size_t term = 0; term < polynomial.termCount(); ++term)
            degree = std::max(degree,
                              totalDegree(polynomial.exponents.data() + term * variables, variables));
        IntegerPolynomial homogeneous;
        homogeneous.coefficients = polynomial.coefficients;
        for (std::size_t term = 0; term < polynomial.termCount(); ++term) {
            const auto first = polynomial.exponents.begin() + term * variables;
            homogeneous.exponents.insert(homogeneous.exponents.end(), first, first + variables);
            // The new exponent fills the term up to the common degree, and cannot wrap since
            // degree is the maximum. With two variables x^2 + y + 1 becomes the exponents (2,0,0),
            // (0,1,1), (0,0,2).
            homogeneous.exponents.push_back(static_cast<std::uint32_t>(
                degree - totalDegree(polynomial.exponents.data() + term * variables, variables)));
        }
        sortTerms(homogeneous, result.variables, result.order);
        // A zero polynomial passes through as zero, so every polynomial keeps its index.
        result.polynomials.push_back(std::move(homogeneous));
    }
    return result;
}

namespace {

// A polynomial without its leading term, read in place: FLINT's arrays of
// the element from the second term on. Valid while the element is unchanged;
// never to be written or cleared.
fmpz_mpoly_struct tailOf(const FlintPolynomial& element, const FlintRing& ring) {
    const fmpz_mpoly_struct* whole = element.get();
    fmpz_mpoly_struct tail = *whole;
    if (whole->length > 0) {
        tail.coeffs = whole->coeffs + 1;
        // Exponents are packed, several to a word if they fit, so one monomial is skipped by its
        // word count and not by the number of variables.
        tail.exps = whole->exps + mpoly_words_per_exp(whole->bits, ring.context()->minfo);
        tail.length = whole->length - 1;
    }
    // The pointers lead into arrays that belong to the element, so the view claims no allocation
    // of its own.
    tail.alloc = 0;
    return tail;
}

}  // namespace

// Every element needs at least one term, with its leading term first: divisibility, degrees and
// the final sort all read the front of the exponents.
std::vector<IntegerPolynomial> interreduce(std::vector<IntegerPolynomial> basis,
                                           unsigned variables, f4::MonomialOrder order,
                                           unsigned threads) {
    std::vector<bool> keep(basis.size());
    for (std::size_t i = 0; i < basis.size(); ++i) {
        // An element goes when another's leading monomial divides its own; of equal ones the first
        // stays. For x^2, x^2*y, x^2 the second and third are dropped, while the first survives
        // because its equal comes later.
        bool redundant = false;
        for (std::size_t j = 0; j < basis.size() && !redundant; ++j)
            redundant = j != i &&
                        divides(basis[j].exponents.data(), basis[i].exponents.data(), variables) &&
                        (j < i || !divides(basis[i].exponents.data(), basis[j].exponents.data(),
                                           variables));
        keep[i] = !redundant;
    }
    std::vector<IntegerPolynomial> minimal;
    // Moving starts only after all of keep is known, since the test above reads every element of
    // the basis.
    for (std::size_t i = 0; i < basis.size(); ++i)
        if (keep[i])
            minimal.push_back(std::move(basis[i]));
    // The minimal elements are a Gröbner basis: each one's tail has one
    // normal form, by all of them, and no term of the tail is divisible by
    // its own leading monomial (that would be a greater term). Only FLINT's
    // copy is kept, with each element's leading term; a tail is read in
    // place, as a view of its element without the first term.
    const FlintRing ring(variables, order);
    std::vector<FlintPolynomial> elements;
    std::vector<std::uint64_t> degrees;
    std::vector<IntegerPolynomial> leads(minimal.size());
    elements.reserve(minimal.size());
    for (std::size_t i = 0; i < minimal.size(); ++i) {
        IntegerPolynomial& element = minimal[i];
        elements.emplace_back(ring, element);
        degrees.push_back(totalDegree(element.exponents.data(), variables));
        leads[i].exponents.assign(element.exponents.begin(), element.exponents.begin() + variables);
        // The coefficient may be moved out only now that FLINT's copy has been made from the whole
        // element.
        leads[i].coefficients.push_back(std::move(element.coefficients.front()));
        element = IntegerPolynomial{};
    }
    threads = std::max(1u, threads);
    // Each slot is filled by its worker on the first element it takes, so reducers are not shared
    // and an idle worker builds none.
    std::vector<std::unique_ptr<ExactReducer>> reducers(threads);
    std::vector<IntegerPolynomial> reduced(minimal.size());
    parallelFor(minimal.size(), threads, [&](std::size_t i, unsigned worker) {
        if (!reducers[worker])
            reducers[worker] = std::make_unique<ExactReducer>(ring, elements, degrees);
        ExactReducer& reducer = *reducers[worker];
        // scale·(element) ≡ scale·LT + remainder of the tail
        const fmpz_mpoly_struct tail = tailOf(elements[i], ring);
        IntegerPolynomial element = ring.fromFlint(reducer.remainder(&tail));
        mpz_class scale;
        // The scale belongs to the remainder just computed. For x + y and 2y - 1 under lex, a
        // scale of 2 turns the tail y into 1, and the element becomes 2x + 1.
        fmpz_get_mpz(scale.get_mpz_t(), reducer.scale());
        // Every term of the remainder is smaller than the leading monomial, so putting that one in
        // front keeps the terms descending without another sort.
        element.exponents.insert(element.exponents.begin(), leads[i].exponents.begin(),
                                 leads[i].exponents.end());
        element.coefficients.insert(element.coefficients.begin(),
                                    scale * leads[i].coefficients.front());
        leads[i] = IntegerPolynomial{};
        // Scaling can leave a common factor in all coefficients, which is divided out here.
        makePrimitive(element);
        reduced[i] = std::move(element);
        return true;
    });
    // The reducers' tables and FLINT's copies go before the result is handed on.
    reducers.clear();
    // The elements outlive the reducers built on them, but go before the release below, which can
    // give back only integers already cleared.
    elements.clear();
    releaseCachedIntegers();
    std::sort(reduced.begin(), reduced.end(),
              [&](const IntegerPolynomial& a, const IntegerPolynomial& b) {
                  return order.compare(a.exponents.data(), b.exponents.data(), variables) < 0;
              });
    return reduced;
}

std::vector<std::uint32_t> withoutHomogenizingVariable(const std::vector<std::uint32_t>& exponents,
                                                       unsigned variables) {
    std::vector<std::uint32_t> affine;
    affine.reserve(exponents.size() / (variables + 1) * variables);
    // The length must be a multiple of variables + 1, or the step would miss the end. With two
    // variables (2,0,0, 0,1,1) becomes (2,0, 0,1).
    for (auto first = exponents.begin(); first != exponents.end(); first += variables + 1)
        affine.insert(affine.end(), first, first + variables);
    return affine;
}

std::vector<IntegerPolynomial> dehomogenize(std::vector<IntegerPolynomial> basis,
                                            unsigned variables, f4::MonomialOrder order,
                                            unsigned threads) {
    std::vector<IntegerPolynomial> affine;
    for (auto& element : basis) {
        IntegerPolynomial polynomial;
        polynomial.coefficients = std::move(element.coefficients);
        polynomial.exponents = withoutHomogenizingVariable(element.exponents, variables);
        element = IntegerPolynomial{};
        // The interreduction takes the first term as the leading one, so the terms must descend in
        // the order of the original variables.
        sortTerms(polynomial, variables, order);
        affine.push_back(std::move(polynomial));
    }
    // Leading monomials that were independent may divide each other once t is gone: x^2 and x*t
    // become x^2 and x, and the element led by x^2 is dropped.
    return interreduce(std::move(affine), variables, order, threads);
}

}  // namespace groebner::modular
