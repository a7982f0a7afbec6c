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

// Sums of products of residues below p < 2^31, kept below p^2 by one
// conditional subtraction per step (a product is below p^2, so a sum stays
// below 2 p^2 < 2^63) and reduced mod p only when read.
class Accumulator {
public:
    Accumulator(std::size_t size, std::uint32_t prime)
        : prime(prime), square(std::uint64_t{prime} * prime), sums(size, 0) {}

    void clear() { std::fill(sums.begin(), sums.end(), 0); }

    void add(std::size_t position, std::uint64_t value) {
        std::uint64_t sum = sums[position] + value;
        sums[position] = sum >= square ? sum - square : sum;
    }

    // sums += factor * values
    void addScaled(std::uint32_t factor, const std::uint32_t* values) {
        const std::uint64_t f = factor;
        for (std::size_t t = 0; t < sums.size(); ++t) {
            std::uint64_t sum = sums[t] + f * values[t];
            sums[t] = sum >= square ? sum - square : sum;
        }
    }

    std::uint32_t residue(std::size_t position) const {
        return static_cast<std::uint32_t>(sums[position] % prime);
    }

    void store(std::uint32_t* out) const {
        for (std::size_t t = 0; t < sums.size(); ++t)
            out[t] = residue(t);
    }

private:
    std::uint32_t prime;
    std::uint64_t square;
    std::vector<std::uint64_t> sums;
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
    void multiplyRowByForm(const std::vector<std::uint32_t>& form, const std::uint32_t* row,
                           std::uint32_t* out) const;

    // row(x_v s) for the standard monomial s.
    std::uint32_t image(unsigned v, std::size_t s, const std::uint32_t* row) const {
        const std::uint32_t code = successor[v * dimension + s];
        if (!(code & borderFlag))
            return row[code];
        const std::uint32_t* form = borderForm(code & ~borderFlag);
        const std::uint64_t square = std::uint64_t{prime} * prime;
        std::uint64_t sum = 0;
        for (std::size_t t = 0; t < dimension; ++t) {
            sum += std::uint64_t{row[t]} * form[t];
            if (sum >= square)
                sum -= square;
        }
        return static_cast<std::uint32_t>(sum % prime);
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
    // x^lead = -(tail) in R/I for a monic element lead + tail.
    void negatedTail(const ModularPolynomial& element, std::uint32_t* form) const;

    unsigned variables;
    std::uint32_t prime;
    MonomialOrder order;
    std::vector<std::uint32_t> standard;  // D monomials, flat
    std::unordered_map<std::u32string, std::uint32_t> standardIndex;
    std::vector<std::uint32_t> border;  // flat, ascending
    std::unordered_map<std::u32string, std::uint32_t> borderIndex;
    // successor[v * D + s]: the index of x_v s among the standard monomials,
    // or with borderFlag its index among the border monomials.
    std::vector<std::uint32_t> successor;
    std::vector<std::uint32_t> borderForms;  // one row of D residues per border monomial
};

}  // namespace groebner::f4
