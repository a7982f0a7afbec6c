#pragma once
// Buchberger completion: the reduced Gröbner basis of the ideal that a basis
// generates, with the product and chain criteria to skip useless pairs.

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "algebra/cancellation.h"
#include "algebra/monom.h"
#include "groebner/basis.h"
#include "groebner/interreduction.h"
#include "groebner/pairs.h"
#include "groebner/remainder.h"

namespace groebner {

// Chain criterion: the pair (i, j), i < j, with the given lcm may be skipped
// when the leading monomial of a third element f_k divides the lcm and both
// pairs joining f_k to f_i and to f_j have already been taken from the queue.
// The membership tests come first; the leading monomial is looked at only when
// both are settled.
template <class Coef>
bool criterion(unsigned i, unsigned j, const Pairs& pairs, const Polynombasis<Coef>& basis,
               const Monom& lcm) {
    const auto pending = [&pairs](unsigned a, unsigned b) {
        return a < b ? pairs.contains(a, b) : pairs.contains(b, a);
    };
    const unsigned size = basis.getSize();
    for (unsigned k = 0; k < size; ++k) {
        if (k == i || k == j)
            continue;
        if (!pending(k, i) && !pending(k, j) && lcm.divisible(basis[k].leadingMonomial()))
            return true;
    }
    return false;
}

// The figures of one completion, kept in plain counters while it runs and
// handed to the statistics once, at its end. The sugar completion
// (groebner/sugar_completion.h) sets `updated`: it records the pairs its
// Gebauer-Moeller update dropped and the elements it made redundant instead
// of the two criteria's counts.
struct CompletionCounts {
    std::int64_t formed = 0;
    std::int64_t productSkipped = 0;
    std::int64_t chainSkipped = 0;
    bool updated = false;
    std::int64_t droppedByUpdate = 0;
    std::int64_t madeRedundant = 0;
    std::int64_t reducedToZero = 0;
    std::int64_t added = 0;
    std::int64_t beforeInterreduction = 0;
    std::int64_t afterInterreduction = 0;
    double completionSeconds = 0;
    double interreductionSeconds = 0;

    void recordIn(Statistics& statistics) const {
        statistics.count("pairs formed", formed);
        if (updated) {
            statistics.count("pairs dropped by the Gebauer-Moeller update", droppedByUpdate);
            statistics.count("elements made redundant", madeRedundant);
        } else {
            statistics.count("pairs skipped by the product criterion", productSkipped);
            statistics.count("pairs skipped by the chain criterion", chainSkipped);
        }
        statistics.count("pairs reduced to zero", reducedToZero);
        statistics.count("elements added to the basis", added);
        statistics.set("basis size before interreduction", beforeInterreduction);
        statistics.set("basis size after interreduction", afterInterreduction);
        statistics.seconds("completion time", completionSeconds);
        statistics.seconds("interreduction time", interreductionSeconds);
    }
};

// The end of a completion: the interreduction of its basis, sorted by leading
// monomial, and the figures recorded.
template <class Coef>
void finishCompletion(Polynombasis<Coef>& basis, CompletionCounts& counts,
                      Progress& progress, Statistics* statistics) {
    counts.beforeInterreduction = basis.getSize();
    const auto interreductionStarted = std::chrono::steady_clock::now();
    basis.reduce(progress);
    basis.sort();
    counts.interreductionSeconds = secondsSince(interreductionStarted);
    counts.afterInterreduction = basis.getSize();
    if (statistics != nullptr)
        counts.recordIn(*statistics);
}

// Pairs are taken smallest lcm first (by grevlex, whatever the basis's order);
// each non-zero remainder of an S-polynomial is appended and paired with every
// earlier element. The product criterion applies as a pair is made: a pair of
// coprime leading monomials is settled without being queued, so neither its
// lcm nor the product, whose degree may exceed the limit, is ever formed. A
// non-zero remainder is never refused as a duplicate: none of its terms is
// divisible by a leading monomial of the basis.
template <class Coef>
Polynombasis<Coef> Polynombasis<Coef>::makeBasis(Progress& progress,
                                                               Statistics* statistics) const {
    const auto started = std::chrono::steady_clock::now();
    CompletionCounts counts;
    counts.formed = std::int64_t{getSize()} * (getSize() < 2 ? 0 : getSize() - 1) / 2;
    WorkState state;
    state.phase = "completion";
    state.basisSize = getSize();
    Pairs pairs;
    // A pair settled by the product criterion counts as done at once.
    const auto addPair = [&](unsigned i, unsigned j, const Monom& first, const Monom& second) {
        if (coprime(first, second)) {
            ++counts.productSkipped;
            ++state.pairsDone;
            // The lcm of coprime monomials is their product: its degree, as
            // far as the status line can show it.
            state.degree = static_cast<std::uint32_t>(std::min<std::int64_t>(
                first.degree() + second.degree(), UINT32_MAX));
            state.pairsPending = static_cast<std::size_t>(counts.formed) - state.pairsDone;
            progress.step(state);
        } else {
            pairs.add(i, j, LCM(first, second));
        }
    };
    for (unsigned i = 0; i + 1 < getSize(); ++i) {
        checkCancelled();  // a row of pairs: thousands of lcms on a long input
        for (unsigned l = i + 1; l < getSize(); ++l)
            addPair(i, l, polys[i].leadingMonomial(), polys[l].leadingMonomial());
    }

    Polynombasis working(*this);
    while (!pairs.empty()) {
        const unsigned i = pairs.getfirstI();
        const unsigned j = pairs.getfirstJ();
        const Monom lcm = pairs.getfirstM();
        pairs.removefirst();
        checkCancelled();  // the criterion alone may look at many pairs in a row
        ++state.pairsDone;
        state.pairsPending = static_cast<std::size_t>(counts.formed) - state.pairsDone;
        state.basisSize = working.getSize();
        state.degree = static_cast<std::uint32_t>(std::min<std::int64_t>(lcm.degree(), UINT32_MAX));
        progress.step(state);

        if (criterion(i, j, pairs, working, lcm)) {
            ++counts.chainSkipped;
            continue;
        }

        // Reported before every reduction, which costs far more than the
        // look at the clock; skipped pairs only every so many steps.
        progress.milestone(state);
        const Element remainder = S(working[i], working[j]).getRemainder(working);
        if (remainder.isNull()) {
            ++counts.reducedToZero;
            continue;
        }
        working.addPolynom(remainder);
        const unsigned added = working.getSize() - 1;
        ++counts.added;
        counts.formed += added;
        state.basisSize = working.getSize();
        const Monom& addedMonom = working[added].leadingMonomial();
        for (unsigned k = 0; k < added; ++k)
            addPair(k, added, working[k].leadingMonomial(), addedMonom);
        state.pairsPending = static_cast<std::size_t>(counts.formed) - state.pairsDone;
        progress.milestone(state);
    }
    counts.completionSeconds = secondsSince(started);
    finishCompletion(working, counts, progress, statistics);
    return working;
}

}  // namespace groebner
