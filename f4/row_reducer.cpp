#include "f4/row_reducer.h"

#include <algorithm>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace groebner::f4 {

bool kernelSupported(RowKernel kernel) {
    switch (kernel) {
    case RowKernel::portable:
        return true;
#if defined(__x86_64__)
    case RowKernel::sse2:
        return true;
    case RowKernel::avx2:
        return __builtin_cpu_supports("avx2");
#else
    default:
        return false;
#endif
    }
    return false;
}

RowKernel fastestKernel() {
    static const RowKernel fastest = kernelSupported(RowKernel::avx2)   ? RowKernel::avx2
                                     : kernelSupported(RowKernel::sse2) ? RowKernel::sse2
                                                                        : RowKernel::portable;
    return fastest;
}

RowReducer::RowReducer(const PrimeField& field, std::uint32_t columnCount, RowKernel kernel)
    : field_(field),
      kernel_(kernelSupported(kernel) ? kernel : RowKernel::portable),
      dense_(columnCount, 0),
      together_(std::size_t{columnCount} * batch, 0) {}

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

// together -= multipliers[r] * pivot in lane r, but for the pivot's leading
// term; an entry that goes negative gets p^2 back. The plain form, for every
// machine.
void subtractMultiplesPortable(std::int64_t* together, const RowView& pivot,
                               const std::uint64_t* multipliers, std::int64_t square) {
    static_assert(RowReducer::batch == 4);
    for (std::uint32_t k = 1; k < pivot.size; ++k) {
        std::int64_t* target = together + std::size_t{pivot.columns[k]} * 4;
        const std::uint64_t coefficient = pivot.coefficients[k];
        for (unsigned r = 0; r < 4; ++r) {
            const std::int64_t entry = target[r] - static_cast<std::int64_t>(multipliers[r] * coefficient);
            target[r] = entry + ((entry >> 63) & square);
        }
    }
}

#if defined(__x86_64__)
// With SSE2 (every x86-64) two lanes go at once: _mm_mul_epu32 gives the
// 64-bit products of the 32-bit halves, and the sign of each lane, spread from
// its high half, selects the p^2 added back.
void subtractMultiplesSse2(std::int64_t* together, const RowView& pivot,
                           const std::uint64_t* multipliers, std::int64_t square) {
    const __m128i low = _mm_set_epi64x(static_cast<std::int64_t>(multipliers[1]),
                                       static_cast<std::int64_t>(multipliers[0]));
    const __m128i high = _mm_set_epi64x(static_cast<std::int64_t>(multipliers[3]),
                                        static_cast<std::int64_t>(multipliers[2]));
    const __m128i squares = _mm_set1_epi64x(square);
    const auto lanes = [&](__m128i* target, __m128i multiplier, __m128i coefficient) {
        __m128i entry = _mm_sub_epi64(_mm_loadu_si128(target), _mm_mul_epu32(multiplier, coefficient));
        const __m128i negative = _mm_shuffle_epi32(_mm_srai_epi32(entry, 31), _MM_SHUFFLE(3, 3, 1, 1));
        _mm_storeu_si128(target, _mm_add_epi64(entry, _mm_and_si128(negative, squares)));
    };
    for (std::uint32_t k = 1; k < pivot.size; ++k) {
        auto* target = reinterpret_cast<__m128i*>(together + std::size_t{pivot.columns[k]} * 4);
        const __m128i coefficient = _mm_set1_epi64x(pivot.coefficients[k]);
        lanes(target, low, coefficient);
        lanes(target + 1, high, coefficient);
    }
}

