// Microbenchmarks of reduction: one Macaulay matrix over Z/p reduced by the
// F4 row reducer, and for contrast the reference engine's remainder.

#include <cstdint>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "algebra/gmpint.h"
#include "algebra/monomial_order.h"
#include "f4/row_reducer.h"
#include "groebner/groebner.h"
#include "text/var_dump.h"

namespace {

using namespace groebner;

// A matrix shaped like F4's middle ones: pivots on most columns, rows of
// about 60 terms, and lower rows that mostly reduce to zero.
struct Matrix {
    std::uint32_t width = 0;
    std::vector<f4::Row> pivots;
    std::vector<f4::Row> lower;
};

Matrix randomMatrix(std::uint32_t width, std::size_t lowerCount, std::uint32_t prime) {
    std::mt19937 random(5);
    Matrix matrix;
    matrix.width = width;
    const auto randomRow = [&](std::uint32_t lead) {
        f4::Row row{{lead}, {1}};
        for (std::uint32_t c = lead + 1; c < width; ++c)
            if (random() % ((width - lead) / 60 + 1) == 0) {
                row.columns.push_back(c);
                row.coefficients.push_back(1 + random() % (prime - 1));
            }
        return row;
    };
    for (std::uint32_t c = 0; c < width; ++c)
        if (random() % 10 != 0)
            matrix.pivots.push_back(randomRow(c));
    for (std::size_t k = 0; k < lowerCount; ++k) {
        f4::Row row = randomRow(random() % (width / 4));
        row.coefficients[0] = 1 + random() % (prime - 1);
        matrix.lower.push_back(row);
    }
    return matrix;
}

void BM_MacaulayMatrixReduction(benchmark::State& state) {
    const std::uint32_t prime = 2147483647u;
    const Matrix matrix = randomMatrix(static_cast<std::uint32_t>(state.range(0)), 100, prime);
    const f4::PrimeField field(prime);
    for (auto _ : state) {
        std::vector<f4::RowView> pivotOf(matrix.width);
        for (const f4::Row& row : matrix.pivots)
            pivotOf[row.columns[0]] = row.view();
        f4::RowReducer reducer(field, matrix.width);
        std::vector<f4::Row> found(matrix.lower.size());
        for (std::size_t k = 0; k < matrix.lower.size(); ++k) {
            reducer.reduce(matrix.lower[k].view(), pivotOf, false, found[k]);
            if (!found[k].columns.empty())
                pivotOf[found[k].columns[0]] = found[k].view();
        }
        benchmark::DoNotOptimize(found.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * matrix.lower.size()));
}
BENCHMARK(BM_MacaulayMatrixReduction)->Arg(1000)->Arg(4000);

// The reference engine's remainder, by the reduced basis of katsura-5, of a
// combination of two of its generators (their S-polynomial-like difference,
// which reduces to zero).
void BM_ReferenceRemainder(benchmark::State& state) {
    using Poly = Polynom<GMPint>;
    VarDump vars;
    for (const char* name : {"u0", "u1", "u2", "u3", "u4", "u5"})
        vars.addVar(name);
    const char* const lines[] = {
        "u0 +2u1 +2u2 +2u3 +2u4 +2u5 -1",
        "2u0*u4 +2u1*u3 +2u1*u5 +u2^2 -u4",
        "2u0*u3 +2u1*u2 +2u1*u4 +2u2*u5 -u3",
        "2u0*u2 +u1^2 +2u1*u3 +2u2*u4 +2u3*u5 -u2",
        "2u0*u1 +2u1*u2 +2u2*u3 +2u3*u4 +2u4*u5 -u1",
        "u0^2 +2u1^2 +2u2^2 +2u3^2 +2u4^2 +2u5^2 -u0",
    };
    Polynombasis<GMPint> input;
    std::vector<Poly> generators;
    for (const char* line : lines) {
        generators.push_back(vars.strtoPolynom<GMPint>(line, MonomialOrder::grevlex));
        input.addPolynom(generators.back());
    }
    Polynombasis<GMPint> basis = input.makeBasis();
    Poly dividend = generators[1] * generators[2].LM();
    dividend -= generators[2] * generators[1].LM();
    for (auto _ : state)
        benchmark::DoNotOptimize(dividend.getRemainder(basis));
}
BENCHMARK(BM_ReferenceRemainder);

}  // namespace
