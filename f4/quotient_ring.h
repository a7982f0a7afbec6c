#pragma once
// The quotient ring R/I of a zero-dimensional ideal over Z/p, with the
// standard monomials of a reduced basis as its basis, and the multiplication
// by each variable on it: what a change of order and a univariate
// representation of the solutions compute with.

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "f4/modular_polynomial.h"

namespace groebner::f4 {

// Sums of at most 2^32 products of residues below p < 2^31, each product
// (below 2^62) added in two halves, its low and high 32 bits, so that
// neither sum overflows and nothing is reduced until read: the loops carry
// no branch and the compiler turns them into vector instructions.
class Accumulator {
public:
    Accumulator(std::size_t size, std::uint32_t prime)
        : prime(prime), twoTo32((std::uint64_t{1} << 32) % prime), low(size, 0), high(size, 0) {}

    void clear() {
        std::fill(low.begin(), low.end(), 0);
        std::fill(high.begin(), high.end(), 0);
    }

    void add(std::size_t position, std::uint64_t value) {
        low[position] += value & 0xffffffffu;
        high[position] += value >> 32;
    }

    // sums += factor * values
    void addScaled(std::uint32_t factor, const std::uint32_t* values) {
        const std::uint64_t f = factor;
        const std::size_t size = low.size();
        std::uint64_t* lows = low.data();
        std::uint64_t* highs = high.data();
        for (std::size_t t = 0; t < size; ++t) {
            const std::uint64_t product = f * values[t];
            lows[t] += product & 0xffffffffu;
            highs[t] += product >> 32;
        }
    }

    std::uint32_t residue(std::size_t position) const {
        return static_cast<std::uint32_t>(
            ((high[position] % prime) * twoTo32 + low[position] % prime) % prime);
    }

    void store(std::uint32_t* out) const {
        for (std::size_t t = 0; t < low.size(); ++t)
            out[t] = residue(t);
    }

private:
    std::uint32_t prime;
    std::uint64_t twoTo32;  // 2^32 mod p
    std::vector<std::uint64_t> low, high;
};

// The quotient ring R/I with the standard monomials as its basis (sorted
// ascending under the basis's order, so 1 is element 0), and the action of
// each variable on it. x_v times a standard monomial s is either standard, or
// a border monomial whose normal form is kept as a dense vector of D residues.
//
// Border normal forms are found in ascending order: a border monomial that is
// a leading monomial of the basis is its element's negated tail (standard
// monomials, the basis being reduced); any other border monomial b has a
// variable x_j with b/x_j not standard, and then b/x_j is itself a border
// monomial (b = x_v s with s standard forces x_j | s), so NF(b) = x_j NF(b/x_j)
// needs only standard monomials and border monomials below b.
class Quotient {
public:
    // `basis`: a reduced monic basis of a zero-dimensional ideal; `unsortedStandard`:
    // its standard monomials, flat, in any sequence.
    Quotient(const ModularSystem& basis, std::vector<std::uint32_t> unsortedStandard);

    std::size_t dimension = 0;
    std::uint32_t modulus() const { return prime; }

    const std::uint32_t* standardMonomial(std::size_t s) const {
        return standard.data() + s * variables;
    }

    // out = M_v in: the normal form of x_v times the element with coordinates in.
    void multiply(unsigned v, const std::uint32_t* in, std::uint32_t* out,
                  Accumulator& accumulator) const {
        accumulator.clear();
        for (std::size_t s = 0; s < dimension; ++s) {
            if (in[s] == 0)
                continue;
            const std::uint32_t code = successor[v * dimension + s];
            if (code & borderFlag)
                accumulator.addScaled(in[s], borderForm(code & ~borderFlag));
            else
                accumulator.add(code, in[s]);
        }
        accumulator.store(out);
    }

