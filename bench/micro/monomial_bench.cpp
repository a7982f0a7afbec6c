// Microbenchmarks of the packed monomials: hash insert and lookup, the
// comparison under each order, divisibility with masks.

#include <cstdint>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "f4/monomial_table.h"

namespace {

using groebner::f4::MonomialOrder;
using groebner::f4::MonomialTable;

// The length of each exponent vector and the stride of the flat arrays below: monomial m occupies
// the entries from m * variables up to (m + 1) * variables - 1.
constexpr unsigned variables = 8;

// Exponent vectors of degree at most 10, as katsura-size runs meet them.
std::vector<std::uint32_t> randomExponents(std::size_t count, unsigned seed) {
    // The seed is fixed by the caller, and mt19937 yields the same sequence for it everywhere, so
    // repeated runs measure the same monomials.
    std::mt19937 random(seed);
    std::vector<std::uint32_t> exps(count * variables, 0);
    // The inner loop draws a degree from 0 to 10 and hands out its units one at a time: with d = 3
    // and picks 2, 2, 5 the vector has a 2 at position 2 and a 1 at position 5. No exponent can
    // pass 10, and vectors may repeat.
    for (std::size_t m = 0; m < count; ++m)
        for (unsigned d = random() % 11; d > 0; --d)
            ++exps[m * variables + random() % variables];
    return exps;
}

// The indices of count random monomials entered into the table.
std::vector<std::uint32_t> fill(MonomialTable<std::uint8_t>& table, std::size_t count,
                                unsigned seed) {
    const auto exps = randomExponents(count, seed);
    std::vector<std::uint32_t> ids;
    for (std::size_t m = 0; m < count; ++m)
        ids.push_back(table.fromExponents(&exps[m * variables]));
    return ids;
}

void BM_MonomialInsert(benchmark::State& state) {
    const std::size_t count = static_cast<std::size_t>(state.range(0));
    const auto exps = randomExponents(count, 1);
    for (auto _ : state) {
        // A fresh table in each pass makes the insertions start from nothing; its construction and
        // destruction are therefore part of the measured time, while the random exponents above
        // are not.
        MonomialTable<std::uint8_t> table(variables, MonomialOrder::grevlex);
        for (std::size_t m = 0; m < count; ++m)
            benchmark::DoNotOptimize(table.fromExponents(&exps[m * variables]));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
}
BENCHMARK(BM_MonomialInsert)->Arg(1 << 12)->Arg(1 << 16);

// Products of stored monomials, as symbolic preprocessing asks for them.
void BM_MonomialProductLookup(benchmark::State& state) {
    const std::size_t count = 1 << 14;
    MonomialTable<std::uint8_t> table(variables, MonomialOrder::grevlex);
    const std::vector<std::uint32_t> ids = fill(table, count, 2);
    // Multiplies, before the timing starts, the very pairs that the timed loop asks findProduct
    // for: (0, 1), (2, 3) and so on, 8192 in all.
    for (std::size_t m = 0; m + 1 < count; m += 2)
        table.multiply(ids[m], ids[m + 1]);
    for (auto _ : state)
        for (std::size_t m = 0; m + 1 < count; m += 2)
            benchmark::DoNotOptimize(table.findProduct(ids[m], ids[m + 1]));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count / 2));
}
BENCHMARK(BM_MonomialProductLookup);

void BM_MonomialCompare(benchmark::State& state) {
    // The benchmark's argument indexes this array and the names below alike, so both must keep the
    // same order and length.
    static const MonomialOrder orders[] = {
        MonomialOrder::lex, MonomialOrder::grlex, MonomialOrder::grevlex,
        MonomialOrder::grlex.homogenized(variables - 1),
        MonomialOrder::ofBlocks({{MonomialOrder::Kind::grevlex, variables / 2},
                                 {MonomialOrder::Kind::grevlex, variables - variables / 2}})};
    const MonomialOrder& order = orders[state.range(0)];
    const std::size_t count = 1 << 12;
    MonomialTable<std::uint8_t> table(variables, order);
    const std::vector<std::uint32_t> ids = fill(table, count, 3);
    for (auto _ : state)
        for (std::size_t m = 0; m + 1 < count; ++m)
            benchmark::DoNotOptimize(table.compare(ids[m], ids[m + 1]));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * (count - 1)));
    static const char* const names[] = {"lex", "grlex", "grevlex", "homogenized grlex",
                                        "two grevlex blocks"};
    state.SetLabel(names[state.range(0)]);
}
// DenseRange includes both ends, giving the five indices 0 to 4; a further order needs a higher
// upper end here.
BENCHMARK(BM_MonomialCompare)->DenseRange(0, 4);

// Divisibility tests of random pairs: most are rejected by the masks alone.
void BM_MonomialDivides(benchmark::State& state) {
    const std::size_t count = 1 << 12;
    MonomialTable<std::uint8_t> table(variables, MonomialOrder::grevlex);
    const std::vector<std::uint32_t> ids = fill(table, count, 4);
    std::size_t divisible = 0;
    for (auto _ : state)
        for (std::size_t m = 0; m + 1 < count; ++m)
            divisible += table.divides(ids[m], ids[m + 1]);
    // The sum is handed over once, after the loop, which is enough to keep the compiler from
    // dropping the divisibility tests that feed it.
    benchmark::DoNotOptimize(divisible);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * (count - 1)));
}
BENCHMARK(BM_MonomialDivides);

}  // namespace
