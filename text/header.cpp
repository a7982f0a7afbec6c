/*
 * Reads the header of an input, the counts, the variable names and the line that chooses the
 * monomial order, and reports names and lines that do not fit what the header declares. The
 * parsers of the order line work on a bare text and throw a TextError with a column from 1; the
 * functions that take a LineReader report through it, so that the message gets its line. Strict
 * mode turns what would be a warning into a failure. Names go into the caller's VarDump in the
 * order of their lines, and UndeclaredNames later looks at the names that a polynomial line added
 * to that table.
 */
#include "text/header.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <iterator>
#include <utility>
#include <limits>
#include <optional>
#include <string>

#include "algebra/orders.h"
#include "text/excerpt.h"
#include "text/utf8.h"
#include "text/variable_name.h"

namespace groebner {

namespace {

// The counts end up in an int or an unsigned, so this bound makes those casts exact. It is tested
// after each digit: the value before a digit is at most 2147483647, so ten times it plus 9 is far
// below the limit of 64 bits and cannot wrap, however many digits follow.
constexpr std::uint64_t maxCount = std::numeric_limits<std::int32_t>::max();

// Bytes kept of a line that is read only to be echoed in a warning: enough
// for the window of characters an excerpt shows.
constexpr std::size_t echoedBytes = 1024;

// Returns text.size() when only blanks are left, so a caller must compare the result with the size
// before it reads a character there.
std::size_t skipBlanks(std::string_view text, std::size_t p) {
    while (p < text.size() && (text[p] == ' ' || text[p] == '\t'))
        ++p;
    return p;
}

// Accepts digits with blanks around them, " 12 " but not "", "-3" or "1 2". The size of the number
// is not checked, since the answer only picks the wording of a hint.
bool looksLikeCount(std::string_view text) {
    std::size_t p = skipBlanks(text, 0);
    const std::size_t digits = p;
    while (p < text.size() && isDigit(text[p]))
        ++p;
    return p > digits && skipBlanks(text, p) == text.size();
}

// Whether the text passes a check that throws a TextError when it fails.
template <class Check>
bool passes(const Check& check) {
    // Only a TextError means "no". Any other exception, such as a failed allocation, passes
    // through to the caller.
    try {
        check();
        return true;
    } catch (const TextError&) {
        return false;
    }
}

bool isValidName(std::string_view text) {
    return passes([&] { checkVariableName(text); });
}

// The line is parsed into a scratch table, so the names in it do not reach the caller's variables.
// A blank line is ruled out before the parser sees it.
bool looksLikePolynomial(std::string_view text) {
    return !isBlankLine(text) && passes([&] {
        VarDump scratch;
        scratch.strtoPolynom<GMPint>(text, MonomialOrder::lex);
    });
}

// A name line that breaks the rule may be the polynomial count or a polynomial
// line, met early because the variable count is larger than the names given.
std::string withCountHint(const std::string& message, std::string_view line, int count) {
    // The count is tested first: a line of digits alone, such as "3", is then called a count even
    // if it also parses as a constant polynomial.
    const char* what = looksLikeCount(line)        ? "the polynomial count"
                       : looksLikePolynomial(line) ? "a polynomial"
                                                   : nullptr;
    if (what == nullptr)
        return message;
    return message + " (if this line is " + what + ", the variable count " +
           std::to_string(count) + " may be too large)";
}

}  // namespace

// Reads blocks from left to right: "lex(2), grevlex(3)" gives {lex, 2} and {grevlex, 3}. Blanks
// are accepted only after a comma, and the text must end right after a ')', so the caller removes
// trailing blanks first. The sum of the block sizes is not compared with the number of variables
// here.
std::vector<MonomialOrder::Block> parseBlockOrder(std::string_view text) {
    const auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    static constexpr std::pair<std::string_view, MonomialOrder::Kind> kinds[] = {
        {"grevlex", MonomialOrder::Kind::grevlex},
        {"grlex", MonomialOrder::Kind::grlex},
        {"lex", MonomialOrder::Kind::lex},
    };
    const std::string_view expected = "expected a block, lex(N), grlex(N) or grevlex(N)";
    std::vector<MonomialOrder::Block> blocks;
    std::size_t p = 0;
    for (;;) {
        const std::size_t start = p;
        while (p < text.size() && isLetter(text[p]))
            ++p;
        const std::string_view name = text.substr(start, p - start);
        const auto kind = std::find_if(std::begin(kinds), std::end(kinds),
                                       [&](const auto& known) { return known.first == name; });
        // An empty name is also not in the table, so this test must come before the next one to
        // report the character found instead of an unknown block "". It also catches a comma at
        // the end of the text, after which the loop starts once more with nothing left.
        if (name.empty())
            throw TextError(start + 1, std::string(expected) + ", found " +
                                           describeCharacterAt(text, start));
        if (kind == std::end(kinds))
            throw TextError(start + 1, "unknown order block \"" + quotedPiece(name) +
                                           "\": a block is lex(N), grlex(N) or grevlex(N)");
        if (p >= text.size() || text[p] != '(')
            throw TextError(p + 1, "expected '(' and the block's variable count after \"" +
                                       std::string(name) + "\", found " +
                                       describeCharacterAt(text, p));
        // Steps over the '(' and keeps the place of the first digit, which later tells "lex()" (no
        // digit read) from "lex(0)" (a count of zero).
        const std::size_t digits = ++p;
        std::uint64_t count = 0;
        for (; p < text.size() && isDigit(text[p]); ++p) {
            count = count * 10 + static_cast<std::uint64_t>(text[p] - '0');
            if (count > maxCount)
                throw TextError(digits + 1, "the block's variable count is larger than 2147483647");
        }
        if (p == digits)
            throw TextError(p + 1, "expected the block's variable count, a positive integer, found " +
                                       describeCharacterAt(text, p));
        if (count == 0)
            throw TextError(digits + 1, "a block covers at least one variable");
        if (p >= text.size() || text[p] != ')')
            throw TextError(p + 1, "expected ')' after the block's variable count, found " +
                                       describeCharacterAt(text, p));
        ++p;
        blocks.push_back({kind->second, static_cast<unsigned>(count)});
        if (p == text.size())
            return blocks;
        if (text[p] != ',')
            throw TextError(p + 1, "expected ',' and the next block, or the end of the line, found " +
                                       describeCharacterAt(text, p));
        // Moves past the comma and its blanks, so that the next round starts on a letter.
        p = skipBlanks(text, p + 1);
    }
}

// Reads the weights and returns the index where the tie-breaking order starts: 14 for
// "weights(1,2), lex". That rest is not examined and may be empty. The weights are appended, so
// the vector should be empty on entry, and after an exception it may hold those read so far.
std::size_t parseWeights(std::string_view text, std::vector<std::uint32_t>& weights) {
    constexpr std::string_view opening = "weights(";
    if (text.substr(0, opening.size()) != opening)
        throw TextError(1, "expected \"weights(\" and the weights");
    std::size_t p = opening.size();
    std::uint64_t sum = 0;
    for (;;) {
        p = skipBlanks(text, p);
        const std::size_t digits = p;
        std::uint64_t weight = 0;
        for (; p < text.size() && isDigit(text[p]); ++p) {
            weight = weight * 10 + static_cast<std::uint64_t>(text[p] - '0');
            // Tests the sum with the unfinished weight at each digit. Both terms therefore stay
            // within the bound before the next digit, the 64-bit values cannot wrap, and the cast
            // to 32 bits below loses nothing.
            if (sum + weight > MonomialOrder::maxWeightSum)
                throw TextError(digits + 1, "the weights sum to more than 4294967295");
        }
        // Rejects a missing weight, both in "weights()" and after a comma, as in "weights(1,)".
        if (p == digits)
            throw TextError(p + 1, "expected a weight, a non-negative integer, found " +
                                       describeCharacterAt(text, p));
        sum += weight;
        weights.push_back(static_cast<std::uint32_t>(weight));
        p = skipBlanks(text, p);
        if (p < text.size() && text[p] == ',') {
            ++p;
            continue;
        }
        if (p >= text.size() || text[p] != ')')
            throw TextError(p + 1, "expected ',' and the next weight, or ')', found " +
                                       describeCharacterAt(text, p));
        ++p;
        break;
    }
    if (p >= text.size() || text[p] != ',')
        throw TextError(p + 1, "expected ',' and the order that breaks the ties of the weights "
                               "(lex, grlex, grevlex or blocks), found " +
                                   describeCharacterAt(text, p));
    return skipBlanks(text, p + 1);
}

// The result is a view, either of a constant that lives as long as the program or of the caller's
// own line, so the line must outlive it. A line that matches no alias comes back without its
// trailing blanks, for another parser to judge.
std::string_view orderLineRead(std::string_view line) {
    line = detail::withoutTrailingBlanks(line);
    // These are compared exactly, since "dp" and "Dp" differ only in case and mean different
    // orders. They cannot join the table below, which ignores case.
    static constexpr std::pair<std::string_view, std::string_view> exact[] = {
        {"dp", "grevlex"}, {"Dp", "grlex"}, {"lp", "lex"}};
    for (const auto& [alias, order] : exact)
        if (line == alias)
            return order;
    static constexpr std::pair<std::string_view, std::string_view> anyCase[] = {
        {"lex", "lex"},         {"plex", "lex"},        {"grlex", "grlex"},
        {"glex", "grlex"},      {"deglex", "grlex"},    {"grevlex", "grevlex"},
        {"degrevlex", "grevlex"}, {"tdeg", "grevlex"},
    };
    // Only the first argument is put in lower case, so the aliases must be written in small
    // letters. The cast is needed because std::tolower is undefined for a negative char, which a
    // byte above 127 can be.
    const auto sameLetters = [](std::string_view a, std::string_view b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::tolower(static_cast<unsigned char>(x)) == y;
               });
    };
    for (const auto& [alias, order] : anyCase)
        if (sameLetters(line, alias))
            return order;
    return line;
}

