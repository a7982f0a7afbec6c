#pragma once
// The proof's matrix of one degree, organised as F4 organises its own: the
// S-polynomials and input polynomials of degree d to be checked, the
// monomials of degree d they reach, and one reducer row m·g per monomial that
// a leading monomial of the candidate divides, found once and shared by every
// polynomial of the degree. A worker's RowAccumulator then reduces one of
// them over Z by the rows, in column order. Homogeneous polynomials only.
//
// Why reaching 0 proves what the proof needs: the reducer rows have distinct
// leading monomials, one per column that has any. Reducing the polynomial P
// fraction-free, at its greatest monomial w of coefficient a, by the row
// R = m·g of leading coefficient c replaces r by (c/h)·r − (a/h)·R with h the
// gcd of a and c. Each step keeps r = D·P − Σ b_k·m_k·g_k with D a nonzero
// integer and every LM(m_k·g_k) at most LM(P), so r = 0 is a standard
// representation of P: for an S-polynomial of g_i and g_j every
// LM(m_k·g_k) ≤ LM(S) < lcm(LM(g_i), LM(g_j)), and an input polynomial
// lies in the ideal of the candidate. A nonzero coefficient at a column
// without a row is a leading monomial that no LM(g) divides: P does not
// reduce to 0 and the candidate is refused. The columns are closed under the
// rows (every monomial of a row is a column), so no term is ever lost.
//
// The integers: GMP's for a candidate or inputs with a coefficient beyond a
// signed 64-bit word; otherwise signed 128-bit words first, in which every
// factor must stay within 64 bits and every value within 128: each sum,
// product and quotient is checked, and a check that would leave the bounds
// is abandoned and made again in FLINT's integers. The words compute the
// very integers the others do, or nothing, so the verdict is the same
// whichever computed it (noon-7's values stay within 64 bits throughout).

#include <flint/fmpz.h>
#include <gmpxx.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "modular/flint_number.h"
#include "modular/integer_polynomial.h"

namespace groebner::modular {

// The nonzero polynomials of a list (the candidate or the inputs), each
// homogeneous with its terms in descending order, as the matrices read them;
// the list must outlive it. When every coefficient is narrow, FLINT's copies
// of them too, whose arithmetic on small values is the faster, and the same
// as signed 64-bit words.
class ProofBasis {
public:
    ProofBasis(const std::vector<IntegerPolynomial>& elements, unsigned variables,
               f4::MonomialOrder order);
    ~ProofBasis();
    ProofBasis(const ProofBasis&) = delete;
    ProofBasis& operator=(const ProofBasis&) = delete;

    unsigned variables() const { return variables_; }
    const f4::MonomialOrder& order() const { return order_; }
    std::size_t size() const { return elements_.size(); }
    std::size_t terms(std::size_t element) const { return elements_[element]->termCount(); }
    const std::uint32_t* exponents(std::size_t element, std::size_t term = 0) const {
        return elements_[element]->exponents.data() + term * variables_;
    }
    const mpz_class* coefficients(std::size_t element) const {
        return elements_[element]->coefficients.data();
    }
    bool narrow() const { return narrow_; }
    // Only when narrow().
    const fmpz* flintCoefficients(std::size_t element) const {
        return flintCoefficients_.data() + flintStarts_[element];
    }
    const std::int64_t* wordCoefficients(std::size_t element) const {
        return wordCoefficients_.data() + flintStarts_[element];
    }
    std::uint64_t degree(std::size_t element) const { return degrees_[element]; }
    // The first element whose leading monomial divides the monomial (of the
    // given degree), or size() when none does.
    std::size_t divisor(const std::uint32_t* monomial, std::uint64_t degree) const;

private:
    unsigned variables_;
    f4::MonomialOrder order_;
    std::vector<const IntegerPolynomial*> elements_;
    std::vector<fmpz> flintCoefficients_;
    std::vector<std::int64_t> wordCoefficients_;  // the same, as words
    std::vector<std::size_t> flintStarts_;  // by element, into both
    bool narrow_ = false;
    std::vector<std::uint64_t> degrees_;
    std::vector<std::uint64_t> masks_;  // divisibilityMask of the leading monomials
};

// A polynomial to check: the S-polynomial of elements (first, second), or
// (when `input`) the input polynomial number `first`.
struct ProofCheck {
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    bool input = false;
};

class ProofMatrix {
public:
    // `checks` all of degree `degree`.
    ProofMatrix(const ProofBasis& basis, const ProofBasis& inputs, std::vector<ProofCheck> checks,
                std::uint64_t degree);
    ~ProofMatrix();
    ProofMatrix(const ProofMatrix&) = delete;
    ProofMatrix& operator=(const ProofMatrix&) = delete;

