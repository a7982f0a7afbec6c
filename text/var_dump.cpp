/*
 * Scans polynomial text from left to right by a shared position p, and writes monomials back as
 * text. The reader of a polynomial line trims it, takes its first sign through startOfFirstTerm,
 * then alternates scanTerm and scanTermSeparator until p reaches the end. scanTerm takes the
 * coefficient digits and hands the rest to scanMonom, which enters each name through nameInLine.
 * The table is held twice, as names by index and as indices by name, and the two must change
 * together. Malformed text leaves as a TextError with a column counted from 1, and the names
 * entered before it stay until forgetNamesFrom removes them.
 */
#include "text/var_dump.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "text/excerpt.h"
#include "text/variable_name.h"

namespace groebner {

namespace {

// Exponents and total degrees are signed 32-bit quantities in the orders.
constexpr std::uint64_t maxDegree = std::numeric_limits<std::int32_t>::max();

std::string quoted(char c) { return std::string("'") + c + "'"; }

// An operator or control character at p is an error wherever it stands, with
// a message that names it; anything else returns.
void rejectForeignCharacter(std::string_view line, std::size_t p) {
    // The end of the line is no foreign character; returning lets the caller report it in its own
    // words.
    if (p >= line.size())
        return;
    const char c = line[p];
    if (c == '/')
        throw TextError(p + 1, "'/' is not allowed here: it stands only in a coefficient, "
                               "between its digits, as in 3/4x");
    if (isOperatorCharacter(c))
        throw TextError(p + 1, quoted(c) + " is not allowed in a polynomial");
    // A tab passes here so that misplacedInTerm can explain that terms are separated by a blank.
    if (isControlByte(c) && c != '\t')
        throw TextError(p + 1, describeCharacterAt(line, p) + " is not allowed in a polynomial");
}

[[noreturn]] void expectedName(std::string_view line, std::size_t p) {
    rejectForeignCharacter(line, p);
    if (p < line.size() && isDigit(line[p]))
        throw TextError(p + 1, "a variable name cannot begin with a digit");
    if (beginsLikeADecimal(line.substr(p)))
        throw TextError(p + 1, decimalNameMessage);
    std::string message = "expected a variable name";
    if (p > 0 && line[p - 1] == '*')
        message += " after '*'";
    throw TextError(p + 1, message + ", found " + describeCharacterAt(line, p));
}

// A character at p that cannot continue the term after a complete factor or
// coefficient.
[[noreturn]] void misplacedInTerm(std::string_view line, std::size_t p) {
    rejectForeignCharacter(line, p);
    // Needs p < line.size(): the callers come here only after ruling out the end of the line.
    const char c = line[p];
    if (c == '+' || c == '-')
        throw TextError(p + 1, quoted(c) + " must follow a blank to begin a new term");
    if (c == '^')
        throw TextError(p + 1, "'^' must follow a variable name");
    if (c == '\t')
        throw TextError(p + 1, "terms are separated by one blank, not by a tab");
    // The scanners take a blank as the end of a term, so this case comes from strtoMonom, as with
    // "x y".
    if (c == ' ')
        throw TextError(p + 1, "a monomial cannot contain a blank");
    throw TextError(p + 1, "unexpected " + describeCharacterAt(line, p));
}

// Reads the digits of a denominator at p, the position after the "/".
std::string_view scanDenominator(std::string_view line, std::size_t& p) {
    // Only the extent of the digits is found here; a zero or non-invertible value is caught later
    // by checkDenominator. The result is a view into line and lives no longer than its text.
    const std::size_t start = p;
    while (p < line.size() && isDigit(line[p]))
        ++p;
    if (p == start)
        throw TextError(p + 1, "expected the denominator after '/', a positive integer, found " +
                                   describeCharacterAt(line, p));
    return line.substr(start, p - start);
}

// Reads the digits of an exponent at p, the position after the "^".
std::uint32_t scanExponent(std::string_view line, std::size_t& p) {
    const std::size_t start = p;
    std::uint64_t exponent = 0;
    // The bound is tested after each digit, so the value before a step is at most 2147483647 and
    // ten times that fits easily in 64 bits. However long the digit run, nothing wraps, and the
    // final cast to 32 bits loses nothing.
    for (; p < line.size() && isDigit(line[p]); ++p) {
        exponent = exponent * 10 + static_cast<std::uint64_t>(line[p] - '0');
        if (exponent > maxDegree)
            throw TextError(start + 1, "the exponent is larger than 2147483647");
    }
    if (p == start)
        throw TextError(p + 1, "expected an exponent after '^', found " +
                                   describeCharacterAt(line, p));
    return static_cast<std::uint32_t>(exponent);
}

}  // namespace

int VarDump::addVar(std::string_view name) {
    const auto found = indices.find(name);
    if (found != indices.end())
        return found->second;
    // The size before the append is the new index, so names[index] and indices[name] agree. The
    // map keeps its own copy of the key, so growth of the vector does not disturb it.
    const int index = static_cast<int>(names.size());
    names.emplace_back(name);
    indices.emplace(names.back(), index);
    return index;
}

namespace {

// Whether each '[' of the name is closed by a later ']', and each ']' closes one.
bool bracketsPair(std::string_view name) {
    // The running count must not drop below 0: "a[1]" goes to 1 and back to 0, while "]a[" fails
    // at its first character although its counts are equal.
    int open = 0;
    for (const char c : name) {
        if (c == '[')
            ++open;
        else if (c == ']' && --open < 0)
            return false;
    }
    return open == 0;
}

}  // namespace

int VarDump::nameInLine(std::string_view name, std::size_t column) {
    // [x^2 - y] would make the names "[x" and "y]": a slip, not two names.
    if (!bracketsPair(name) && indices.find(name) == indices.end())
        throw TextError(column, "`" + quotedPiece(name) +
                                    "` is not declared, and its brackets do not pair: in a "
                                    "polynomial, parentheses group and brackets are part of "
                                    "names");
    // A changed size is how a fresh name is told from a known one, so a name repeated in a line is
    // noted once, at its first column.
    const std::size_t sizeBefore = names.size();
    const int index = addVar(name);
    if (names.size() != sizeBefore)
        newNames_.push_back({index, column});
    return index;
}

void VarDump::forgetNamesFrom(std::size_t size) {
    // Removal from the end leaves the remaining indices unchanged: with x, y, z, w and size 2, w
    // and z go while x and y keep 0 and 1. The map entry goes first because its key is read from
    // names.back().
    while (names.size() > size) {
        indices.erase(names.back());
        names.pop_back();
    }
    std::erase_if(newNames_, [&](const NewName& name) {
        return static_cast<std::size_t>(name.index) >= size;
    });
}

// The reference may point into the table, so a later addVar can invalidate it.
const std::string& VarDump::getVar(unsigned index) const {
    static const std::string Error = "OMG!!! This variable has no name!";
    return index < names.size() ? names[index] : Error;
}

// In "x^2y*x" the exponent lets y follow directly, the "*" leads to the second x, and the result
// is x^3*y with degree 4.
Monom VarDump::scanMonom(std::string_view line, std::size_t& p) {
    Monom monom;
    std::uint64_t degree = 0;
    for (;;) {
        const std::size_t factorStart = p;
        if (p == line.size() || !isNameCharacter(line[p]) || isDigit(line[p]) ||
            beginsLikeADecimal(line.substr(p)))
            expectedName(line, p);
        // The name takes every name character it can, so "xy" is one variable, not a product.
        while (p < line.size() && isNameCharacter(line[p]))
            ++p;
        // The name is entered before its exponent is read, so even x^0 gives x a place in the
        // table.
        const int index = nameInLine(line.substr(factorStart, p - factorStart), factorStart + 1);
        const bool hasExponent = p < line.size() && line[p] == '^';
        std::uint32_t exponent = 1;
        if (hasExponent)
            exponent = scanExponent(line, ++p);
        // Bounding the sum also bounds the exponent a repeated variable collects, so the addition
        // below cannot wrap. x^2147483647*y fails at the column of y.
        degree += exponent;
        if (degree > maxDegree)
            throw TextError(factorStart + 1,
                            "the total degree of the monomial is larger than 2147483647");
        // x^0 is 1: it stores nothing. A repeated variable multiplies out.
        if (exponent != 0)
            monom[static_cast<std::uint32_t>(index)] += exponent;
        // A closing blank is left unread, since scanTermSeparator expects p to stand on it.
        if (p == line.size() || line[p] == ' ')
            return monom;
        if (line[p] == '*')
            ++p;
        else if (!hasExponent || !isNameCharacter(line[p]))
            misplacedInTerm(line, p);
        // After an exponent the "*" may be left out: x^2y is x^2*y.
    }
}

Monom VarDump::strtoMonom(std::string_view text) {
    std::size_t p = 0;
    if (text.empty())
        return Monom();
    Monom monom = scanMonom(text, p);
    if (p != text.size())
        misplacedInTerm(text, p);
    return monom;
}

// For "3/4x^2 +y" from position 0, digits is "3", denominator is "4" at position 2, the monomial
// is x^2, and p stops at 6, on the blank.
VarDump::Term VarDump::scanTerm(std::string_view line, std::size_t& p) {
    if (p == line.size() || !isNameCharacter(line[p])) {
        rejectForeignCharacter(line, p);
        std::string message = "expected a term";
        if (p > 0)
            message += " after " + quoted(line[p - 1]);
        throw TextError(p + 1, message + ", found " + describeCharacterAt(line, p));
    }
    const std::size_t digitsStart = p;
    while (p < line.size() && isDigit(line[p]))
        ++p;
    Term term;
    term.digits = line.substr(digitsStart, p - digitsStart);
    if (!term.digits.empty() && p < line.size() && line[p] == '/')
        term.denominator = scanDenominator(line, ++p);
    // p is just past the denominator here, so going back by its length gives its first digit.
    term.denominatorStart = p - term.denominator.size();
    // "1.5x" would read as 1 times a variable ".5x": a slip, not a name.
    if (!term.digits.empty() && p + 1 < line.size() && line[p] == '.' && isDigit(line[p + 1]))
        throw TextError(p + 1, decimalPointMessage(line, digitsStart));
    if (p == line.size() || line[p] == ' ')
        return term;  // a constant
    if (!term.digits.empty()) {
        // A "*" between coefficient and monomial means the product: 2*x.
        if (line[p] == '*')
            ++p;
        else if (!isNameCharacter(line[p]))
            misplacedInTerm(line, p);
    }
    term.monom = scanMonom(line, p);
    return term;
}

std::string VarDump::Monomtostr(const Monom& monom) const {
    if (monom.getPower() == 0)
        return "1";
    std::string text;
    appendMonom(text, monom);
    return text;
}

void VarDump::appendMonom(std::string& text, const Monom& monom, std::string_view power) const {
    if (monom.getPower() == 0) {
        text += '1';
        return;
    }
    bool first = true;
    for (const auto& [index, exponent] : monom.getExponents()) {
        if (!first)
            text += '*';
        first = false;
        appendFactor(text, index, exponent, power);
    }
}

void VarDump::appendPowers(std::string& text, std::span<const FlatBasis::Power> powers,
                           std::string_view power) const {
    for (std::size_t k = 0; k < powers.size(); ++k) {
        if (k > 0)
            text += '*';
        appendFactor(text, powers[k].variable, powers[k].exponent, power);
    }
    if (powers.empty())
        text += '1';
}

void VarDump::appendFactor(std::string& text, std::uint32_t index, std::uint32_t exponent,
                           std::string_view power) const {
    if (exponent != 0)
        text += getVar(index);
    if (exponent > 1) {
        // A 32-bit exponent has at most 10 digits, so the buffer suffices. to_chars writes no
        // terminating zero, hence the append up to end.
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, exponent).ptr;
        text += power;
        text.append(digits, end);
    }
}