// Skips blank lines, then takes one whole line as the number: blanks around it are fine, but "3 x"
// fails at column 3. The hint is added only when the entire line would be a valid variable name.
int readCount(LineReader& input, std::string_view what, std::string_view hintForAName) {
    if (!input.skipBlankLines() || !input.next())
        throw InputError("the file ends after line " + std::to_string(input.linesRead()) +
                         ", before the " + std::string(what));
    const std::string& text = input.text();
    const std::size_t start = skipBlanks(text, 0);
    // The text is a std::string, whose index size() is valid and reads as '\0', so no test for the
    // end is needed. Even "-0" is refused as negative.
    if (text[start] == '-')
        input.fail(start + 1, "the " + std::string(what) + " cannot be negative");
    if (!isDigit(text[start]))
        input.fail(start + 1, "expected the " + std::string(what) +
                                  ", a non-negative integer, found " +
                                  describeCharacterAt(text, start) +
                                  std::string(isValidName(text) ? hintForAName : ""));
    std::uint64_t value = 0;
    std::size_t p = start;
    for (; p < text.size() && isDigit(text[p]); ++p) {
        value = value * 10 + static_cast<std::uint64_t>(text[p] - '0');
        if (value > maxCount)
            input.fail(start + 1, "the " + std::string(what) + " is larger than 2147483647");
    }
    p = skipBlanks(text, p);
    if (p != text.size())
        input.fail(p + 1, "unexpected " + describeCharacterAt(text, p) + " after the " +
                              std::string(what));
    return static_cast<int>(value);
}

