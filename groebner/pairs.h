#pragma once
// Pairs: the queue of critical pairs (i, j), i < j, of the completion, taken
// smallest lcm first under grevlex and, among equal lcms, in the order they
// came. It is stored compactly, since the completion queues every pair of
// its inputs before any work: the pairs of one lcm are kept as runs of
// consecutive positions, (i, j), (i, j + 1), ... or (i, j), (i + 1, j), ...,
// as the completion adds them, each lcm once; whether a pair is pending is a
// bit in a triangular table.

#include <cstdint>
#include <map>
#include <vector>

#include "algebra/monom.h"

namespace groebner {

// The lcm of a queued pair with its total degree, which may exceed the
// largest degree a stored monomial may have: such an lcm is only compared,
// and becomes an error only if its S-polynomial is formed.
struct PairLcm {
    std::int64_t degree;
    Monom lcm;
};

// Grevlex on pair lcms, over the full degree.
struct PairLcmOrder {
    bool operator()(const PairLcm& a, const PairLcm& b) const;
};

class Pairs {
public:
    // Makes (i, j), i < j, pending with the given lcm. A pair that is already
    // pending is not queued again; that is reported, since the completion
    // never does it.
    void add(unsigned i, unsigned j, const Monom& lcm);

    // The first pair: smallest lcm, earliest added among equal lcms.
    // Only on a non-empty queue.
    unsigned getfirstI() const { return front().firstPosition(); }
    unsigned getfirstJ() const { return front().secondPosition(); }
    Monom getfirstM() const { return queue.begin()->first.lcm; }

    void removefirst();
    bool empty() const { return queue.empty(); }
    // Whether (i, j) with i < j is pending.
    bool contains(unsigned i, unsigned j) const;

private:
    // Pairs of one lcm: `fixed` with each of from ... to (inclusive), the
    // fixed position first or second in every pair.
    struct Run {
        std::uint32_t fixed;
        std::uint32_t from;
        std::uint32_t to;
        bool fixedFirst;

        unsigned firstPosition() const { return fixedFirst ? fixed : from; }
        unsigned secondPosition() const { return fixedFirst ? from : fixed; }
        // Extends the run by (i, j) when that continues it.
        bool extend(std::uint32_t i, std::uint32_t j);
    };

    // The runs of one lcm in the order they came; those before `head` are
    // taken.
    struct Bucket {
        std::vector<Run> runs;
        std::size_t head = 0;
    };

    const Run& front() const {
        const Bucket& bucket = queue.begin()->second;
        return bucket.runs[bucket.head];
    }

    void setPending(unsigned i, unsigned j, bool pending);

    std::map<PairLcm, Bucket, PairLcmOrder> queue;
    // pending[j] holds the bits of (0, j) ... (j - 1, j).
    std::vector<std::vector<std::uint64_t>> pending;
};

}  // namespace groebner
