#include "groebner/pairs.h"

#include <cstdio>

namespace groebner {

void Pairs::add(unsigned i, unsigned j, const Monom& lcm) {
    const auto [pair, inserted] = pairSet.emplace(i, j);
    if (!inserted) {
        std::puts("AAAAA!!!!!!!!!11");
        return;
    }
    // A multiset inserts after every equivalent entry, so equal lcms leave the
    // queue in the order they came.
    pair->queueEntry = queue.emplace(lcm, pair);
}

void Pairs::removefirst() {
    if (queue.empty())
        return;
    pairSet.erase(queue.begin()->pairEntry);
    queue.erase(queue.begin());
}

}  // namespace groebner