// Reads the count and then one name per line. A repeated name uses up one of these lines, so the
// table may end with fewer variables than the count. In strict mode trailing blanks stay part of
// the name and are judged with it.
void readVariableNames(LineReader& input, VarDump& vars, const WarningSink& warn, bool strict) {
    const int count = readCount(input, "variable count");
    // Blank lines are skipped only ahead of the first name, and only if a name is expected; a
    // later blank line is read as a name line.
    if (count > 0)
        input.skipBlankLines();
    // Entry i is the line that declared variable i. This relies on vars being empty at the start
    // and giving out indices in sequence.
    std::vector<std::size_t> declaredOnLine;
    for (int found = 0; found < count; ++found) {
        if (!input.next())
            failAtEnd(input, count, found, "variable name");
        const std::string_view name =
            strict ? std::string_view(input.text()) : detail::withoutTrailingBlanks(input.text());
        try {
            checkVariableName(name);
        } catch (const TextError& error) {
            // The name starts at the first byte of the line, so its error column is also the
            // column in the line.
            input.fail(error.column(), withCountHint(error.what(), input.text(), count));
        }
        const auto index = static_cast<std::size_t>(vars.addVar(name));
        if (index < declaredOnLine.size()) {
            // Appended piece by piece: GCC 12 takes "`" + a temporary for an
            // overlapping copy.
            std::string message = "`";
            message += quotedPiece(name);
            message += "` is declared twice: first on line ";
            message += std::to_string(declaredOnLine[index]);
            if (strict)
                input.fail(1, message);
            message += "; it is one variable, and this line counts among the name lines";
            if (warn)
                warn(input.warningAt(1, message));
            continue;
        }
        declaredOnLine.push_back(input.number());
    }
}

