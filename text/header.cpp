#include "text/header.h"

#include <cstdint>
#include <limits>
#include <string>

#include "text/variable_name.h"

namespace groebner {

namespace {

constexpr std::uint64_t maxCount = std::numeric_limits<std::int32_t>::max();

std::size_t skipBlanks(std::string_view text, std::size_t p) {
    while (p < text.size() && (text[p] == ' ' || text[p] == '\t'))
        ++p;
    return p;
}

}  // namespace

int readCount(LineReader& input, std::string_view what) {
    if (!input.skipBlankLines() || !input.next())
        throw InputError("the file ends before the " + std::string(what));
    const std::string& text = input.text();
    const std::size_t start = skipBlanks(text, 0);
    if (text[start] == '-')
        input.fail(start + 1, "the " + std::string(what) + " cannot be negative");
    if (!isDigit(text[start]))
        input.fail(start + 1, "expected the " + std::string(what) +
                                  ", a non-negative integer, found " +
                                  describeCharacterAt(text, start));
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

void readVariableNames(LineReader& input, VarDump& vars) {
    const int count = readCount(input, "variable count");
    if (count > 0)
        input.skipBlankLines();
    for (int found = 0; found < count; ++found) {
        if (!input.next())
            throw InputError("expected " + countOf(count, "variable name") + ", found " +
                             std::to_string(found));
        try {
            checkVariableName(input.text());
        } catch (const TextError& error) {
            input.fail(error.column(), error.what());
        }
        vars.addVar(input.text());
    }
}

std::string countOf(int number, std::string_view thing) {
    return std::to_string(number) + ' ' + std::string(thing) + (number == 1 ? "" : "s");
}

}  // namespace groebner