namespace detail {

// Must run before the scan: a blank left at the end would be read as the start of a separator with
// no sign after it. A line of blanks alone becomes empty.
std::string_view withoutTrailingBlanks(std::string_view line) {
    const std::size_t last = line.find_last_not_of(" \t");
    return last == std::string_view::npos ? std::string_view() : line.substr(0, last + 1);
}

std::size_t startOfFirstTerm(std::string_view line) {
    // The line must not be empty, as front() needs a character.
    if (line.front() == ' ' || line.front() == '\t')
        throw TextError(1, "a polynomial line cannot begin with " +
                               describeCharacterAt(line, 0));
    if (line.front() == '+')
        throw TextError(1, "a polynomial line cannot begin with '+': "
                           "the first term is positive without a sign");
    return line.front() == '-' ? 1 : 0;
}

// In "x -y" p goes from 1, the blank, to 3, the y, and the result is true. A second blank in place
// of the sign is an error.
bool scanTermSeparator(std::string_view line, std::size_t& p) {
    ++p;  // the blank that closed the previous term
    if (p == line.size() || (line[p] != '+' && line[p] != '-'))
        throw TextError(p + 1, "expected '+' or '-' after the blank between terms, found " +
                                   describeCharacterAt(line, p));
    return line[p++] == '-';
}

}  // namespace detail

}  // namespace groebner
