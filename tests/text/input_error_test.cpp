// The diagnostic format: position, message, the excerpt of the line and a
// caret; and how a message names an offending character.

#include "text/input_error.h"

#include <gtest/gtest.h>

namespace groebner {
namespace {

// Compares whole formatted diagnostics, line ends included, with their expected text. Errors and
// warnings share the format, but an InputError is given the raw line, while an InputWarning is
// given a finished excerpt. The last test checks how a message names the character at an offset.
TEST(Diagnostic, ShowsTheLineWithACaretUnderTheColumn) {
    EXPECT_EQ(formatDiagnostic("input", InputError(7, 3, "3 x", "expected '+' or '-'")),
              "input:7:3: error: expected '+' or '-'\n"
              "3 x\n"
              "  ^\n");
}

TEST(Diagnostic, NamesOnlyTheFileWhenNoLineApplies) {
    EXPECT_EQ(formatDiagnostic("input", InputError("expected 2 polynomial lines, found 1")),
              "input: error: expected 2 polynomial lines, found 1\n");
}

// The line is 1048576 blanks long, yet the error holds just 80 of them and the "...".
TEST(Diagnostic, KeepsNoMoreOfAHugeLineThanItShows) {
    const std::string huge(1 << 20, ' ');
    const InputError error(1, 1, huge, "m");
    EXPECT_EQ(error.excerpt().shown, std::string(80, ' ') + "...");
    EXPECT_EQ(formatDiagnostic("in", error),
              "in:1:1: error: m\n" + std::string(80, ' ') + "...\n^\n");
}

// Byte column 4 is the first byte of the two-byte letter, and three characters precede it.
TEST(Diagnostic, FormatsAWarningLikeAnError) {
    EXPECT_EQ(formatWarning("<stdin>", InputWarning{excerptOf(5, "x +\xCE\xB1", 4), "m"}),
              "<stdin>:5:4: warning: m\n"
              "x +\xCE\xB1\n"
              "   ^\n");
}

TEST(DescribeCharacter, NamesWhatWasFound) {
    const struct {
        std::string text;
        const char* description;
    } cases[] = {
        {"x", "'x'"},
        {" ", "a blank"},
        {"\t", "a tab"},
        {"\x1b", "the control character \\x1b"},
        {"\x7f", "the control character \\x7f"},
        {"\xCE\xB1", "'\xCE\xB1'"},
        {"\xFF", "the byte \\xff"},
        {"", "the end of the line"},
    };
    // The offset counts from 0, unlike the columns. For the empty text it is already the end,
    // which has a description too.
    for (const auto& c : cases)
        EXPECT_EQ(describeCharacterAt(c.text, 0), c.description) << c.text;
}

}  // namespace
}  // namespace groebner
