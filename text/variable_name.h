#pragma once
// The rule for variable names: a name must be readable back from a polynomial
// line, so it is not empty, does not begin with a decimal digit (digits there
// are a coefficient) and holds none of the characters that delimit names and
// terms (blank, tab, '*', '^', '+', '-'), no operator character of ordinary
// notation and no control character. Letters, later digits, '_', '\'', '[',
// ']', '.' and every non-ASCII character may stand in a name.

#include <string>
#include <string_view>

#include "text/utf8.h"

namespace groebner {

// Throws a TextError at the first column that breaks the rule.
void checkVariableName(std::string_view name);

// Characters that are operators in ordinary notation. They stand in no name,
// so that slips such as "x(y +1)", "x=1" or "x/2" are errors, not new names.
inline bool isOperatorCharacter(char c) {
    switch (c) {
    case '/': case '(': case ')': case ',': case ';': case '=': case '<': case '>':
    case '!': case '#': case '%': case '&': case '|': case '~': case '"': case '$':
    case '@': case '?': case '{': case '}': case '\\': case '`': return true;
    default: return false;
    }
}

// Whether c may stand inside a name; digits may, except at its start.
inline bool isNameCharacter(char c) {
    switch (c) {
    case ' ':
    case '\t':
    case '*':
    case '^':
    case '+':
    case '-': return false;
    default: return !isOperatorCharacter(c) && !isControlByte(c);
    }
}

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A name such as ".7" would be written after a coefficient as "2.7", which
// reads back as a decimal number: such names are refused.
inline bool beginsLikeADecimal(std::string_view name) {
    return name.size() >= 2 && name[0] == '.' && isDigit(name[1]);
}
// The error for a coefficient written as a decimal: the text from the line's
// byte `start`, digits, '.', digits, gives the fraction to write instead,
// "7/2 for 3.5".
std::string decimalPointMessage(std::string_view line, std::size_t start);

inline constexpr const char* decimalNameMessage =
    "a variable name cannot begin with '.' and a digit: after a coefficient it would read "
    "as a decimal number";

}  // namespace groebner
