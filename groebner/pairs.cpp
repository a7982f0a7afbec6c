/*
 * Keeps two records of the pending pairs in step: runs in a map ordered by lcm, and one bit per
 * pair. Adding sets the bit, then grows the newest run of that lcm or starts another. Removing
 * clears the bit, then advances the oldest run.
 */
#include "groebner/pairs.h"

#include <cstdio>

#include "algebra/orders.h"

namespace groebner {

bool PairLcmOrder::operator()(const PairLcm& a, const PairLcm& b) const {
    if (a.degree != b.degree)
        return a.degree < b.degree;
    return detail::grevlexTieBreak(a.lcm, b.lcm);
}

bool Pairs::Run::extend(std::uint32_t i, std::uint32_t j) {
    // A run of one pair may still grow either way.
    const bool single = from == to;
    const std::uint32_t lastFirst = fixedFirst ? fixed : to;
    const std::uint32_t lastSecond = fixedFirst ? to : fixed;
    if ((fixedFirst || single) && i == lastFirst && j == lastSecond + 1) {
        *this = {i, from, j, true};
        return true;
    }
    // After the single run {2, 5, 5, true}, pair (3, 5) gives {5, 2, 3, false}.
    if ((!fixedFirst || single) && j == lastSecond && i == lastFirst + 1) {
        *this = {j, fixedFirst ? lastFirst : from, i, false};
        return true;
    }
    return false;
}

bool Pairs::contains(unsigned i, unsigned j) const {
    // Rows grow on demand, so a missing word means not pending.
    if (i >= j || j >= pending.size() || i / 64 >= pending[j].size())
        return false;
    return (pending[j][i / 64] >> (i % 64)) & 1u;
}

void Pairs::setPending(unsigned i, unsigned j, bool isPending) {
    if (j >= pending.size())
        pending.resize(j + 1);
    auto& row = pending[j];
    // Row 64 takes one word, row 65 two; i < j keeps the index in range.
    if (row.size() < (j + 63) / 64)
        row.resize((j + 63) / 64);
    const std::uint64_t bit = std::uint64_t{1} << (i % 64);
    row[i / 64] = isPending ? row[i / 64] | bit : row[i / 64] & ~bit;
}

void Pairs::add(unsigned i, unsigned j, const Monom& lcm) {
    if (contains(i, j)) {
        std::puts("AAAAA!!!!!!!!!11");
        return;
    }
    setPending(i, j, true);
    Bucket& bucket = queue[PairLcm{lcm.degree(), lcm}];
    if (bucket.runs.size() == bucket.head || !bucket.runs.back().extend(i, j))
        bucket.runs.push_back({i, j, j, true});
}

void Pairs::removefirst() {
    if (queue.empty())
        return;
    const auto first = queue.begin();
    Bucket& bucket = first->second;
    Run& run = bucket.runs[bucket.head];
    // Must precede the advance, which changes the positions read here.
    setPending(run.firstPosition(), run.secondPosition(), false);
    // A bucket goes with its last run, so front() finds one while the queue is non-empty.
    if (run.from < run.to)
        ++run.from;
    else if (++bucket.head == bucket.runs.size())
        queue.erase(first);
}

}  // namespace groebner