    std::size_t checks() const { return checks_.size(); }
    const ProofCheck& check(std::size_t index) const { return checks_[index]; }
    std::size_t columns() const { return pivotRow_.size(); }
    // Both the candidate and the inputs narrow.
    bool narrow() const { return narrow_; }

private:
    template <class Integers>
    friend class Accumulator;
    static constexpr std::uint32_t noRow = UINT32_MAX;

    // A multiple m·f of an element f of the candidate or of the inputs: its
    // columns, one per term of f, ascending.
    struct Row {
        const ProofBasis* source;
        std::uint32_t element;
        std::size_t start;  // in columns_
        std::size_t terms() const { return source->terms(element); }
    };
    // The column of a monomial of the degree, made if new.
    std::uint32_t column(const std::uint32_t* monomial);
    // The row m·f with LM(m·f) = leading, its columns made as needed.
    Row multiple(const ProofBasis& source, std::uint32_t element, const std::uint32_t* leading);
    // Finds a reducer for every column, the new columns of each row too.
    void findReducers();
    // Renumbers the columns from the greatest monomial down.
    void sortColumns();

    const ProofBasis& basis_;
    std::uint64_t degree_;
    bool narrow_;
    std::vector<ProofCheck> checks_;
    std::vector<Row> rows_;               // the reducers, by pivotRow_
    std::vector<std::uint32_t> columns_;  // of every row, flat
    std::vector<std::uint32_t> pivotRow_;  // by column: its reducer in rows_, or noRow
    std::vector<std::pair<Row, Row>> halves_;  // by check: its rows (the second unused for inputs)
    // The symbolic preprocessing's monomials (column by column) and their
    // hash table; released once the columns are sorted.
    std::vector<std::uint32_t> monomials_;
    std::vector<std::uint32_t> hashes_;   // of each column's monomial
    std::vector<std::uint32_t> buckets_;  // column + 1, or 0 for an empty bucket
    std::vector<std::uint32_t> shift_, product_;  // multiple's scratch
};

template <class Integers>
class Accumulator;
struct GmpIntegers;
struct FlintIntegers;
struct WordIntegers;

// One worker's dense row of integers over a matrix's columns.
class RowAccumulator {
public:
    RowAccumulator();
    ~RowAccumulator();
    RowAccumulator(const RowAccumulator&) = delete;
    RowAccumulator& operator=(const RowAccumulator&) = delete;

    // Whether check number `index` of the matrix reduces to 0 by its rows:
    // in FLINT's integers when the candidate's coefficients are narrow, else
    // in GMP's, whose values keep their limbs when they return to 0.
    bool reducesToZero(const ProofMatrix& matrix, std::size_t index);

private:
    std::unique_ptr<Accumulator<GmpIntegers>> wide_;
    std::unique_ptr<Accumulator<FlintIntegers>> narrow_;
    std::unique_ptr<Accumulator<WordIntegers>> words_;
    std::size_t wordChecks_ = 0;     // made in words
    std::size_t wordOverflows_ = 0;  // begun in words, made again in FLINT's integers
};

}  // namespace groebner::modular
