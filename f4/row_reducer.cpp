#include "f4/row_reducer.h"

namespace groebner::f4 {

RowReducer::RowReducer(const PrimeField& field, std::uint32_t columnCount)
    : field_(field), dense_(columnCount, 0) {}

namespace {

// dense -= multiplier * pivot, but for the pivot's leading term, in steps of
// four independent entries (a row's columns are distinct) so that their
// loads and stores overlap.
inline void subtractMultiple(std::int64_t* dense, const RowView& pivot, std::uint32_t value,
                             std::int64_t square) {
    const std::int64_t multiplier = value;
    const std::uint32_t* columns = pivot.columns;
    const std::uint32_t* coefficients = pivot.coefficients;
    const auto step = [&](std::uint32_t k) {
        std::int64_t entry = dense[columns[k]] - multiplier * coefficients[k];
        dense[columns[k]] = entry + ((entry >> 63) & square);
    };
    std::uint32_t k = 1;
    for (; k + 4 <= pivot.size; k += 4) {
        step(k);
        step(k + 1);
        step(k + 2);
        step(k + 3);
    }
    for (; k < pivot.size; ++k)
        step(k);
}

}  // namespace

// Delayed reduction: every entry of the accumulator stays in [0, p^2). A
// product of a multiplier and a coefficient, both below p, is below p^2, so
// subtracting it leaves a value in (-p^2, p^2), which fits in int64 because
// p < 2^31; adding p^2 back when the sign bit is set restores the range
// without a branch. The one true modular reduction per entry happens when the
// scan reaches its column, where its value is needed as a multiplier or as a
// coefficient of the remainder.
void RowReducer::reduce(RowView row, const std::vector<RowView>& pivotOf, bool keepLeading,
                        Row& out) {
    out.columns.clear();
    out.coefficients.clear();
    if (row.size == 0)
        return;
    for (std::uint32_t k = 0; k < row.size; ++k)
        dense_[row.columns[k]] = row.coefficients[k];
    const std::int64_t square = field_.square();
    const std::uint32_t width = static_cast<std::uint32_t>(dense_.size());
    std::uint32_t column = row.columns[0];
    if (keepLeading) {
        out.columns.push_back(column);
        out.coefficients.push_back(static_cast<std::uint32_t>(dense_[column]));
        dense_[column] = 0;
        ++column;
    }
    for (; column < width; ++column) {
        if (dense_[column] == 0)
            continue;
        const std::uint32_t value = field_.reduce(static_cast<std::uint64_t>(dense_[column]));
        dense_[column] = 0;
        if (value == 0)
            continue;
        const RowView& pivot = pivotOf[column];
        if (pivot.size == 0) {
            out.columns.push_back(column);
            out.coefficients.push_back(value);
            continue;
        }
        subtractMultiple(dense_.data(), pivot, value, square);
    }
    if (!out.coefficients.empty() && out.coefficients[0] != 1) {
        const std::uint32_t inverse = field_.invert(out.coefficients[0]);
        for (std::uint32_t& c : out.coefficients)
            c = field_.multiply(c, inverse);
    }
}

}  // namespace groebner::f4