    // out = row M_v: for a linear form `row` on R/I, the form f -> row(x_v f).
    void multiplyRow(unsigned v, const std::uint32_t* row, std::uint32_t* out) const {
        for (std::size_t s = 0; s < dimension; ++s)
            out[s] = image(v, s, row);
    }

    // out = row M_t for the linear form t = sum_v form[v] x_v (form[v] below p).
    // Each border monomial's row(NF(b)) is computed once, however many
    // x_v s it is, in `borderImages` (scratch, sized here).
    void multiplyRowByForm(const std::vector<std::uint32_t>& form, const std::uint32_t* row,
                           std::uint32_t* out, std::vector<std::uint64_t>& borderImages) const;

    // row(x_v s) for the standard monomial s.
    std::uint32_t image(unsigned v, std::size_t s, const std::uint32_t* row) const {
        const std::uint32_t code = successor[v * dimension + s];
        if (!(code & borderFlag))
            return row[code];
        return borderImage(code & ~borderFlag, row);
    }

    // row(NF(b)) for the k-th border monomial b.
    std::uint32_t borderImage(std::size_t k, const std::uint32_t* row) const {
        if (!sparse[k])
            return dot(row, borderForm(k));
        std::uint64_t low = 0, high = 0;
        for (std::uint32_t e = sparseStart[k]; e < sparseStart[k + 1]; ++e) {
            const std::uint64_t product = std::uint64_t{row[sparseIndex[e]]} * sparseValue[e];
            low += product & 0xffffffffu;
            high += product >> 32;
        }
        return static_cast<std::uint32_t>(((high % prime) * twoTo32 + low % prime) % prime);
    }

    // sum_t row[t] form[t] mod p over the D coordinates. The products
    // (below 2^62) are summed in two halves, their low and high 32 bits,
    // each below D 2^32 < 2^64: no reduction inside the loop, which the
    // compiler turns into vector instructions.
    std::uint32_t dot(const std::uint32_t* row, const std::uint32_t* form) const {
        std::uint64_t low = 0, high = 0;
        for (std::size_t t = 0; t < dimension; ++t) {
            const std::uint64_t product = std::uint64_t{row[t]} * form[t];
            low += product & 0xffffffffu;
            high += product >> 32;
        }
        return static_cast<std::uint32_t>(((high % prime) * twoTo32 + low % prime) % prime);
    }

private:
    static constexpr std::uint32_t borderFlag = 1u << 31;

    const std::uint32_t* borderForm(std::size_t k) const {
        return borderForms.data() + k * dimension;
    }

    void sortStandard(const std::vector<std::uint32_t>& unsorted);
    // Every x_v s that is not standard, numbered ascending under the order.
    void findBorder();
    void computeBorderForms(const ModularSystem& basis);
    void listSparseBorderForms();
    // x^lead = -(tail) in R/I for a monic element lead + tail.
    void negatedTail(const ModularPolynomial& element, std::uint32_t* form) const;

    unsigned variables;
    std::uint32_t prime;
    std::uint64_t twoTo32;  // 2^32 mod p
    MonomialOrder order;
    std::vector<std::uint32_t> standard;  // D monomials, flat
    std::unordered_map<std::u32string, std::uint32_t> standardIndex;
    std::vector<std::uint32_t> border;  // flat, ascending
    std::unordered_map<std::u32string, std::uint32_t> borderIndex;
    // successor[v * D + s]: the index of x_v s among the standard monomials,
    // or with borderFlag its index among the border monomials.
    std::vector<std::uint32_t> successor;
    std::vector<std::uint32_t> borderForms;  // one row of D residues per border monomial
    // The border normal forms with few nonzero residues (most that are a
    // basis element's tail are), also as lists of positions and residues,
    // from sparseStart[k] to sparseStart[k + 1]: what a row times the
    // multiplication matrix reads.
    std::vector<std::uint8_t> sparse;
    std::vector<std::uint32_t> sparseStart, sparseIndex, sparseValue;
};

}  // namespace groebner::f4