std::string countOf(int number, std::string_view thing) {
    return std::to_string(number) + ' ' + std::string(thing) + (number == 1 ? "" : "s");
}

// Does not return. The position given is the last line read, as there is no line left to point
// into.
void failAtEnd(const LineReader& input, int expected, int found, std::string_view thing) {
    throw InputError("the file ends after line " + std::to_string(input.linesRead()) +
                     ": expected " + countOf(expected, thing) + ", found " +
                     std::to_string(found));
}

namespace {

// Whether the name holds a sign that ordinary notation reads as an operator
// (the middle dot, the dot operator, the multiplication sign, the minus sign).
bool holdsOperatorSign(std::string_view name) {
    // Searches bytes. In UTF-8 no character's bytes start inside another's, so a match is a real
    // sign.
    for (const std::string_view sign : {"\u00b7", "\u22c5", "\u00d7", "\u2212"})
        if (name.find(sign) != std::string_view::npos)
            return true;
    return false;
}

// The name as a product of names in the table other than itself, "x*y" for
// "xy", or nothing when it is no such product.
std::optional<std::string> asProductOfNames(std::string_view name, const VarDump& vars) {
    // The split below tries each pair of start and end, at most 64 * 65 / 2 = 2080 lookups for a
    // name of this length.
    constexpr std::size_t longest = 64;  // longer names are not split
    if (name.size() > longest)
        return std::nullopt;
    // reach[i]: the start of a known name that ends at i, on a split of name[0, i).
    std::vector<std::size_t> reach(name.size() + 1, std::string_view::npos);
    // The empty beginning counts as split already; all other splits grow from it.
    reach[0] = 0;
    for (std::size_t end = 1; end <= name.size(); ++end)
        for (std::size_t start = 0; start < end; ++start)
            if (reach[start] != std::string_view::npos && end - start < name.size() &&
                vars.holds(name.substr(start, end - start))) {
                // The smallest start is kept, so the last factor is as long as possible: with x, y
                // and xy known, "xxy" becomes "x*xy". The test against name.size() keeps the name,
                // which is itself in the table by now, from being its own only factor.
                reach[end] = start;
                break;
            }
    if (reach[name.size()] == std::string_view::npos)
        return std::nullopt;
    std::string product;
    // Follows the starts back from the end and puts each factor in front; the last one gets no
    // "*".
    for (std::size_t end = name.size(); end != 0; end = reach[end])
        product.insert(0, std::string(name.substr(reach[end], end - reach[end])) +
                              (end == name.size() ? "" : "*"));
    return product;
}

// The coefficient written against the name at the byte column, "2" or "1/2",
// or nothing (digits after '^' are an exponent).
std::string_view coefficientBefore(std::string_view line, std::size_t column) {
    const auto digitsBefore = [&](std::size_t end) {
        while (end > 0 && isDigit(line[end - 1]))
            --end;
        return end;
    };
    // The column counts from 1, so column - 1 is the index of the name's first byte and the end of
    // the digits before it.
    std::size_t start = digitsBefore(column - 1);
    if (start > 0 && line[start - 1] == '^')
        return {};
    // A fraction needs digits on both sides of the '/': in "1/2xy" with the name at column 4 the
    // start moves from 2 to 0 and gives "1/2", while "3/xy" gives nothing.
    if (start > 1 && start < column - 1 && line[start - 1] == '/' && isDigit(line[start - 2]))
        start = digitsBefore(start - 1);
    return line.substr(start, column - 1 - start);
}

}  // namespace

