/*
 * Builds, once per object, the tables that let multiplication by a variable in R/I run as index
 * lookups and dot products. The constructor's steps depend on each other: sorting fixes the
 * standard indices, the border search turns them into successor codes, the normal forms are
 * computed through those codes, and the sparse lists are drawn from the finished forms. Monomials
 * are flat blocks of exponents, found by hashing. A basis that breaks the assumptions met along
 * the way ends in std::invalid_argument.
 */
#include "f4/quotient_ring.h"

#include <numeric>
#include <stdexcept>

#include "f4/prime_field.h"

namespace groebner::f4 {

namespace {

// A monomial as a hashable key.
std::u32string keyOf(const std::uint32_t* m, unsigned variables) {
    // Each exponent becomes one char32_t, so keys are equal exactly when all exponents are.
    return std::u32string(m, m + variables);
}


}  // namespace

Quotient::Quotient(const ModularSystem& basis, std::vector<std::uint32_t> unsortedStandard)
    : variables(basis.variables), prime(basis.prime),
      twoTo32((std::uint64_t{1} << 32) % basis.prime), order(basis.order) {
    const unsigned n = variables;
    // Without variables the only monomial is 1, which takes no exponents in the flat list, so D is
    // set directly instead of dividing by zero.
    dimension = n == 0 ? 1 : unsortedStandard.size() / n;
    sortStandard(unsortedStandard);
    for (std::size_t s = 0; s < dimension; ++s)
        standardIndex.emplace(keyOf(standardMonomial(s), n), static_cast<std::uint32_t>(s));
    findBorder();
    computeBorderForms(basis);
    listSparseBorderForms();
}

void Quotient::listSparseBorderForms() {
    const std::size_t count = variables == 0 ? 0 : border.size() / variables;
    sparse.assign(count, 0);
    // One entry more than there are forms, so that sparseStart[k + 1] exists for the last one too.
    // A dense form gets an empty range.
    sparseStart.assign(count + 1, 0);
    for (std::size_t k = 0; k < count; ++k) {
        const std::uint32_t* form = borderForm(k);
        const auto nonzero = static_cast<std::size_t>(
            std::count_if(form, form + dimension, [](std::uint32_t c) { return c != 0; }));
        // Past a quarter of D, the gather costs more than the dense products.
        if (4 * nonzero <= dimension) {
            sparse[k] = 1;
            for (std::size_t t = 0; t < dimension; ++t)
                if (form[t] != 0) {
                    sparseIndex.push_back(static_cast<std::uint32_t>(t));
                    sparseValue.push_back(form[t]);
                }
        }
        sparseStart[k + 1] = static_cast<std::uint32_t>(sparseIndex.size());
    }
}

// Entries of row must be below p, and out must not overlap row, which is still read after the
// first results are written.
void Quotient::multiplyRowByForm(const std::vector<std::uint32_t>& form, const std::uint32_t* row,
                                 std::uint32_t* out, std::vector<std::uint64_t>& borderImages) const {
    // No residue reaches this value, since p is below 2^31, so it can mark images not yet
    // computed.
    constexpr std::uint64_t unknown = ~std::uint64_t{0};
    borderImages.assign(variables == 0 ? 0 : border.size() / variables, unknown);
    const std::uint64_t square = std::uint64_t{prime} * prime;
    for (std::size_t s = 0; s < dimension; ++s) {
        std::uint64_t sum = 0;
        for (unsigned v = 0; v < variables; ++v) {
            if (form[v] == 0)
                continue;
            const std::uint32_t code = successor[v * dimension + s];
            std::uint64_t value;
            if (!(code & borderFlag)) {
                value = row[code];
            } else {
                std::uint64_t& known = borderImages[code & ~borderFlag];
                if (known == unknown)
                    known = borderImage(code & ~borderFlag, row);
                value = known;
            }
            sum += std::uint64_t{form[v]} * value;
            // Both sum and the new product are below p^2, so one subtraction restores the range
            // and the sum stays below 2^63. With p = 7, 40 + 36 = 76 becomes 27, and both leave 6
            // modulo 7.
            if (sum >= square)
                sum -= square;
        }
        out[s] = static_cast<std::uint32_t>(sum % prime);
    }
}

void Quotient::sortStandard(const std::vector<std::uint32_t>& unsorted) {
    // Positions are sorted rather than the exponent blocks themselves; the blocks are then copied
    // out in that sequence.
    std::vector<std::size_t> positions(dimension);
    std::iota(positions.begin(), positions.end(), 0);
    std::sort(positions.begin(), positions.end(), [&](std::size_t a, std::size_t b) {
        return order.compare(unsorted.data() + a * variables, unsorted.data() + b * variables,
                             variables) < 0;
    });
    standard.reserve(unsorted.size());
    for (std::size_t s : positions)
        standard.insert(standard.end(), unsorted.begin() + s * variables,
                        unsorted.begin() + (s + 1) * variables);
}

// Border monomials are first numbered as they are met, then renumbered in ascending order, which
// computeBorderForms relies on.
void Quotient::findBorder() {
    const unsigned n = variables;
    std::unordered_map<std::u32string, std::uint32_t> found;
    successor.resize(std::size_t{n} * dimension);
    std::vector<std::uint32_t> product(n);
    for (unsigned v = 0; v < n; ++v)
        for (std::size_t s = 0; s < dimension; ++s) {
            std::copy_n(standardMonomial(s), n, product.begin());
            ++product[v];
            const std::u32string key = keyOf(product.data(), n);
            if (auto it = standardIndex.find(key); it != standardIndex.end()) {
                successor[v * dimension + s] = it->second;
                continue;
            }
            // The same monomial can come from several pairs: with 1, x and y standard but xy not,
            // xy is met as x times y and as y times x. The second emplace adds nothing and returns
            // the first number.
            auto [it, added] =
                found.emplace(key, static_cast<std::uint32_t>(border.size() / n));
            if (added)
                border.insert(border.end(), product.begin(), product.end());
            successor[v * dimension + s] = it->second | borderFlag;
        }
    const std::size_t count = n == 0 ? 0 : border.size() / n;
    std::vector<std::uint32_t> rank(count);
    std::iota(rank.begin(), rank.end(), 0);
    std::sort(rank.begin(), rank.end(), [&](std::uint32_t a, std::uint32_t b) {
        return order.compare(border.data() + std::size_t{a} * n,
                             border.data() + std::size_t{b} * n, n) < 0;
    });
    std::vector<std::uint32_t> position(count);
    std::vector<std::uint32_t> sorted;
    sorted.reserve(border.size());
    for (std::uint32_t k = 0; k < count; ++k) {
        // position inverts rank: if rank is 2, 0, 1, the monomial first numbered 2 is now 0, 0 is
        // now 1 and 1 is now 2.
        position[rank[k]] = k;
        sorted.insert(sorted.end(), border.begin() + std::size_t{rank[k]} * n,
                      border.begin() + std::size_t{rank[k] + 1} * n);
    }
    border = std::move(sorted);
    // Codes without the flag are indices of standard monomials and stay as they are.
    for (std::uint32_t& code : successor)
        if (code & borderFlag)
            code = position[code & ~borderFlag] | borderFlag;
    for (std::uint32_t k = 0; k < count; ++k)
        borderIndex.emplace(keyOf(border.data() + std::size_t{k} * n, n), k);
}

void Quotient::computeBorderForms(const ModularSystem& basis) {
    const unsigned n = variables;
    std::unordered_map<std::u32string, std::size_t> leading;
    for (std::size_t g = 0; g < basis.polynomials.size(); ++g)
        leading.emplace(keyOf(basis.polynomials[g].exponents.data(), n), g);
    const std::size_t count = n == 0 ? 0 : border.size() / n;
    // Sized in full before the loop, because form points into it while earlier rows are read.
    borderForms.assign(count * dimension, 0);
    Accumulator accumulator(dimension, prime);
    std::vector<std::uint32_t> quotient(n);
    for (std::size_t k = 0; k < count; ++k) {
        const std::uint32_t* b = border.data() + k * n;
        std::uint32_t* form = borderForms.data() + k * dimension;
        if (auto it = leading.find(keyOf(b, n)); it != leading.end()) {
            negatedTail(basis.polynomials[it->second], form);
            continue;
        }
        bool done = false;
        for (unsigned j = 0; j < n && !done; ++j) {
            // The exponents are unsigned, so lowering a zero would wrap around.
            if (b[j] == 0)
                continue;
            std::copy_n(b, n, quotient.begin());
            --quotient[j];
            auto below = borderIndex.find(keyOf(quotient.data(), n));
            if (below == borderIndex.end())
                continue;  // b / x_j is standard
            // b / x_j comes before b in the order, so its row is already filled, as are the border
            // rows that multiply reads for its terms. In another sequence they would still be
            // zeros and give a wrong form silently.
            multiply(j, borderForm(below->second), form, accumulator);
            done = true;
        }
        // Here every b / x_j is standard, so b is a minimal nonstandard monomial and only a basis
        // element could supply its form.
        if (!done)
            throw std::invalid_argument(
                "change of order: a minimal leading monomial lacks its basis element");
    }
}

// Writes only the positions of the tail's terms, so form must arrive zeroed. With p = 7, x^2 + 3x
// + 5 gives 4 at x and 2 at 1.
void Quotient::negatedTail(const ModularPolynomial& element, std::uint32_t* form) const {
    const unsigned n = variables;
    if (element.coefficients.front() != 1)
        throw std::invalid_argument("change of order: a basis element is not monic");
    for (std::size_t term = 1; term < element.termCount(); ++term) {
        auto it = standardIndex.find(keyOf(element.exponents.data() + term * n, n));
        if (it == standardIndex.end())
            throw std::invalid_argument(
                "change of order: the basis is not reduced (a tail monomial is not "
                "standard)");
        form[it->second] = negateModulo(element.coefficients[term], prime);
    }
}

}  // namespace groebner::f4
