#pragma once
// RowReducer: reduction of one sparse row of a Macaulay matrix over Z/p by
// monic pivot rows, through a dense accumulator of the matrix's width.
//
// Columns are numbered from the greatest monomial of the matrix (0) to the
// smallest, so a row's terms stand in ascending column order and its leading
// term comes first.

#include <cstdint>
#include <vector>

#include "f4/prime_field.h"

namespace groebner::f4 {

// A row that the reducer reads: its columns ascending, its coefficients in
// 1 .. p-1 (a pivot's leading coefficient is 1).
struct RowView {
    const std::uint32_t* columns = nullptr;
    const std::uint32_t* coefficients = nullptr;
    std::uint32_t size = 0;
};

// A row that the reducer writes.
struct Row {
    std::vector<std::uint32_t> columns;
    std::vector<std::uint32_t> coefficients;

    RowView view() const {
        return {columns.data(), coefficients.data(), static_cast<std::uint32_t>(columns.size())};
    }
};

// The loop that subtracts a multiple of a pivot row from the batch
// accumulators: plain C++ (every machine), SSE2 (every x86-64) or AVX2
// (chosen at run time where the processor has it). All give the same
// numbers; the portable one is what the others are tested against.
enum class RowKernel { portable, sse2, avx2 };

// Whether this build and this processor can run the kernel.
bool kernelSupported(RowKernel kernel);
// The fastest supported kernel.
RowKernel fastestKernel();

class RowReducer {
public:
    RowReducer(const PrimeField& field, std::uint32_t columnCount,
               RowKernel kernel = fastestKernel());

    // Reduces row by the pivots (pivotOf[c] is the monic row whose leading
    // column is c, or has size 0) and writes the remainder, made monic, to
    // out; out is left empty when the row reduces to zero. With keepLeading
    // the row's own leading term stays (it is the row's pivot): only its tail
    // is reduced, and the row must already be monic.
    void reduce(RowView row, const std::vector<RowView>& pivotOf, bool keepLeading, Row& out);

    // The rows reduced at once by reduceTogether.
    static constexpr unsigned batch = 4;

    // Reduces count (at most batch) rows together by the pivots: each pivot
    // row is read once for all of them. Leaves in outs[r] the remainder of
    // rows[r], its terms at columns without a pivot, coefficients in 1 .. p-1
    // but not made monic.
    void reduceTogether(const RowView* rows, unsigned count, const std::vector<RowView>& pivotOf,
                        Row* outs);

private:
    const PrimeField& field_;
    RowKernel kernel_;
    std::vector<std::int64_t> dense_;
    // batch accumulators, interleaved: entry r of column c at c * batch + r.
    std::vector<std::int64_t> together_;
};

}  // namespace groebner::f4
