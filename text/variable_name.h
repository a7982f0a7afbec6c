#pragma once
// The rule for variable names: a name must be readable back from a polynomial
// line, so it is not empty, does not begin with a decimal digit (digits there
// are a coefficient) and holds none of the characters that delimit names and
// terms: blank, tab, '*', '^', '+' and '-'.

#include <string_view>

namespace groebner {

// Throws a TextError at the first column that breaks the rule.
void checkVariableName(std::string_view name);

// Whether c may stand inside a name; digits may, except at its start.
inline bool isNameCharacter(char c) {
    switch (c) {
    case ' ':
    case '\t':
    case '*':
    case '^':
    case '+':
    case '-': return false;
    default: return true;
    }
}

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace groebner