// With AVX2 the four lanes of a column are one 256-bit register, and the
// comparison with zero gives the mask of the negative ones. Two columns go
// per step, both loaded before either is stored (a row's columns are
// distinct, so the two never alias), so that their latencies overlap.
__attribute__((target("avx2"))) void subtractMultiplesAvx2(std::int64_t* together,
                                                           const RowView& pivot,
                                                           const std::uint64_t* multipliers,
                                                           std::int64_t square) {
    const __m256i multiplier = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(multipliers));
    const __m256i squares = _mm256_set1_epi64x(square);
    const __m256i zero = _mm256_setzero_si256();
    const std::uint32_t* columns = pivot.columns;
    const std::uint32_t* coefficients = pivot.coefficients;
    std::uint32_t k = 1;
    for (; k + 2 <= pivot.size; k += 2) {
        auto* first = reinterpret_cast<__m256i*>(together + std::size_t{columns[k]} * 4);
        auto* second = reinterpret_cast<__m256i*>(together + std::size_t{columns[k + 1]} * 4);
        __m256i a = _mm256_loadu_si256(first);
        __m256i b = _mm256_loadu_si256(second);
        a = _mm256_sub_epi64(a, _mm256_mul_epu32(multiplier, _mm256_set1_epi64x(coefficients[k])));
        b = _mm256_sub_epi64(b, _mm256_mul_epu32(multiplier, _mm256_set1_epi64x(coefficients[k + 1])));
        a = _mm256_add_epi64(a, _mm256_and_si256(_mm256_cmpgt_epi64(zero, a), squares));
        b = _mm256_add_epi64(b, _mm256_and_si256(_mm256_cmpgt_epi64(zero, b), squares));
        _mm256_storeu_si256(first, a);
        _mm256_storeu_si256(second, b);
    }
    if (k < pivot.size) {
        auto* target = reinterpret_cast<__m256i*>(together + std::size_t{columns[k]} * 4);
        __m256i a = _mm256_loadu_si256(target);
        a = _mm256_sub_epi64(a, _mm256_mul_epu32(multiplier, _mm256_set1_epi64x(coefficients[k])));
        a = _mm256_add_epi64(a, _mm256_and_si256(_mm256_cmpgt_epi64(zero, a), squares));
        _mm256_storeu_si256(target, a);
    }
}
#endif

void subtractMultiples(RowKernel kernel, std::int64_t* together, const RowView& pivot,
                       const std::uint64_t* multipliers, std::int64_t square) {
#if defined(__x86_64__)
    if (kernel == RowKernel::avx2)
        return subtractMultiplesAvx2(together, pivot, multipliers, square);
    if (kernel == RowKernel::sse2)
        return subtractMultiplesSse2(together, pivot, multipliers, square);
#endif
    (void)kernel;
    subtractMultiplesPortable(together, pivot, multipliers, square);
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

// The same delayed reduction on batch interleaved accumulators. A row without
// a term in a pivot's column has multiplier 0 and is left as it is, so every
// pivot term updates all of them without a branch.
void RowReducer::reduceTogether(const RowView* rows, unsigned count,
                                const std::vector<RowView>& pivotOf, Row* outs) {
    std::uint32_t first = static_cast<std::uint32_t>(dense_.size());
    for (unsigned r = 0; r < count; ++r) {
        outs[r].columns.clear();
        outs[r].coefficients.clear();
        for (std::uint32_t k = 0; k < rows[r].size; ++k)
            together_[std::size_t{rows[r].columns[k]} * batch + r] = rows[r].coefficients[k];
        if (rows[r].size > 0)
            first = std::min(first, rows[r].columns[0]);
    }
    const std::int64_t square = field_.square();
    const std::uint32_t width = static_cast<std::uint32_t>(dense_.size());
    for (std::uint32_t column = first; column < width; ++column) {
        std::int64_t* entries = &together_[std::size_t{column} * batch];
        // Most columns of a wide sparse matrix are empty in all lanes.
        if ((entries[0] | entries[1] | entries[2] | entries[3]) == 0)
            continue;
        std::uint64_t multipliers[batch] = {};
        bool any = false;
        for (unsigned r = 0; r < batch; ++r) {
            if (entries[r] == 0)
                continue;
            multipliers[r] = field_.reduce(static_cast<std::uint64_t>(entries[r]));
            entries[r] = 0;
            any = any || multipliers[r] != 0;
        }
        if (!any)
            continue;
        const RowView& pivot = pivotOf[column];
        if (pivot.size == 0) {
            for (unsigned r = 0; r < batch; ++r) {
                if (multipliers[r] != 0) {
                    outs[r].columns.push_back(column);
                    outs[r].coefficients.push_back(static_cast<std::uint32_t>(multipliers[r]));
                }
            }
            continue;
        }
        subtractMultiples(kernel_, together_.data(), pivot, multipliers, square);
    }
}

}  // namespace groebner::f4
