#pragma once
// MapAdd and MapSub: merge one ordered map into another key by key, in one
// forward walk with hinted insertion. They serve the product and quotient of
// monomials (exponent maps) and the subtraction of polynomials (term maps).
// An entry whose value becomes 0 is removed.

namespace groebner {

// target[k] += v for every (k, v) of source. A key only source has is inserted
// with source's value unchanged.
template <class M>
void MapAdd(M& target, const M& source) {
    if (source.empty())
        return;
    if (&target == &source) {
        // The walk erases target entries, which would be the source's own.
        const M copy(source);
        MapAdd(target, copy);
        return;
    }
    if (target.empty()) {
        target = source;
        return;
    }
    const auto comesBefore = target.key_comp();
    auto cursor = target.begin();
    for (const auto& [key, value] : source) {
        while (cursor != target.end() && comesBefore(cursor->first, key))
            ++cursor;
        if (cursor != target.end() && !comesBefore(key, cursor->first)) {
            cursor->second = cursor->second + value;
            if (cursor->second == 0)
                cursor = target.erase(cursor);
        } else {
            // The new entry belongs right before the cursor: an O(1) insertion.
            target.emplace_hint(cursor, key, value);
        }
    }
}

// target[k] -= v for every (k, v) of source. A key only source has is inserted
// with the value -v.
template <class M>
void MapSub(M& target, const M& source) {
    if (source.empty())
        return;
    if (&target == &source) {
        target.clear();  // every entry cancels
        return;
    }
    const auto comesBefore = target.key_comp();
    auto cursor = target.begin();
    for (const auto& [key, value] : source) {
        while (cursor != target.end() && comesBefore(cursor->first, key))
            ++cursor;
        if (cursor != target.end() && !comesBefore(key, cursor->first)) {
            cursor->second -= value;
            if (cursor->second == 0)
                cursor = target.erase(cursor);
        } else {
            target.emplace_hint(cursor, key, -value);
        }
    }
}

}  // namespace groebner
