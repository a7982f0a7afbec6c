#pragma once
// The words that the languages of other systems keep for themselves, so that
// a script written for one of them does not take such a word as a variable.

#include <string_view>

namespace groebner {

// Singular's reserved names (its kernel's types and commands, which no ring
// variable may be) and the names that a fresh session defines (QQ, ZZ,
// basering, the packages and the procedures of its standard library), which
// a polynomial would read instead of the variable.
bool isSingularName(std::string_view name);

// Macaulay2's keywords, which its parser reads before any symbol.
bool isMacaulay2Keyword(std::string_view name);

// Python's keywords (the soft ones, as "match", are names).
bool isPythonKeyword(std::string_view name);

}  // namespace groebner
