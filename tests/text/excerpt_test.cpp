// The excerpt of a line that a diagnostic echoes: the column counted in
// characters, bytes that could trick a terminal escaped, and a window of
// about 80 characters with "..." where the line is cut.

#include "text/excerpt.h"

#include <gtest/gtest.h>

#include <string>

namespace groebner {
namespace {

// Checks excerptOf against a table: a row gives a line and a byte column counted from 1, then the
// column in characters, the shown text and the caret line that must come back. One parameterized
// body compares the rows, so a new case is only a new row. The caret line has to fit the shown
// text and not the raw line, since an escaped byte takes four places on the screen. A separate
// test covers a line whose rest was dropped before the excerpt was made.
struct ExcerptCase {
    const char* what;
    std::string line;
    std::size_t byteColumn;
    std::size_t column;  // expected, in characters
    std::string shown;
    std::string caret;
};

// GoogleTest finds this overload by argument lookup and names a failing row by its description
// instead of dumping the bytes of the struct.
void PrintTo(const ExcerptCase& c, std::ostream* out) { *out << c.what; }

class ExcerptOfLine : public ::testing::TestWithParam<ExcerptCase> {};

TEST_P(ExcerptOfLine, CountsCharactersAndShowsThemSafely) {
    const ExcerptCase& c = GetParam();
    const Excerpt excerpt = excerptOf(7, c.line, c.byteColumn);
    EXPECT_EQ(excerpt.line, 7u);
    EXPECT_EQ(excerpt.column, c.column);
    EXPECT_EQ(excerpt.shown, c.shown);
    EXPECT_EQ(excerpt.caret, c.caret);
}

// 79 digits and a final x make exactly one full window: shown whole alone, cut after the x once
// "yz" follows.
const std::string digits80 =
    "0123456789012345678901234567890123456789012345678901234567890123456789012345678x";

// Escapes move the caret: x, \x1b and [31m take 1 + 4 + 4 = 9 places, so column 7 has 9 blanks
// before its caret. Far into a line, 40 characters before the column and 39 after it fill the
// window, and the leading "..." puts the caret at 3 + 40 = 43. Literals are split before a b
// because the hex escape would take that letter as a digit.
INSTANTIATE_TEST_SUITE_P(
    Lines, ExcerptOfLine,
    ::testing::Values(
        ExcerptCase{"plain", "3 x", 3, 3, "3 x", "  ^"},
        ExcerptCase{"past the end", "x +", 4, 4, "x +", "   ^"},
        ExcerptCase{"empty line", "", 1, 1, "", "^"},
        ExcerptCase{"tabs kept in the caret line", "\tx-", 4, 4, "\tx-", "\t  ^"},
        // alpha is two bytes and one character: the caret stays right after it.
        ExcerptCase{"after a two-byte character", "\xCE\xB1 -y", 3, 2, "\xCE\xB1 -y", " ^"},
        ExcerptCase{"after a four-byte character", "\xF0\x9D\x91\xA5#", 5, 2,
                    "\xF0\x9D\x91\xA5#", " ^"},
        ExcerptCase{"control bytes escaped", "x\x1b[31m#", 7, 7, "x\\x1b[31m#", "         ^"},
        ExcerptCase{"carriage return and DEL escaped", "a\rb\x7f", 4, 4, "a\\x0db\\x7f",
                    "      ^"},
        ExcerptCase{"C1 control escaped", "a\xC2\x9B" "b", 4, 3, "a\\xc2\\x9bb",
                    "         ^"},
        ExcerptCase{"invalid UTF-8 escaped byte by byte", "\xFF\xCE x", 4, 4,
                    "\\xff\\xce x", "         ^"},
        ExcerptCase{"overlong and surrogate forms are invalid", "\xC0\xAF\xED\xA0\x80", 6, 6,
                    "\\xc0\\xaf\\xed\\xa0\\x80", std::string(20, ' ') + "^"},
        ExcerptCase{"a byte inside a character counts with it", "\xCE\xB1" "b", 2, 1,
                    "\xCE\xB1" "b", "^"},
        ExcerptCase{"80 characters are shown whole", digits80, 81, 81, digits80,
                    std::string(80, ' ') + "^"},
        ExcerptCase{"a longer line is cut after the window", digits80 + "yz", 2, 2,
                    digits80 + "...", " ^"},
        ExcerptCase{"and before it for a column far in", std::string(1000, 'a') + "#" +
                    std::string(1000, 'b'), 1001, 1001,
                    "..." + std::string(40, 'a') + "#" + std::string(39, 'b') + "...",
                    std::string(43, ' ') + "^"},
        ExcerptCase{"the window ends at the line end", std::string(1000, 'a') + "#", 1002, 1002,
                    "..." + std::string(79, 'a') + "#", std::string(83, ' ') + "^"}));

// The last argument says that the line went on, so "..." follows even a text of three characters,
// far below the window.
TEST(ExcerptOfLine, MarksALineThatContinuesBeyondWhatWasKept) {
    const Excerpt excerpt = excerptOf(1, "Lex", 1, true);
    EXPECT_EQ(excerpt.shown, "Lex...");
    EXPECT_EQ(excerpt.caret, "^");
}

}  // namespace
}  // namespace groebner
