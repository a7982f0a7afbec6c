#pragma once
// Test helpers for the algebraic core: build coefficients, monomials and
// polynomials from short texts, and render them back as text, so that a
// failing expectation shows both sides readably.
//
//   M("x^2*y")              the monomial x^2*y (variables x, y, z, w are the
//                           indices 0..3, vN is index N)
//   M("x*y^0")              x with a stored zero exponent for y
//   M("1")                  the monomial 1
//   Z("-9223372036854775809") an integer of any size
//   P<LexLess>("-4*x^2 + 6*y") a polynomial, built term by term with addNom
//
// Every exponent is written through Monom::operator[], so a monomial made by
// M() has no cached degree (except the monomial 1, which has no entries).
// str() renders a monomial in ascending variable order with stored zeros
// shown ("x*y^0"), and a polynomial in the order of its term map from the
// leading term down ("2*x^2 - 3*y"; "0" for the zero polynomial).

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "algebra/gmpint.h"
#include "algebra/monom.h"
#include "tests/algebra/plain_orders.h"
#include "algebra/polynom.h"

namespace groebner::algebra_test {

inline GMPint num(long value) {
    GMPint result;
    result = value;
    return result;
}

inline std::string str(const GMPint& number) {
    std::ostringstream out;
    out << number;
    return out.str();
}

inline std::string variableName(std::uint32_t index) {
    static const char* const names[] = {"x", "y", "z", "w"};
    if (index < 4)
        return names[index];
    std::string name = "v";
    name += std::to_string(index);
    return name;
}

inline std::string str(const Monom& m) {
    if (m.getExponents().empty())
        return "1";
    std::string text;
    for (const auto& [index, exponent] : m.getExponents()) {
        if (!text.empty())
            text += '*';
        text += variableName(index);
        if (exponent != 1)
            text += '^' + std::to_string(exponent);
    }
    return text;
}

inline std::string str(const Polynom<GMPint>& p) {
    const auto& terms = p.getTerms();
    if (terms.empty())
        return "0";
    std::string text;
    for (auto term = terms.rbegin(); term != terms.rend(); ++term) {
        const bool negative = term->second < 0;
        const GMPint magnitude = negative ? -term->second : term->second;
        if (text.empty())
            text += negative ? "-" : "";
        else
            text += negative ? " - " : " + ";
        const bool constant = term->first.getExponents().empty();
        if (constant)
            text += str(magnitude);
        else if (magnitude == 1)
            text += str(term->first);
        else
            text += str(magnitude) + "*" + str(term->first);
    }
    return text;
}

// A small reader for the texts above. Malformed text throws, which fails the
// test that wrote it.
class TextReader {
public:
    explicit TextReader(std::string_view text) : text(text) {}

    bool atEnd() {
        skipSpaces();
        return position == text.size();
    }

    bool accept(char c) {
        skipSpaces();
        if (position < text.size() && text[position] == c) {
            ++position;
            return true;
        }
        return false;
    }

    bool atDigit() {
        skipSpaces();
        return position < text.size() && std::isdigit(static_cast<unsigned char>(text[position]));
    }

    // Decimal digits of any length, as value * 10 + digit.
    GMPint integer() {
        if (!atDigit())
            fail("digits expected");
        GMPint value;
        while (position < text.size() && std::isdigit(static_cast<unsigned char>(text[position])))
            value = value * 10L + static_cast<long>(text[position++] - '0');
        return value;
    }

    std::uint32_t smallNumber() {
        if (!atDigit())
            fail("digits expected");
        std::uint64_t value = 0;
        while (position < text.size() && std::isdigit(static_cast<unsigned char>(text[position])))
            value = value * 10 + static_cast<std::uint64_t>(text[position++] - '0');
        if (value > UINT32_MAX)
            fail("number out of range");
        return static_cast<std::uint32_t>(value);
    }

