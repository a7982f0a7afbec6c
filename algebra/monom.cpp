/*
 * Multiplies, divides and compares monomials held as exponent maps ordered by variable. Each
 * operation walks two maps forward together, so its cost is linear in their entries. The total
 * degree is cached beside the map, and whatever changes the exponents must also set it or mark it
 * as not cached.
 */
#include "algebra/monom.h"

#include "algebra/map_merge.h"

#include <algorithm>
#include <stdexcept>

namespace groebner {

bool Monom::divisible(const Monom& d) const {
    if (degree() < d.degree())
        return false;
    auto mine = exponents.begin();
    auto theirs = d.exponents.begin();
    while (mine != exponents.end() && theirs != d.exponents.end()) {
        // Keys ascend, so once this walk has passed a variable of d it cannot meet it later.
        if (theirs->first < mine->first)
            return false;  // d holds a variable this monomial lacks
        if (theirs->first == mine->first) {
            if (mine->second < theirs->second)
                return false;
            ++theirs;
        }
        ++mine;
    }
    // Variables of d left over are absent here, so they rule out division.
    return theirs == d.exponents.end();
}

std::int32_t Monom::checkedPower(std::int64_t degree) {
    if (degree > maxPower)
        throw std::overflow_error(
            "the computation reaches a monomial of total degree above 2147483647, "
            "the largest supported");
    return static_cast<std::int32_t>(degree);
}

// The degree is checked before the exponents are added: an exponent can only
// overflow in a product whose degree does.
Monom& Monom::operator*=(const Monom& other) {
    // The sum is taken in 64 bits, so 2147483647 + 1 is caught instead of wrapping, and a throw
    // leaves this monomial unchanged.
    const std::int32_t degree =
        checkedPower(static_cast<std::int64_t>(getPower()) + other.getPower());
    MapAdd(exponents, other.exponents);
    power = degree;
    return *this;
}

Monom& Monom::operator/=(const Monom& d) {
    // A failed division is silent and changes nothing; callers that need to know must ask
    // divisible first.
    if (!divisible(d))
        return *this;
    // Must precede MapSub, which changes the exponents the degree describes and drops those that
    // reach 0.
    const std::int64_t quotientDegree = degree() - d.degree();
    MapSub(exponents, d.exponents);
    power = quotientDegree <= maxPower ? static_cast<std::int32_t>(quotientDegree) : notCached;
    return *this;
}

Monom LCM(const Monom& a, const Monom& b) {
    Monom result;
    auto& out = result.exponents;
    auto left = a.exponents.begin();
    auto right = b.exponents.begin();
    // Entries come out in ascending order, so the end is the right hint for each insertion. For
    // exponents {1:2, 2:1} and {2:3, 4:1} the result is {1:2, 2:3, 4:1}.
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

bool coprime(const Monom& a, const Monom& b) {
    auto left = a.getExponents().begin();
    auto right = b.getExponents().begin();
    while (left != a.getExponents().end() && right != b.getExponents().end()) {
        // A stored exponent of 0 does not count as sharing the variable.
        if (left->first == right->first && left->second != 0 && right->second != 0)
            return false;
        // On equal keys only the left side moves; the right one catches up in the next round.
        if (left->first <= right->first)
            ++left;
        else
            ++right;
    }
    return true;
}

}  // namespace groebner
