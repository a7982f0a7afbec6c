/*
 * Decides, in exact integer arithmetic, whether S-polynomials of a candidate basis and whole input
 * polynomials reduce to zero by that basis. A ProofBasis indexes the polynomials. A ProofMatrix
 * then turns each check into rows over numbered monomials, adds a reducer row for every column
 * that has one, and sorts the columns. Rows hold column numbers only: coefficients are read from
 * the source polynomials during the reduction, so both ProofBasis objects and the polynomials
 * behind them must outlive the matrix. RowAccumulator runs one check at a time in a dense row, in
 * the cheapest arithmetic that can hold the numbers, and repeats it in a wider one on overflow.
 */
#include "modular/proof_matrix.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <utility>

#include "algebra/cancellation.h"
#include "modular/monomial_order.h"

namespace groebner::modular {

namespace {

// The fold by 32 bits brings the high half of each product down to the low bits, which are the
// ones that pick a bucket.
std::size_t hashOf(const std::uint32_t* monomial, unsigned variables) {
    std::uint64_t h = 0x9e3779b97f4a7c15u;
    for (unsigned v = 0; v < variables; ++v) {
        h ^= monomial[v];
        h *= 0xff51afd7ed558ccdu;
        h ^= h >> 32;
    }
    return static_cast<std::size_t>(h);
}

}  // namespace

ProofBasis::ProofBasis(const std::vector<IntegerPolynomial>& elements, unsigned variables,
                       f4::MonomialOrder order)
    : variables_(variables), order_(order) {
    // Only pointers are kept, so the polynomials must stay where they are. Zero elements take no
    // index: of f, 0, g, the last is element 1, and checks must count the same way.
    for (const auto& element : elements)
        if (!element.isZero()) {
            elements_.push_back(&element);
            degrees_.push_back(totalDegree(element.exponents.data(), variables));
            masks_.push_back(divisibilityMask(element.exponents.data(), variables));
        }
    // Narrow: every coefficient in one signed word, where FLINT computes
    // without GMP until a value outgrows it.
    for (const IntegerPolynomial* element : elements_)
        for (const mpz_class& c : element->coefficients)
            if (!mpz_fits_slong_p(c.get_mpz_t()))
                return;
    // Reached only when every coefficient fits. The FLINT and the word copies are filled in step,
    // so a position in one is the same position in the other.
    for (const IntegerPolynomial* element : elements_) {
        flintStarts_.push_back(flintCoefficients_.size());
        for (const mpz_class& c : element->coefficients) {
            flintCoefficients_.push_back(fmpz{0});
            fmpz_set_si(&flintCoefficients_.back(), c.get_si());
            wordCoefficients_.push_back(c.get_si());
        }
    }
    narrow_ = true;
}

// A large fmpz owns a GMP integer that the vector knows nothing of, so each one is cleared by
// hand. When the basis is not narrow the vector is empty.
ProofBasis::~ProofBasis() {
    for (fmpz& c : flintCoefficients_)
        fmpz_clear(&c);
}

// The first element in index order whose leading monomial divides the given one, or size() if none
// does. The mask test rejects cheaply: a bit set for the element but not for the monomial rules
// out divisibility. Only divides() confirms it.
std::size_t ProofBasis::divisor(const std::uint32_t* monomial, std::uint64_t degree) const {
    const std::uint64_t mask = divisibilityMask(monomial, variables_);
    for (std::size_t e = 0; e < size(); ++e)
        if (degrees_[e] <= degree && (masks_[e] & ~mask) == 0 &&
            divides(exponents(e), monomial, variables_))
            return e;
    return size();
}

ProofMatrix::ProofMatrix(const ProofBasis& basis, const ProofBasis& inputs,
                         std::vector<ProofCheck> checks, std::uint64_t degree)
    : basis_(basis), degree_(degree), narrow_(basis.narrow() && inputs.narrow()),
      checks_(std::move(checks)) {
    const unsigned n = basis.variables();
    buckets_.assign(1024, 0);
    std::vector<std::uint32_t> lcm(n);
    for (const ProofCheck& check : checks_) {
        if (check.input) {
            // An input is multiplied to its own leading monomial, so the shift is zero and the row
            // is the polynomial itself. The second half is a placeholder that the reduction does
            // not read.
            const Row row = multiple(inputs, check.first, inputs.exponents(check.first));
            halves_.emplace_back(row, row);
            continue;
        }
        const std::uint32_t* a = basis.exponents(check.first);
        const std::uint32_t* b = basis.exponents(check.second);
        for (unsigned v = 0; v < n; ++v)
            lcm[v] = std::max(a[v], b[v]);
        // Both halves are lifted to the lcm, so their leading terms share a column. With leading
        // exponents (2,1) and (1,3) the lcm is (2,3), and the shifts are (0,2) and (1,0).
        halves_.emplace_back(multiple(basis, check.first, lcm.data()),
                             multiple(basis, check.second, lcm.data()));
    }
    // The order matters: the reducers are searched for the columns that the halves made, and
    // sorting comes last because it frees the monomials and the hash table that column() needs.
    findReducers();
    sortColumns();
}

ProofMatrix::~ProofMatrix() = default;

// Finds the number of a monomial's column, making the column if it is new. The table uses linear
// probing; a bucket holds the column number plus one, so that 0 can mean empty.
std::uint32_t ProofMatrix::column(const std::uint32_t* monomial) {
    const unsigned n = basis_.variables();
    const std::size_t count = pivotRow_.size();
    // Keeps the table at most half full, so that a probe always meets an empty bucket. With 1024
    // buckets, the call that finds 512 columns doubles it, since 2·513 > 1024. The size stays a
    // power of two, as the mask requires.
    if (2 * (count + 1) > buckets_.size()) {
        buckets_.assign(2 * buckets_.size(), 0);
        const std::size_t mask = buckets_.size() - 1;
        for (std::size_t c = 0; c < count; ++c) {
            std::size_t b = hashes_[c] & mask;
            while (buckets_[b] != 0)
                b = (b + 1) & mask;
            buckets_[b] = static_cast<std::uint32_t>(c + 1);
        }
    }
    const std::size_t mask = buckets_.size() - 1;
    const auto hash = static_cast<std::uint32_t>(hashOf(monomial, n));
    for (std::size_t b = hash & mask;; b = (b + 1) & mask) {
        if (buckets_[b] == 0) {
            buckets_[b] = static_cast<std::uint32_t>(count + 1);
            monomials_.insert(monomials_.end(), monomial, monomial + n);
            hashes_.push_back(hash);
            pivotRow_.push_back(noRow);
            return static_cast<std::uint32_t>(count);
        }
        const std::uint32_t c = buckets_[b] - 1;
        // The stored hash is compared first to spare most exponent comparisons; equal hashes alone
        // do not prove equal monomials.
        if (hashes_[c] == hash &&
            std::equal(monomial, monomial + n, monomials_.data() + std::size_t{c} * n))
            return c;
    }
}

// Appends the columns of the element times a monomial that brings its leading term to `leading`,
// one for each term and in the element's order. Term t of the row is then at columns_[row.start +
// t].
ProofMatrix::Row ProofMatrix::multiple(const ProofBasis& source, std::uint32_t element,
                                       const std::uint32_t* leading) {
    const unsigned n = basis_.variables();
    shift_.resize(n);
    product_.resize(n);
    const std::uint32_t* lead = source.exponents(element);
    // The element's leading monomial must divide `leading`, or the unsigned difference wraps
    // around. For a lead (1,0) and `leading` (1,2) the shift is (0,2), and a term (0,1) becomes
    // (0,3).
    for (unsigned v = 0; v < n; ++v)
        shift_[v] = leading[v] - lead[v];
    const Row row{&source, element, columns_.size()};
    for (std::size_t t = 0; t < source.terms(element); ++t) {
        const std::uint32_t* term = source.exponents(element, t);
        for (unsigned v = 0; v < n; ++v)
            product_[v] = term[v] + shift_[v];
        const std::uint32_t c = column(product_.data());
        columns_.push_back(c);
    }
    return row;
}

void ProofMatrix::findReducers() {
    // Columns are made as rows are added: every column, new ones included, is
    // looked at once.
    const unsigned n = basis_.variables();
    std::vector<std::uint32_t> monomial(n);
    for (std::size_t c = 0; c < pivotRow_.size(); ++c) {
        if (c % 1024 == 0)
            checkCancelled();
        // A copy stays valid while multiple() appends to monomials_, which may move its storage.
        std::copy_n(monomials_.data() + c * n, n, monomial.data());
        // The bound is the matrix's degree, not this monomial's: elements of a higher leading
        // degree never serve as reducers here. A column left without a reducer keeps noRow.
        const std::size_t e = basis_.divisor(monomial.data(), degree_);
        if (e == basis_.size())
            continue;
        // The number that the row pushed next will get. Its leading term falls in column c itself,
        // and its other terms may add columns, which this loop reaches later.
        pivotRow_[c] = static_cast<std::uint32_t>(rows_.size());
        rows_.push_back(multiple(basis_, static_cast<std::uint32_t>(e), monomial.data()));
    }
}

void ProofMatrix::sortColumns() {
    const unsigned n = basis_.variables();
    const std::size_t count = pivotRow_.size();
    std::vector<std::uint32_t> byOrder(count);
    std::iota(byOrder.begin(), byOrder.end(), 0);
    const f4::MonomialOrder& order = basis_.order();
    // Greatest monomial first, so column 0 is the largest. A reducer's leading term is then its
    // leftmost, and subtracting the row changes nothing to the left of it.
    std::sort(byOrder.begin(), byOrder.end(), [&](std::uint32_t a, std::uint32_t b) {
        return order.compare(monomials_.data() + std::size_t{a} * n,
                             monomials_.data() + std::size_t{b} * n, n) > 0;
    });
    // The map from old to new numbers is the inverse of byOrder: if byOrder is 2, 0, 1, then
    // renumbered is 1, 2, 0. The pivots move with their columns, while the row numbers they hold
    // stay as they are.
    std::vector<std::uint32_t> renumbered(count), pivots(count);
    for (std::size_t k = 0; k < count; ++k) {
        renumbered[byOrder[k]] = static_cast<std::uint32_t>(k);
        pivots[k] = pivotRow_[byOrder[k]];
    }
    for (std::uint32_t& c : columns_)
        c = renumbered[c];
    pivotRow_ = std::move(pivots);
    // Swapping with an empty vector gives the memory back, which clear() would not. No column can
    // be looked up or added from here on.
    std::vector<std::uint32_t>().swap(monomials_);
    std::vector<std::uint32_t>().swap(hashes_);
    std::vector<std::uint32_t>().swap(buckets_);
}

// The integer arithmetic of the reductions, on GMP's integers or FLINT's.
struct GmpIntegers {
    using Value = mpz_class;
    using Pointer = mpz_ptr;
    using Coefficients = const mpz_class*;
    static Pointer get(Value& value) { return value.get_mpz_t(); }
    static Coefficients coefficients(const ProofBasis& source, std::uint32_t element) {
        return source.coefficients(element);
    }
    static mpz_srcptr at(Coefficients coefficients, std::size_t term) {
        return coefficients[term].get_mpz_t();
    }
    static bool isZero(mpz_srcptr a) { return mpz_sgn(a) == 0; }
    static void setZero(Pointer a) { mpz_set_ui(a, 0); }
    static void setOne(Pointer a) { mpz_set_ui(a, 1); }
    // The operations that may fail in WordIntegers report success through a bool. GMP's integers
    // grow as needed, so here the answer is always true.
    static bool addmul(Pointer a, mpz_srcptr b, mpz_srcptr c) { return mpz_addmul(a, b, c), true; }
    static bool submul(Pointer a, mpz_srcptr b, mpz_srcptr c) { return mpz_submul(a, b, c), true; }
    static bool mul(Pointer a, mpz_srcptr b) { return mpz_mul(a, a, b), true; }
    static bool tdivqr(Pointer q, Pointer r, mpz_srcptr a, mpz_srcptr b) {
        return mpz_tdiv_qr(q, r, a, b), true;
    }
    static bool gcd(Pointer g, mpz_srcptr a, mpz_srcptr b) { return mpz_gcd(g, a, b), true; }
    static bool divexact(Pointer q, mpz_srcptr a, mpz_srcptr b) {
        return mpz_divexact(q, a, b), true;
    }
};

// The same interface on FLINT's integers, which also grow, so every operation succeeds. It reads
// the copied coefficients, which exist only for a narrow ProofBasis.
struct FlintIntegers {
    using Value = Fmpz;
    using Pointer = fmpz*;
    using Coefficients = const fmpz*;
    static Pointer get(Value& value) { return value.get(); }
    static Coefficients coefficients(const ProofBasis& source, std::uint32_t element) {
        return source.flintCoefficients(element);
    }
    static const fmpz* at(Coefficients coefficients, std::size_t term) {
        return coefficients + term;
    }
    static bool isZero(const fmpz* a) { return fmpz_is_zero(a); }
    static void setZero(Pointer a) { fmpz_zero(a); }
    static void setOne(Pointer a) { fmpz_one(a); }
    static bool addmul(Pointer a, const fmpz* b, const fmpz* c) {
        return fmpz_addmul(a, b, c), true;
    }
    static bool submul(Pointer a, const fmpz* b, const fmpz* c) {
        return fmpz_submul(a, b, c), true;
    }
    static bool mul(Pointer a, const fmpz* b) { return fmpz_mul(a, a, b), true; }
    static bool tdivqr(Pointer q, Pointer r, const fmpz* a, const fmpz* b) {
        return fmpz_tdiv_qr(q, r, a, b), true;
    }
    static bool gcd(Pointer g, const fmpz* a, const fmpz* b) { return fmpz_gcd(g, a, b), true; }
    static bool divexact(Pointer q, const fmpz* a, const fmpz* b) {
        return fmpz_divexact(q, a, b), true;
    }
};

// Signed 128-bit words, for a candidate and inputs of coefficients within a
// signed 64-bit word: while every value stays within 128 bits and every
// factor within 64, each operation is exact, and one that would leave those
// bounds says so instead (the reduction is then made again in FLINT's
// integers). A factor times a coefficient, two 64-bit words, always fits;
// the sums and the scaling by a multiplier are checked for overflow.
struct WordIntegers {
    using Value = __int128;
    using Pointer = __int128*;
    using Coefficients = const std::int64_t*;
    static constexpr __int128 wordMin = INT64_MIN, wordMax = INT64_MAX;
    static bool isWord(__int128 a) { return a >= wordMin && a <= wordMax; }
    static Pointer get(Value& value) { return &value; }
    static Coefficients coefficients(const ProofBasis& source, std::uint32_t element) {
        return source.wordCoefficients(element);
    }
    static const std::int64_t* at(Coefficients coefficients, std::size_t term) {
        return coefficients + term;
    }
    static bool isZero(const __int128* a) { return *a == 0; }
    static void setZero(Pointer a) { *a = 0; }
    static void setOne(Pointer a) { *a = 1; }
    // c, a factor, is within a word (tdivqr, gcd and divexact see to it).
    static bool addmul(Pointer a, const std::int64_t* b, const __int128* c) {
        return !__builtin_add_overflow(*a, __int128{*b} * *c, a);
    }
    static bool submul(Pointer a, const std::int64_t* b, const __int128* c) {
        return !__builtin_sub_overflow(*a, __int128{*b} * *c, a);
    }
    static bool mul(Pointer a, const __int128* b) { return !__builtin_mul_overflow(*a, *b, a); }
    // The quotient must be a word, to serve as a factor.
    static bool tdivqr(Pointer q, Pointer r, const __int128* a, const std::int64_t* b) {
        if (*b == -1)
            return false;  // the one quotient that could overflow
        *q = *a / *b;
        *r = *a % *b;
        // Dividing 2^70 by 2^10 gives 2^60, which fits; dividing it by 2 gives 2^69, which does
        // not, and the check leaves this arithmetic.
        return isWord(*q);
    }
    static bool gcd(Pointer g, const __int128* a, const std::int64_t* b) {
        // Negated as unsigned, because the magnitude of the least signed value has no signed form.
        unsigned __int128 x = *a < 0 ? -static_cast<unsigned __int128>(*a) : *a;
        unsigned __int128 y = *b < 0 ? -static_cast<unsigned __int128>(*b) : *b;
        // Euclid's algorithm: x takes the old y while y takes the remainder. From 12 and 8 it goes
        // to 8 and 4, then to 4 and 0, and the answer is 4.
        while (y != 0)
            x = std::exchange(y, x % y);
        *g = static_cast<__int128>(x);  // at most |b|: a word
        return true;
    }
    // b is a gcd, positive.
    template <class A, class B>
    static bool divexact(Pointer q, const A* a, const B* b) {
        *q = __int128{*a} / __int128{*b};
        // This can fail after tdivqr succeeded: 2^64 + 1 divided by 4 has the quotient 2^62, a
        // word, but the gcd is 1 and the factor 2^64 + 1 is not.
        return isWord(*q);
    }
    static bool gcd(Pointer g, const std::int64_t* a, const std::int64_t* b) {
        const __int128 wide = *a;
        return gcd(g, &wide, b);
    }
};

// A dense row with one value per column, reused from check to check. Every value must be zero
// between checks, so each way out of reducesToZero leaves them so, at the cost of the touched
// range rather than the whole row.
template <class Integers>
class Accumulator {
public:
    // Whether the check reduces to 0; nothing when an operation left the
    // integers' bounds.
    std::optional<bool> reducesToZero(const ProofMatrix& matrix, std::size_t index);

private:
    using Row = ProofMatrix::Row;
    using Pointer = typename Integers::Pointer;
    static auto leadingCoefficient(const Row& row) {
        return Integers::at(Integers::coefficients(*row.source, row.element), 0);
    }
    // Adds (or subtracts) factor times the row, from its term `from` on, to
    // the values; false when a value left the integers' bounds.
    bool addMultiple(const ProofMatrix& matrix, const Row& row, bool subtract, std::size_t from);
    // Sets the values [from, high_) to 0.
    void clear(std::size_t from);

