#include "modular/proof_matrix.h"

#include <algorithm>
#include <numeric>

#include "algebra/cancellation.h"
#include "modular/monomial_order.h"

namespace groebner::modular {

namespace {

std::uint64_t maskOf(const std::uint32_t* monomial, unsigned variables) {
    std::uint64_t mask = 0;
    for (unsigned v = 0; v < variables; ++v)
        if (monomial[v] != 0)
            mask |= std::uint64_t{1} << (v % 64);
    return mask;
}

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
    starts_.push_back(0);
    for (const auto& element : elements) {
        exponents_.insert(exponents_.end(), element.exponents.begin(), element.exponents.end());
        for (const mpz_class& c : element.coefficients) {
            coefficients_.push_back(fmpz{0});
            fmpz_set_mpz(&coefficients_.back(), c.get_mpz_t());
        }
        starts_.push_back(coefficients_.size());
        degrees_.push_back(totalDegree(element.exponents.data(), variables));
        masks_.push_back(maskOf(element.exponents.data(), variables));
    }
}

ProofBasis::~ProofBasis() {
    for (fmpz& c : coefficients_)
        fmpz_clear(&c);
}

std::size_t ProofBasis::divisor(const std::uint32_t* monomial, std::uint64_t degree) const {
    const std::uint64_t mask = maskOf(monomial, variables_);
    for (std::size_t e = 0; e < size(); ++e)
        if (degrees_[e] <= degree && (masks_[e] & ~mask) == 0 &&
            divides(exponents(e), monomial, variables_))
            return e;
    return size();
}

ProofMatrix::ProofMatrix(const ProofBasis& basis, const ProofBasis& inputs,
                         std::vector<ProofCheck> checks, std::uint64_t degree)
    : basis_(basis), degree_(degree), checks_(std::move(checks)) {
    const unsigned n = basis.variables();
    buckets_.assign(1024, 0);
    std::vector<std::uint32_t> lcm(n);
    for (const ProofCheck& check : checks_) {
        if (check.input) {
            const Row row = multiple(inputs, check.first, inputs.exponents(check.first));
            halves_.emplace_back(row, row);
            continue;
        }
        const std::uint32_t* a = basis.exponents(check.first);
        const std::uint32_t* b = basis.exponents(check.second);
        for (unsigned v = 0; v < n; ++v)
            lcm[v] = std::max(a[v], b[v]);
        halves_.emplace_back(multiple(basis, check.first, lcm.data()),
                             multiple(basis, check.second, lcm.data()));
    }
    findReducers();
    sortColumns();
}

ProofMatrix::~ProofMatrix() = default;

std::uint32_t ProofMatrix::column(const std::uint32_t* monomial) {
    const unsigned n = basis_.variables();
    const std::size_t count = pivotRow_.size();
    if (2 * (count + 1) > buckets_.size()) {
        buckets_.assign(2 * buckets_.size(), 0);
        const std::size_t mask = buckets_.size() - 1;
        for (std::size_t c = 0; c < count; ++c) {
            std::size_t b = hashOf(monomials_.data() + c * n, n) & mask;
            while (buckets_[b] != 0)
                b = (b + 1) & mask;
            buckets_[b] = static_cast<std::uint32_t>(c + 1);
        }
    }
    const std::size_t mask = buckets_.size() - 1;
    for (std::size_t b = hashOf(monomial, n) & mask;; b = (b + 1) & mask) {
        if (buckets_[b] == 0) {
            buckets_[b] = static_cast<std::uint32_t>(count + 1);
            monomials_.insert(monomials_.end(), monomial, monomial + n);
            pivotRow_.push_back(noRow);
            return static_cast<std::uint32_t>(count);
        }
        const std::uint32_t* stored = monomials_.data() + std::size_t{buckets_[b] - 1} * n;
        if (std::equal(monomial, monomial + n, stored))
            return buckets_[b] - 1;
    }
}

ProofMatrix::Row ProofMatrix::multiple(const ProofBasis& source, std::uint32_t element,
                                       const std::uint32_t* leading) {
    const unsigned n = basis_.variables();
    std::vector<std::uint32_t> shift(n), product(n);
    const std::uint32_t* lead = source.exponents(element);
    for (unsigned v = 0; v < n; ++v)
        shift[v] = leading[v] - lead[v];
    const Row row{&source, element, columns_.size()};
    for (std::size_t t = 0; t < source.terms(element); ++t) {
        const std::uint32_t* term = source.exponents(element, t);
        for (unsigned v = 0; v < n; ++v)
            product[v] = term[v] + shift[v];
        const std::uint32_t c = column(product.data());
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
        std::copy_n(monomials_.data() + c * n, n, monomial.data());
        const std::size_t e = basis_.divisor(monomial.data(), degree_);
        if (e == basis_.size())
            continue;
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
    std::sort(byOrder.begin(), byOrder.end(), [&](std::uint32_t a, std::uint32_t b) {
        return order.compare(monomials_.data() + std::size_t{a} * n,
                             monomials_.data() + std::size_t{b} * n, n) > 0;
    });
    std::vector<std::uint32_t> renumbered(count), pivots(count);
    for (std::size_t k = 0; k < count; ++k) {
        renumbered[byOrder[k]] = static_cast<std::uint32_t>(k);
        pivots[k] = pivotRow_[byOrder[k]];
    }
    for (std::uint32_t& c : columns_)
        c = renumbered[c];
    pivotRow_ = std::move(pivots);
    std::vector<std::uint32_t>().swap(monomials_);
    std::vector<std::uint32_t>().swap(buckets_);
}

RowAccumulator::RowAccumulator() {
    fmpz_init(gcd_);
    fmpz_init(multiplier_);
    fmpz_init(factor_);
}

RowAccumulator::~RowAccumulator() {
    for (fmpz& value : values_)
        fmpz_clear(&value);
    fmpz_clear(gcd_);
    fmpz_clear(multiplier_);
    fmpz_clear(factor_);
}

void RowAccumulator::addMultiple(const ProofMatrix& matrix, const ProofMatrix::Row& row,
                                 const fmpz_t factor, std::size_t from) {
    const fmpz* coefficients = row.coefficients();
    const std::uint32_t* columns = matrix.columns_.data() + row.start;
    const std::size_t terms = row.terms();
    for (std::size_t t = from; t < terms; ++t) {
        fmpz_addmul(&values_[columns[t]], coefficients + t, factor);
        low_ = std::min<std::size_t>(low_, columns[t]);
        high_ = std::max<std::size_t>(high_, columns[t] + 1);
    }
}

void RowAccumulator::clear(std::size_t from) {
    for (std::size_t c = from; c < high_; ++c)
        fmpz_zero(&values_[c]);
    high_ = 0;
}

bool RowAccumulator::reducesToZero(const ProofMatrix& matrix, std::size_t index) {
    if (values_.size() < matrix.columns())
        values_.resize(matrix.columns(), fmpz{0});
    const auto& [first, second] = matrix.halves_[index];
    low_ = SIZE_MAX;
    high_ = 0;
    if (matrix.check(index).input) {
        fmpz_one(factor_);
        addMultiple(matrix, first, factor_);
    } else {
        // S = (c_j/h)·u_i·g_i − (c_i/h)·u_j·g_j, h = gcd(c_i, c_j): the
        // leading terms cancel.
        const fmpz* ci = first.coefficients();
        const fmpz* cj = second.coefficients();
        fmpz_gcd(gcd_, ci, cj);
        fmpz_divexact(factor_, cj, gcd_);
        addMultiple(matrix, first, factor_, 1);
        fmpz_divexact(factor_, ci, gcd_);
        fmpz_neg(factor_, factor_);
        addMultiple(matrix, second, factor_, 1);
    }
    // Every column from the least one set: the reductions only add columns
    // beyond the one they clear.
    for (std::size_t c = low_; c < high_; ++c) {
        fmpz* lead = &values_[c];
        if (fmpz_is_zero(lead))
            continue;
        const std::uint32_t pivot = matrix.pivotRow_[c];
        if (pivot == ProofMatrix::noRow) {
            clear(c);
            return false;
        }
        const ProofMatrix::Row& row = matrix.rows_[pivot];
        const fmpz* leadOfRow = row.coefficients();
        // r <- multiplier·r − factor·row, the terms at c cancelling.
        // One division tells whether the row's leading coefficient divides
        // r's, as it mostly does: then the multiplier is 1.
        fmpz_tdiv_qr(factor_, gcd_, lead, leadOfRow);
        if (!fmpz_is_zero(gcd_)) {
            fmpz_gcd(gcd_, lead, leadOfRow);
            fmpz_divexact(multiplier_, leadOfRow, gcd_);
            fmpz_divexact(factor_, lead, gcd_);
            for (std::size_t k = c + 1; k < high_; ++k)
                if (!fmpz_is_zero(&values_[k]))
                    fmpz_mul(&values_[k], &values_[k], multiplier_);
        }
        fmpz_neg(factor_, factor_);
        addMultiple(matrix, row, factor_, 1);
        fmpz_zero(lead);
        if (c % 256 == 0)
            checkCancelled();
    }
    high_ = 0;
    return true;
}

}  // namespace groebner::modular
