#pragma once
// Interreduction: every element is reduced by all the others until a pass
// changes nothing; elements that reduce to zero are dropped.

#include <utility>

#include "groebner/basis.h"
#include "groebner/remainder.h"

namespace groebner {

// Each element is divided by the other elements in their current state,
// including those rewritten earlier in the same pass. The element is taken out
// of the vector for its division, so the divisor list is the rest of the basis
// in order, without copying it. A rewritten element keeps its position; a
// removed one closes its gap, and the element that moves up is reduced next.
template <class Coef>
void Polynombasis<Coef>::reduce(Progress& progress) {
    WorkState state;
    state.phase = "interreduction";
    bool changed = true;
    while (changed) {
        changed = false;
        unsigned position = 0;
        while (position != getSize()) {
            state.basisSize = getSize();
            progress.milestone(state);  // a division costs far more than a look at the clock
            Element element = std::move(polys[position]);
            polys.erase(polys.begin() + position);
            Element remainder = element.getRemainder(*this);
            if (remainder == element) {
                polys.insert(polys.begin() + position, std::move(element));
                ++position;
                continue;
            }
            changed = true;
            if (remainder.isNull())
                continue;
            remainder.reduce();
            polys.insert(polys.begin() + position, std::move(remainder));
            ++position;
        }
    }
}

}  // namespace groebner
