#pragma once
// LineReader: reads the input file line by line, whole lines of any length,
// and numbers them from 1, so that the parsers can place their errors.

#include <cstddef>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "text/input_error.h"
#include "text/warning.h"

namespace groebner {

class LineReader {
public:
    static constexpr std::size_t wholeLine = std::numeric_limits<std::size_t>::max();

    // Takes ownership of the stream, which must be open for reading.
    explicit LineReader(std::FILE* stream);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // Reads the next line into text(): everything up to the next line feed,
    // less a carriage return right before it or at the very end of the file.
    // The last line of the file needs no line feed, and a UTF-8 byte-order
    // mark at the start of the file is no part of the first line. At most
    // `keep` bytes of the line are kept; cut() tells whether it held more.
    // False at the end of the input. A read error throws.
    bool next(std::size_t keep = wholeLine);

    // Reads ahead past lines that hold nothing but blanks and tabs, and keeps
    // the first other line, or at most `keep` bytes of it, for next(). False
    // when the input ends first.
    bool skipBlankLines(std::size_t keep = wholeLine);

    // Reads the rest of the input without keeping it and counts the lines that
    // are not blank.
    std::size_t countNonBlankLinesToEnd();

    const std::string& text() const { return text_; }
    bool cut() const { return cut_; }
    // The number of the line in text(); 0 before the first read.
    std::size_t number() const { return number_; }
    // The number of lines read from the file so far, those held back included.
    std::size_t linesRead() const { return linesConsumed_; }

    // Throws an InputError at the given byte column of the current line.
    [[noreturn]] void fail(std::size_t column, const std::string& message) const;

    // A warning at the given byte column of the current line.
    InputWarning warningAt(std::size_t column, const std::string& message) const;

    // Closes the stream; later reads find the end of the input.
    void close();

private:
    struct Line {
        std::string text;
        bool cut = false;
        bool blank = true;  // nothing but blanks and tabs, also in the part not kept
    };
    std::optional<Line> readLine(std::size_t keep);
    void skipByteOrderMark(std::string& line);

    std::FILE* stream_;
    std::size_t linesConsumed_ = 0;
    std::string text_;
    bool cut_ = false;
    std::size_t number_ = 0;
    std::optional<Line> heldBack_;
};

// Whether a line holds nothing but blanks and tabs.
bool isBlankLine(std::string_view text);

}  // namespace groebner
