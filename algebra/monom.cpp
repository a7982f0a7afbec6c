#include "algebra/monom.h"

#include "algebra/map_merge.h"

#include <algorithm>

namespace groebner {

bool Monom::divisible(const Monom& d) const {
    if (getPower() < d.getPower())
        return false;
    auto mine = exponents.begin();
    auto theirs = d.exponents.begin();
    while (mine != exponents.end() && theirs != d.exponents.end()) {
        if (theirs->first < mine->first)
            return false;  // d holds a variable this monomial lacks
        if (theirs->first == mine->first) {
            if (mine->second < theirs->second)
                return false;
            ++theirs;
        }
        ++mine;
    }
    return theirs == d.exponents.end();
}

Monom& Monom::operator*=(const Monom& other) {
    MapAdd(exponents, other.exponents);
    if (power != notCached)
        power = static_cast<std::int32_t>(static_cast<std::uint32_t>(power) +
                                          static_cast<std::uint32_t>(other.getPower()));
    return *this;
}

Monom& Monom::operator/=(const Monom& d) {
    if (!divisible(d))
        return *this;
    MapSub(exponents, d.exponents);
    power = static_cast<std::int32_t>(static_cast<std::uint32_t>(power) -
                                      static_cast<std::uint32_t>(d.power));
    return *this;
}

Monom LCM(const Monom& a, const Monom& b) {
    Monom result;
    auto& out = result.exponents;
    auto left = a.exponents.begin();
    auto right = b.exponents.begin();
    while (left != a.exponents.end() || right != b.exponents.end()) {
        if (left == a.exponents.end()) {
            out.emplace_hint(out.end(), *right++);
        } else if (right == b.exponents.end()) {
            out.emplace_hint(out.end(), *left++);
        } else if (left->first == right->first) {
            out.emplace_hint(out.end(), left->first, std::max(left->second, right->second));
            ++left;
            ++right;
        } else if (left->first < right->first) {
            out.emplace_hint(out.end(), *left++);
        } else {
            out.emplace_hint(out.end(), *right++);
        }
    }
    result.power = Monom::notCached;
    return result;
}

}  // namespace groebner