// To be called while input still stands on the line that was just parsed, because the columns and
// the coefficient refer to its text. Without declared names a new name is normal, and only one
// with an operator sign is reported.
void UndeclaredNames::afterLine(const LineReader& input, const VarDump& vars) {
    for (const VarDump::NewName& name : vars.newNames()) {
        const std::string& added = vars.getVar(static_cast<unsigned>(name.index));
        const bool operatorSign = holdsOperatorSign(added);
        if (!namesDeclared_ && !operatorSign)
            continue;
        const std::string shown = quotedPiece(added);
        if (strict_)
            input.fail(name.column, "`" + shown + "` is not declared in the header");
        // The counter goes up before either test decides, so names beyond the limit are still
        // counted for atEnd.
        if (count_++ >= shownOneByOne || !warn_)
            continue;
        std::string message = "`";
        message += shown;
        message += "` is not declared; it is added as the smallest variable";
        if (operatorSign) {
            // At most one hint is given, the most specific first. For "2xy" with x and y known,
            // the second one says to write 2*x*y.
            message += " (in a line of the canonical form, \u00b7, \u00d7 and \u2212 stand in "
                       "names: write * for a product and - for a minus)";
        } else if (const auto product = asProductOfNames(added, vars)) {
            const std::string_view coefficient = coefficientBefore(input.text(), name.column);
            message += " (if it is meant as a product: write ";
            message += coefficient.empty() ? *product : std::string(coefficient) + "*" + *product;
            message += ")";
        } else if (!ordinary::standsAsOneName(added)) {
            message += " (if it is meant as a formula: write ^ for a power, * for a product, "
                       "and a blank before the sign of each term)";
        }
        warn_(input.warningAt(name.column, message));
    }
}

// Call once, after the last line. It speaks only if more names were counted than afterLine reports
// singly.
void UndeclaredNames::atEnd() const {
    if (count_ <= shownOneByOne || !warn_)
        return;
    const std::size_t rest = count_ - shownOneByOne;
    InputWarning summary;  // of the file as a whole: no line
    summary.message = std::to_string(rest) + " more " + (rest == 1 ? "name is" : "names are") +
                      " not declared; each is added as the smallest variable when first used";
    warn_(summary);
}

// Blank lines at the end are accepted silently. Strict mode fails at the first other line;
// otherwise the rest is read to the end to be counted, so nothing can be read from input
// afterwards.
void warnOfUnreadLines(LineReader& input, const WarningSink& warn, bool strict) {
    if (!input.skipBlankLines(echoedBytes) || !input.next(echoedBytes))
        return;
    if (strict)
        input.fail(1, "a line after the last polynomial: the polynomial count may be too small");
    // The line already read is not in this count: three lines left over give "this line and 2
    // more".
    const std::size_t more = input.countNonBlankLinesToEnd();
    const std::string message =
        more == 0 ? std::string("this line after the last polynomial is not read")
                  : "this line and " + std::to_string(more) +
                        " more after the last polynomial are not read";
    if (warn)
        warn(input.warningAt(1, message));
}

}  // namespace groebner
