#pragma once
// MapAdd and MapSub: merge one ordered map into another key by key, in one
// forward walk with hinted insertion. They serve the product and quotient of
// monomials (exponent maps) and the subtraction of polynomials (term maps).
// An entry whose value becomes 0 is removed.

namespace groebner {

namespace detail {

// For every (k, v) of source: combine(target[k], v) where target holds k,
// otherwise insert (k, fresh(v)). Both walks go forward once, and a new entry
// goes right before the cursor, so no insertion searches from the root.
template <class M, class Combine, class Fresh>
void mergeInto(M& target, const M& source, Combine combine, Fresh fresh) {
    const auto comesBefore = target.key_comp();
    auto cursor = target.begin();
    for (const auto& [key, value] : source) {
        while (cursor != target.end() && comesBefore(cursor->first, key))
            ++cursor;
        if (cursor != target.end() && !comesBefore(key, cursor->first)) {
            combine(cursor->second, value);
            if (cursor->second == 0)
                cursor = target.erase(cursor);
        } else {
            target.emplace_hint(cursor, key, fresh(value));
        }
    }
}

}  // namespace detail

// target[k] += v for every (k, v) of source. A key only source has is inserted
// with source's value unchanged.
template <class M>
void MapAdd(M& target, const M& source) {
    if (&target == &source) {
        // The walk erases target entries, which would be the source's own.
        const M copy(source);
        MapAdd(target, copy);
        return;
    }
    detail::mergeInto(
        target, source, [](auto& sum, const auto& v) { sum = sum + v; },
        [](const auto& v) { return v; });
}

// target[k] -= v for every (k, v) of source. A key only source has is inserted
// with the value -v.
template <class M>
void MapSub(M& target, const M& source) {
    if (&target == &source) {
        target.clear();  // every entry cancels
        return;
    }
    detail::mergeInto(
        target, source, [](auto& difference, const auto& v) { difference -= v; },
        [](const auto& v) { return -v; });
}

}  // namespace groebner
