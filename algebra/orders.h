#pragma once
// The reference engine's comparison of sparse monomials: fast forms of the
// three plain orders, the definition for any other MonomialOrder, and
// MonomLess, which holds one of them. Variable 0 is the greatest in each.

#include <cstdint>
#include <memory>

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
inline bool lexLess(const Monom& a, const Monom& b) {
    switch (detail::compareFromFirstVariable(a, b)) {
    case detail::Verdict::smaller: return true;
    case detail::Verdict::greater: return false;
    case detail::Verdict::undecided: break;
    }
    // All shared entries agree: the one with further variables is greater.
    return a.getExponents().size() < b.getExponents().size();
}

// Graded lexicographic: total degree first, then lex.
inline bool grlexLess(const Monom& a, const Monom& b) {
    if (a.getPower() != b.getPower())
        return a.getPower() < b.getPower();
    return detail::compareFromFirstVariable(a, b) == detail::Verdict::smaller;
}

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
inline bool grevlexLess(const Monom& a, const Monom& b) {
    if (a.getPower() != b.getPower())
        return a.getPower() < b.getPower();
    return detail::grevlexTieBreak(a, b);
}

// Whether a < b under the order: its definition, on the dense exponents.
bool lessUnder(const MonomialOrder& order, const Monom& a, const Monom& b);

// MonomLess: the order of a polynomial's terms as a value, "is a strictly
// smaller than b?". The three plain orders are compared by the fast forms
// above behind a switch that each polynomial's terms take the same way; any
// other order by its definition, on an order shared by every copy, so that
// copies of polynomials cost no copy of its blocks. The value made by
// default holds no order: only a polynomial that is assigned before use may
// have it.
class MonomLess {
public:
    MonomLess() = default;
    MonomLess(const MonomialOrder& order)  // implicit: an order converts to its comparison
        : form_(formOf(order)),
          general_(form_ == Form::general ? std::make_shared<const MonomialOrder>(order)
                                          : nullptr) {}

    bool operator()(const Monom& a, const Monom& b) const {
        switch (form_) {
        case Form::lex: return lexLess(a, b);
        case Form::grlex: return grlexLess(a, b);
        case Form::grevlex: return grevlexLess(a, b);
        case Form::general: break;
        }
        return lessUnder(*general_, a, b);
    }

    // The order compared by.
    MonomialOrder monomialOrder() const {
        switch (form_) {
        case Form::lex: return MonomialOrder::lex;
        case Form::grlex: return MonomialOrder::grlex;
        case Form::grevlex: return MonomialOrder::grevlex;
        case Form::general: break;
        }
        return *general_;
    }

private:
    enum class Form : std::uint8_t { lex, grlex, grevlex, general };

    static Form formOf(const MonomialOrder& order) {
        if (!order.isPlain())
            return Form::general;
        switch (order.plainKind()) {
        case MonomialOrder::Kind::lex: return Form::lex;
        case MonomialOrder::Kind::grlex: return Form::grlex;
        case MonomialOrder::Kind::grevlex: break;
        }
        return Form::grevlex;
    }

    Form form_ = Form::general;
    std::shared_ptr<const MonomialOrder> general_;
};

}  // namespace groebner
