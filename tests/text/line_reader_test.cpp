// The line reader: whole lines of any length, line ends with and without a
// carriage return, line numbers, and the read-ahead past blank lines.

#include "text/line_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text_test_support.h"

namespace groebner {
namespace {

using testing::streamOver;

// Reads a text to its end through LineReader and returns its lines, checking on the way that the
// numbers run from 1 without a gap. The tests on line ends and the byte order mark compare this
// list. The others drive a reader by hand, because they depend on the order of calls: next moves
// to a line, skipBlankLines holds the next one back for it, and text, number and cut describe the
// current line.
std::vector<std::string> allLines(const std::string& text) {
    LineReader reader(streamOver(text));
    std::vector<std::string> lines;
    while (reader.next()) {
        lines.push_back(reader.text());
        EXPECT_EQ(reader.number(), lines.size());
    }
    return lines;
}

// Only the carriage return right before the line feed goes: "x\r\r\n" keeps one, and the one
// inside "y\rz" is text.
TEST(LineReader, SplitsAtLineFeedsAndDropsOneCarriageReturnBeforeThem) {
    EXPECT_EQ(allLines("lex\r\n2\nx\r\r\n\r\ny\rz\n"),
              (std::vector<std::string>{"lex", "2", "x\r", "", "y\rz"}));
}

// A line feed ends a line and does not begin another, so "a\n\n" is two lines, not three.
TEST(LineReader, TheLastLineNeedsNoLineFeed) {
    EXPECT_EQ(allLines("x -y\nx +y"), (std::vector<std::string>{"x -y", "x +y"}));
    EXPECT_EQ(allLines("a\n\n"), (std::vector<std::string>{"a", ""}));
    EXPECT_TRUE(allLines("").empty());
}

TEST(LineReader, AFinalCarriageReturnIsTheLineEnd) {
    EXPECT_EQ(allLines("x\r\nx -y\r"), (std::vector<std::string>{"x", "x -y"}));
    EXPECT_EQ(allLines("x\r\r"), (std::vector<std::string>{"x\r"}));
    EXPECT_EQ(allLines("x\n\r"), (std::vector<std::string>{"x", ""}));
}

TEST(LineReader, SkipsAByteOrderMarkAtTheStartOnly) {
    EXPECT_EQ(allLines("\xEF\xBB\xBFlex\n\xEF\xBB\xBFx\n"),
              (std::vector<std::string>{"lex", "\xEF\xBB\xBFx"}));
    // A mark followed by a line feed is an empty first line, but a mark alone is an empty file.
    EXPECT_EQ(allLines("\xEF\xBB\xBF\n1\n"), (std::vector<std::string>{"", "1"}));
    EXPECT_TRUE(allLines("\xEF\xBB\xBF").empty());
    // Bytes that only begin like the mark are text.
    EXPECT_EQ(allLines("\xEF\xBBx\n"), (std::vector<std::string>{"\xEF\xBBx"}));
    EXPECT_EQ(allLines("\xEF\n"), (std::vector<std::string>{"\xEF"}));
}

TEST(LineReader, KeepsOnlyTheStartOfALineWhenAsked) {
    LineReader reader(streamOver(std::string(5000, 'a') + "\nshort\n"));
    ASSERT_TRUE(reader.next(10));
    EXPECT_EQ(reader.text(), std::string(10, 'a'));
    EXPECT_TRUE(reader.cut());
    ASSERT_TRUE(reader.next(10));
    EXPECT_EQ(reader.text(), "short");
    EXPECT_FALSE(reader.cut());
    EXPECT_EQ(reader.number(), 2u);
}

TEST(LineReader, CountsTheLinesThatAreNotBlankToTheEnd) {
    LineReader reader(streamOver("1\n\n \t\r\n" + std::string(100000, ' ') + "x\n\r\nz\r\n#"));
    ASSERT_TRUE(reader.next());
    ASSERT_TRUE(reader.skipBlankLines(8));
    ASSERT_TRUE(reader.next());
    EXPECT_EQ(reader.text(), std::string(8, ' '));
    EXPECT_TRUE(reader.cut());
    EXPECT_EQ(reader.number(), 4u);
    EXPECT_EQ(reader.countNonBlankLinesToEnd(), 2u);
    EXPECT_EQ(reader.linesRead(), 7u);
    EXPECT_FALSE(reader.next());
}

TEST(LineReader, ReadsLongLinesWhole) {
    const std::string longLine(100000, 'x');
    EXPECT_EQ(allLines(longLine + "\n" + longLine), (std::vector<std::string>{longLine, longLine}));
}

TEST(LineReader, SkipsBlankLinesAndKeepsTheNextLineWithItsNumber) {
    LineReader reader(streamOver("3\n\n  \t\n  x\ny\n"));
    ASSERT_TRUE(reader.next());
    ASSERT_TRUE(reader.skipBlankLines());
    ASSERT_TRUE(reader.skipBlankLines());  // nothing more to skip: the held line stays
    ASSERT_TRUE(reader.next());
    EXPECT_EQ(reader.text(), "  x");
    EXPECT_EQ(reader.number(), 4u);
    ASSERT_TRUE(reader.next());
    EXPECT_EQ(reader.text(), "y");
    EXPECT_EQ(reader.number(), 5u);
    EXPECT_FALSE(reader.skipBlankLines());
    EXPECT_FALSE(reader.next());
}

TEST(LineReader, FailsAtTheCurrentLine) {
    LineReader reader(streamOver("lex\nLex\n"));
    reader.next();
    reader.next();
    try {
        reader.fail(1, "unknown order");
        // fail must throw; the next statement runs only if it returns.
        FAIL() << "fail() returned";
    } catch (const InputError& error) {
        EXPECT_EQ(error.line(), 2u);
        EXPECT_EQ(error.column(), 1u);
        EXPECT_EQ(error.excerpt().shown, "Lex");
        EXPECT_STREQ(error.what(), "unknown order");
    }
}

TEST(LineReader, FindsTheEndAfterClose) {
    LineReader reader(streamOver("x\n"));
    // Closing drops the line still unread.
    reader.close();
    EXPECT_FALSE(reader.next());
}

}  // namespace
}  // namespace groebner
