#pragma once
// Pairs: the queue of critical pairs (i, j), i < j, of the completion. Two
// containers hold the same pairs and point at each other: a set keyed by the
// positions, for "is (i, j) still pending?", and a multiset ordered by the lcm
// under grevlex, for "which pair comes next?".

#include <cstdint>
#include <set>

#include "algebra/monom.h"
#include "algebra/orders.h"

namespace groebner {

struct Basismonom;

// An element of the pair set. The key packs both positions, the smaller in the
// high half, so it is unique for every pair of 32-bit positions.
struct Basispair {
    Basispair(std::uint32_t first, std::uint32_t second)
        : i(first), j(second), key(makeKey(first, second)) {}

    static std::uint64_t makeKey(std::uint32_t first, std::uint32_t second) {
        return (static_cast<std::uint64_t>(first) << 32) | second;
    }

    bool operator<(const Basispair& other) const { return key < other.key; }

    std::uint32_t i;
    std::uint32_t j;
    std::uint64_t key;
    // Takes no part in the order; set once the queue entry exists.
    mutable std::multiset<Basismonom>::iterator queueEntry;
};

// An element of the queue.
struct Basismonom {
    Basismonom(Monom m, std::set<Basispair>::iterator pair) : lcm(std::move(m)), pairEntry(pair) {}

    // Selection is always by grevlex, whatever the order of the basis.
    bool operator<(const Basismonom& other) const { return grevlexC()(lcm, other.lcm); }

    Monom lcm;
    std::set<Basispair>::iterator pairEntry;
};

class Pairs {
public:
    // Makes (i, j) pending with the given lcm. A pair that is already pending
    // is not queued again; that is reported, since the completion never does it.
    void add(unsigned i, unsigned j, const Monom& lcm);

    // The first pair: smallest lcm, earliest added among equal lcms.
    // Only on a non-empty queue.
    unsigned getfirstI() const { return queue.begin()->pairEntry->i; }
    unsigned getfirstJ() const { return queue.begin()->pairEntry->j; }
    Monom getfirstM() const { return queue.begin()->lcm; }

    void removefirst();
    bool empty() const { return queue.empty(); }
    bool contains(unsigned i, unsigned j) const {
        return pairSet.count(Basispair(i, j)) != 0;
    }

private:
    std::set<Basispair> pairSet;
    std::multiset<Basismonom> queue;
};

}  // namespace groebner
