// Reduction of Macaulay matrix rows over Z/p: hand cases for a row that
// vanishes and a pivot that cancels, and random rows, one at a time and in
// batches, against plain modular arithmetic, where the delayed reduction of
// the accumulators must not show.

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "f4/row_reducer.h"

namespace groebner::f4 {
namespace {

Row row(std::vector<std::uint32_t> columns, std::vector<std::uint32_t> coefficients) {
    return {std::move(columns), std::move(coefficients)};
}

std::vector<RowView> pivotTable(std::uint32_t width, const std::vector<Row>& pivots) {
    std::vector<RowView> table(width);
    for (const Row& pivot : pivots)
        table[pivot.columns[0]] = pivot.view();
    return table;
}

TEST(RowReducer, RowInTheSpanOfThePivotsVanishes) {
    const PrimeField field(101);
    const std::vector<Row> pivots{row({0, 2, 3}, {1, 5, 7}), row({1, 3}, {1, 100})};
    // 3 * first + 4 * second
    const Row lower = row({0, 1, 2, 3}, {3, 4, (15) % 101, (21 + 400) % 101});
    RowReducer reducer(field, 4);
    Row out = row({9}, {9});
    reducer.reduce(lower.view(), pivotTable(4, pivots), false, out);
    EXPECT_TRUE(out.columns.empty());
    EXPECT_TRUE(out.coefficients.empty());
    // The accumulator is clean afterwards: the next row sees no residue.
    reducer.reduce(row({2}, {5}).view(), pivotTable(4, pivots), false, out);
    EXPECT_EQ(out.columns, (std::vector<std::uint32_t>{2}));
    EXPECT_EQ(out.coefficients, (std::vector<std::uint32_t>{1}));
}

TEST(RowReducer, CancelledLeadingTermLeavesTheNextAsLeadingMonic) {
    const PrimeField field(7);
    const std::vector<Row> pivots{row({0, 2}, {1, 4})};
    RowReducer reducer(field, 3);
    Row out;
    // 2*c0 + 3*c1 + 3*c2 - 2*(c0 + 4*c2) = 3*c1 - 5*c2 = 3*c1 + 2*c2, monic: c1 + 3*c2
    reducer.reduce(row({0, 1, 2}, {2, 3, 3}).view(), pivotTable(3, pivots), false, out);
    EXPECT_EQ(out.columns, (std::vector<std::uint32_t>{1, 2}));
    EXPECT_EQ(out.coefficients, (std::vector<std::uint32_t>{1, 3}));
}

TEST(RowReducer, KeepingTheLeadingTermReducesOnlyTheTail) {
    const PrimeField field(7);
    const std::vector<Row> pivots{row({0, 1}, {1, 2}), row({1, 2}, {1, 3})};
    RowReducer reducer(field, 3);
    Row out;
    reducer.reduce(pivots[0].view(), pivotTable(3, pivots), true, out);
    // c0 + 2*c1 - 2*(c1 + 3*c2) = c0 - 6*c2 = c0 + c2
    EXPECT_EQ(out.columns, (std::vector<std::uint32_t>{0, 2}));
    EXPECT_EQ(out.coefficients, (std::vector<std::uint32_t>{1, 1}));
}

// Dense rows reduced by plain arithmetic modulo p after every operation.
std::vector<std::uint64_t> reduceNaively(std::vector<std::uint64_t> dense,
                                         const std::vector<Row>& pivots, std::uint64_t p) {
    for (std::size_t c = 0; c < dense.size(); ++c) {
        for (const Row& pivot : pivots) {
            if (pivot.columns[0] != c || dense[c] == 0)
                continue;
            const std::uint64_t m = dense[c];
            for (std::size_t k = 0; k < pivot.columns.size(); ++k)
                dense[pivot.columns[k]] = (dense[pivot.columns[k]] + (p - m) * pivot.coefficients[k]) % p;
        }
    }
    return dense;
}

// Each kernel this machine runs (the portable one always), against plain
// modular arithmetic.
TEST(RowReducer, AgreesWithPlainModularArithmeticOnRandomRows) {
    std::vector<RowKernel> kernels;
    for (RowKernel kernel : {RowKernel::portable, RowKernel::sse2, RowKernel::avx2})
        if (kernelSupported(kernel))
            kernels.push_back(kernel);
    ASSERT_EQ(kernels.front(), RowKernel::portable);
    EXPECT_TRUE(kernelSupported(fastestKernel()));
    for (RowKernel kernel : kernels) {
        for (std::uint32_t p : {2147483647u, 2147483629u, 65521u, 3u}) {
            SCOPED_TRACE(p);
            SCOPED_TRACE(static_cast<int>(kernel));
            const PrimeField field(p);
            std::mt19937 random(p);
            const std::uint32_t width = 60;
            // Pivots on every other column, dense, with coefficients near p so
            // that many large products meet in one entry.
            std::vector<Row> pivots;
            for (std::uint32_t c = 0; c < width; c += 2) {
                Row pivot = row({c}, {1});
                for (std::uint32_t d = c + 1; d < width; ++d)
                    if (random() % 4 != 0) {
                        pivot.columns.push_back(d);
                        pivot.coefficients.push_back(p - 1 - random() % std::min<std::uint32_t>(p - 1, 3));
                    }
                pivots.push_back(pivot);
            }
            const std::vector<RowView> table = pivotTable(width, pivots);
            RowReducer reducer(field, width, kernel);
            std::vector<Row> lowers, expectations;
            for (int trial = 0; trial < 50; ++trial) {
                Row lower;
                std::vector<std::uint64_t> dense(width, 0);
                for (std::uint32_t c = random() % 4; c < width; ++c) {
                    if (random() % 3 == 0)
                        continue;
                    const std::uint32_t value = 1 + random() % (p - 1);
                    lower.columns.push_back(c);
                    lower.coefficients.push_back(value);
                    dense[c] = value;
                }
                if (lower.columns.empty())
                    continue;
                dense = reduceNaively(dense, pivots, p);
                Row out;
                reducer.reduce(lower.view(), table, false, out);
                Row expected;
                for (std::uint32_t c = 0; c < width; ++c)
                    if (dense[c] != 0) {
                        expected.columns.push_back(c);
                        expected.coefficients.push_back(static_cast<std::uint32_t>(dense[c]));
                    }
                if (!expected.columns.empty()) {
                    const std::uint32_t inverse = field.invert(expected.coefficients[0]);
                    for (std::uint32_t& c : expected.coefficients)
                        c = field.multiply(c, inverse);
                }
                EXPECT_EQ(out.columns, expected.columns);
                EXPECT_EQ(out.coefficients, expected.coefficients);
                lowers.push_back(lower);
                expectations.push_back(expected);
            }
            // The same rows reduced together, in batches of every size up to
            // the full one: the remainders, made monic, are the same.
            for (std::size_t start = 0, size = 1; start < lowers.size();
                 start += size, size = size % RowReducer::batch + 1) {
                const unsigned count =
                    static_cast<unsigned>(std::min(size, lowers.size() - start));
                std::vector<RowView> views;
                for (unsigned r = 0; r < count; ++r)
                    views.push_back(lowers[start + r].view());
                Row remainders[RowReducer::batch];
                reducer.reduceTogether(views.data(), count, table, remainders);
                for (unsigned r = 0; r < count; ++r) {
                    Row monic;
                    reducer.reduce(remainders[r].view(), table, false, monic);
                    EXPECT_EQ(monic.columns, expectations[start + r].columns);
                    EXPECT_EQ(monic.coefficients, expectations[start + r].coefficients);
                }
            }
        }
    }
}

}  // namespace
}  // namespace groebner::f4