    // A product of factors var[^e], or "1". Stored through operator[].
    Monom monomial() {
        Monom m;
        if (atDigit()) {
            if (smallNumber() != 1)
                fail("only the monomial 1 is written as a number");
            return m;
        }
        do {
            const std::uint32_t index = variable();
            std::uint32_t exponent = 1;
            if (accept('^'))
                exponent = smallNumber();
            m[index] += exponent;
        } while (accept('*'));
        return m;
    }

    void fail(const char* what) const {
        throw std::invalid_argument(std::string(what) + " at " + std::to_string(position) +
                                    " in \"" + std::string(text) + "\"");
    }

private:
    void skipSpaces() {
        while (position < text.size() && text[position] == ' ')
            ++position;
    }

    std::uint32_t variable() {
        skipSpaces();
        if (position < text.size()) {
            switch (text[position]) {
            case 'x': ++position; return 0;
            case 'y': ++position; return 1;
            case 'z': ++position; return 2;
            case 'w': ++position; return 3;
            case 'v': ++position; return smallNumber();
            default: break;
            }
        }
        fail("variable expected");
        return 0;
    }

    std::string_view text;
    std::size_t position = 0;
};

// An integer of any size from decimal text with an optional minus sign.
inline GMPint Z(std::string_view text) {
    TextReader reader(text);
    const bool negative = reader.accept('-');
    GMPint value = reader.integer();
    if (!reader.atEnd())
        reader.fail("unexpected text");
    return negative ? -value : value;
}

inline Monom M(std::string_view text) {
    TextReader reader(text);
    Monom m = reader.monomial();
    if (!reader.atEnd())
        reader.fail("unexpected text");
    return m;
}

// The same monomial with its degree cached (a copy carries the cache).
inline Monom cached(Monom m) {
    m.getPower();
    return m;
}

inline Polynom<GMPint> P(std::string_view text, const MonomLess& order) {
    Polynom<GMPint> p(order);
    if (text == "0")
        return p;
    TextReader reader(text);
    bool negative = reader.accept('-');
    while (true) {
        GMPint coefficient = num(1);
        Monom m;
        if (reader.atDigit()) {
            coefficient = reader.integer();
            if (reader.accept('*'))
                m = reader.monomial();
        } else {
            m = reader.monomial();
        }
        p.addNom(m, negative ? -coefficient : coefficient);
        if (reader.atEnd())
            return p;
        if (reader.accept('+'))
            negative = false;
        else if (reader.accept('-'))
            negative = true;
        else
            reader.fail("'+' or '-' expected");
    }
}

template <class Order>
Polynom<GMPint> P(std::string_view text) {
    return P(text, Order());
}

// The invariants of a term map: strictly ascending under the order, no zero
// coefficient, and every monomial found again by lookup.
inline ::testing::AssertionResult wellFormed(const Polynom<GMPint>& p) {
    const auto& terms = p.getTerms();
    const MonomLess less = p.order();
    for (auto term = terms.begin(); term != terms.end(); ++term) {
        if (term->second == 0)
            return ::testing::AssertionFailure() << "zero coefficient at " << str(term->first);
        const auto next = std::next(term);
        if (next != terms.end() && !less(term->first, next->first))
            return ::testing::AssertionFailure()
                   << str(term->first) << " is not below " << str(next->first) << " in " << str(p);
        if (terms.find(term->first) != term)
            return ::testing::AssertionFailure() << "lookup misses " << str(term->first) << " in "
                                                 << str(p);
    }
    return ::testing::AssertionSuccess();
}

struct OrderNames {
    template <class Order>
    static std::string GetName(int) {
        if constexpr (std::is_same_v<Order, LexLess>)
            return "lex";
        else if constexpr (std::is_same_v<Order, GrlexLess>)
            return "grlex";
        else
            return "grevlex";
    }
};

using AllOrders = ::testing::Types<LexLess, GrlexLess, GrevlexLess>;

}  // namespace groebner::algebra_test