    std::vector<typename Integers::Value> values_;
    std::size_t low_ = 0;   // no nonzero value before it
    std::size_t high_ = 0;  // no nonzero value at or beyond it
    // Scratch for one step, kept here so that big integers can reuse their storage. gcd_ also
    // receives the remainder of the trial division.
    typename Integers::Value gcd_, multiplier_, factor_;
};

template <class Integers>
bool Accumulator<Integers>::addMultiple(const ProofMatrix& matrix, const Row& row, bool subtract,
                                        std::size_t from) {
    const std::uint32_t* columns = matrix.columns_.data() + row.start;
    const std::size_t terms = row.terms();
    const auto factor = Integers::get(factor_);
    const auto coefficients = Integers::coefficients(*row.source, row.element);
    bool exact = true;
    // An overflow does not end the loop: all terms are still visited, and the range below then
    // covers every value touched, which the clearing after a failure relies on.
    for (std::size_t t = from; t < terms; ++t) {
        const auto value = Integers::get(values_[columns[t]]);
        if (subtract)
            exact &= Integers::submul(value, Integers::at(coefficients, t), factor);
        else
            exact &= Integers::addmul(value, Integers::at(coefficients, t), factor);
    }
    // A row's columns ascend (its terms descend), but an input's need not.
    for (std::size_t t = from; t < terms; ++t) {
        low_ = std::min<std::size_t>(low_, columns[t]);
        high_ = std::max<std::size_t>(high_, columns[t] + 1);
    }
    return exact;
}

template <class Integers>
void Accumulator<Integers>::clear(std::size_t from) {
    // Values before `from` are not looked at, so the caller must know that they are zero already.
    for (std::size_t c = from; c < high_; ++c)
        Integers::setZero(Integers::get(values_[c]));
    high_ = 0;
}

template <class Integers>
std::optional<bool> Accumulator<Integers>::reducesToZero(const ProofMatrix& matrix,
                                                         std::size_t index) {
    if (values_.size() < matrix.columns())
        values_.resize(matrix.columns());
    const auto& [first, second] = matrix.halves_[index];
    const Pointer gcd = Integers::get(gcd_);
    const Pointer multiplier = Integers::get(multiplier_);
    const Pointer factor = Integers::get(factor_);
    low_ = SIZE_MAX;
    high_ = 0;
    // Out of the integers' bounds: the values are cleared for the next check.
    const auto inexact = [&]() -> std::optional<bool> {
        // If no term was added, low_ is still SIZE_MAX and high_ is 0; the minimum makes that an
        // empty range.
        clear(std::min(low_, high_));
        return std::nullopt;
    };
    if (matrix.check(index).input) {
        Integers::setOne(factor);
        if (!addMultiple(matrix, first, false, 0))
            return inexact();
    } else {
        // S = (c_j/h)·u_i·g_i − (c_i/h)·u_j·g_j, h = gcd(c_i, c_j): the
        // leading terms cancel.
        const auto ci = leadingCoefficient(first);
        const auto cj = leadingCoefficient(second);
        // For c_i = 6 and c_j = 4, h is 2: the first half is taken 2 times and the second 3 times,
        // and both leading terms become 12. Both additions therefore start at term 1.
        bool exact = Integers::gcd(gcd, ci, cj) && Integers::divexact(factor, cj, gcd) &&
                     addMultiple(matrix, first, false, 1);
        exact = exact && Integers::divexact(factor, ci, gcd) &&
                addMultiple(matrix, second, true, 1);
        if (!exact)
            return inexact();
    }
    // Every column from the least one set: the reductions only add columns
    // beyond the one they clear.
    for (std::size_t c = low_; c < high_; ++c) {
        const Pointer lead = Integers::get(values_[c]);
        if (Integers::isZero(lead))
            continue;
        const std::uint32_t pivot = matrix.pivotRow_[c];
        // No row can cancel this value, and later steps touch only columns to its right, so the
        // remainder is not zero. Everything before c is zero already, and clearing from c is
        // enough.
        if (pivot == ProofMatrix::noRow) {
            clear(c);
            return false;
        }
        const Row& row = matrix.rows_[pivot];
        const auto leadOfRow = leadingCoefficient(row);
        // r <- multiplier·r − factor·row, the terms at c cancelling. One
        // division tells whether the row's leading coefficient divides r's,
        // as it mostly does: then the multiplier is 1.
        bool exact = Integers::tdivqr(factor, gcd, lead, leadOfRow);
        if (exact && !Integers::isZero(gcd)) {
            // For a value 6 and a row leading with 4, the division leaves 2. The gcd is 2, the
            // multiplier 2 and the factor 3, and 2·6 − 3·4 = 0. Scaling by a nonzero multiplier
            // does not change whether the row reduces to zero.
            exact = Integers::gcd(gcd, lead, leadOfRow) &&
                    Integers::divexact(multiplier, leadOfRow, gcd) &&
                    Integers::divexact(factor, lead, gcd);
            // The scaling must come before the row is subtracted, or the subtracted terms would be
            // scaled too. Columns from high_ on are zero and need none.
            for (std::size_t k = c + 1; exact && k < high_; ++k) {
                const Pointer value = Integers::get(values_[k]);
                if (!Integers::isZero(value))
                    exact = Integers::mul(value, multiplier);
            }
        }
        if (!exact || !addMultiple(matrix, row, true, 1))
            return inexact();
        // Set directly, because the scaling and the subtraction both left out column c.
        Integers::setZero(lead);
        if (c % 256 == 0)
            checkCancelled();
    }
    // Every column in the range was found zero or set to zero, so there is nothing to clear.
    high_ = 0;
    return true;
}

// Defined here, where Accumulator is a complete type, as destroying the owned accumulators
// requires.
RowAccumulator::RowAccumulator() = default;
RowAccumulator::~RowAccumulator() = default;

// Each accumulator is made when first needed and kept for later checks. The call changes this
// state without a lock, so threads must not share one RowAccumulator at the same time.
bool RowAccumulator::reducesToZero(const ProofMatrix& matrix, std::size_t index) {
    if (matrix.narrow()) {
        // Words first, unless they have mostly overflowed on this proof's
        // checks so far.
        if (wordOverflows_ <= 2 * wordChecks_ + 8) {
            if (!words_)
                words_ = std::make_unique<Accumulator<WordIntegers>>();
            // Tests whether there is an answer, not what it is: a check that does not reduce to
            // zero counts as a success of the words too.
            if (const auto zero = words_->reducesToZero(matrix, index)) {
                ++wordChecks_;
                return *zero;
            }
            ++wordOverflows_;
        }
        if (!narrow_)
            narrow_ = std::make_unique<Accumulator<FlintIntegers>>();
        // The result always holds a value, since no operation of FlintIntegers reports a failure.
        return *narrow_->reducesToZero(matrix, index);
    }
    if (!wide_)
        wide_ = std::make_unique<Accumulator<GmpIntegers>>();
    return *wide_->reducesToZero(matrix, index);
}

}  // namespace groebner::modular
