#pragma once
// The reference engine's comparators, which answer "is a strictly smaller
// than b?" on sparse monomials: fast forms of the three plain orders, and
// blockC for any other MonomialOrder. Variable 0 is the greatest in each.

#include <utility>

#include "algebra/monom.h"
#include "algebra/monomial_order.h"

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

// Whether a < b under the order: its definition, on the dense exponents.
bool lessUnder(const MonomialOrder& order, const Monom& a, const Monom& b);

// An order chosen at run time, for the containers of the reference engine,
// which want a stateless comparator: it reads the order held for its slot.
// That is set once, before the first polynomial is built, and read only
// afterwards. Slot 0 holds line 1's order when it is not one of the three
// above; slot 1 the elimination order of --eliminate and --saturate; slot 2
// the order of the library's computation under way; slot 3 its homogenized
// order, while the reference completion runs on the homogenized system
// (groebner/homogenized_completion.h).
template <int Slot>
struct runtimeC {
    static void use(MonomialOrder order) { held() = std::move(order); }
    static const MonomialOrder& order() { return held(); }
    bool operator()(const Monom& a, const Monom& b) const { return lessUnder(held(), a, b); }

private:
    static MonomialOrder& held() {
        static MonomialOrder order = MonomialOrder::grevlex;
        return order;
    }
};
using blockC = runtimeC<0>;
using eliminationC = runtimeC<1>;
using libraryBlockC = runtimeC<2>;
inline constexpr int homogenizedSlot = 3;

// The MonomialOrder that a comparator of the reference engine is a fast form of.
template <class Order>
MonomialOrder monomialOrderOf();  // no default: an unnamed order does not link
template <>
inline MonomialOrder monomialOrderOf<lexC>() { return MonomialOrder::lex; }
template <>
inline MonomialOrder monomialOrderOf<grlexC>() { return MonomialOrder::grlex; }
template <>
inline MonomialOrder monomialOrderOf<grevlexC>() { return MonomialOrder::grevlex; }
template <>
inline MonomialOrder monomialOrderOf<blockC>() { return blockC::order(); }
template <>
inline MonomialOrder monomialOrderOf<eliminationC>() { return eliminationC::order(); }
template <>
inline MonomialOrder monomialOrderOf<libraryBlockC>() { return libraryBlockC::order(); }

}  // namespace groebner
