#pragma once
// The three monomial orders, as comparators that answer "is a strictly smaller
// than b?". Variable 0 is the greatest variable in each of them.

#include "algebra/monom.h"

namespace groebner {

namespace detail {

// Walks a and b from the smallest variable index up and decides at the first
// entry that differs: the first variable that one monomial holds and the other
// lacks makes the holder greater. Undecided when either walk runs out first.
enum class Verdict { smaller, greater, undecided };

inline Verdict compareFromFirstVariable(const Monom& a, const Monom& b) {
    auto left = a.getExponents().begin();
    auto right = b.getExponents().begin();
    const auto leftEnd = a.getExponents().end();
    const auto rightEnd = b.getExponents().end();
    for (; left != leftEnd && right != rightEnd; ++left, ++right) {
        if (left->first < right->first)
            return Verdict::greater;
        if (left->first > right->first)
            return Verdict::smaller;
        if (left->second > right->second)
            return Verdict::greater;
        if (left->second < right->second)
            return Verdict::smaller;
    }
    return Verdict::undecided;
}

}  // namespace detail

// Lexicographic: the first variable where the exponents differ decides.
struct lexC {
    bool operator()(const Monom& a, const Monom& b) const {
        switch (detail::compareFromFirstVariable(a, b)) {
        case detail::Verdict::smaller: return true;
        case detail::Verdict::greater: return false;
        case detail::Verdict::undecided: break;
        }
        // All shared entries agree: the one with further variables is greater.
        return a.getExponents().size() < b.getExponents().size();
    }
};

// Graded lexicographic: total degree first, then lex.
struct grlexC {
    bool operator()(const Monom& a, const Monom& b) const {
        if (a.getPower() != b.getPower())
            return a.getPower() < b.getPower();
        return detail::compareFromFirstVariable(a, b) == detail::Verdict::smaller;
    }
};

namespace detail {

// Grevlex between monomials of equal degree: at the last variable where the
// exponents differ, the smaller exponent makes the greater monomial.
inline bool grevlexTieBreak(const Monom& a, const Monom& b) {
    auto left = a.getExponents().rbegin();
    auto right = b.getExponents().rbegin();
    const auto leftEnd = a.getExponents().rend();
    const auto rightEnd = b.getExponents().rend();
    for (; left != leftEnd && right != rightEnd; ++left, ++right) {
        if (left->first < right->first)
            return false;  // b holds a later variable that a lacks: b is smaller
        if (left->first > right->first)
            return true;
        if (left->second != right->second)
            return left->second > right->second;
    }
    return false;
}

}  // namespace detail

// Graded reverse lexicographic: total degree first; then, at the last variable
// where the exponents differ, the smaller exponent makes the greater monomial.
struct grevlexC {
    bool operator()(const Monom& a, const Monom& b) const {
        if (a.getPower() != b.getPower())
            return a.getPower() < b.getPower();
        return detail::grevlexTieBreak(a, b);
    }
};

}  // namespace groebner
