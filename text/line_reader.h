#pragma once
// LineReader: reads the input file line by line, whole lines of any length,
// and numbers them from 1, so that the parsers can place their errors.

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>

#include "text/input_error.h"

namespace groebner {

class LineReader {
public:
    // Takes ownership of the stream, which must be open for reading.
    explicit LineReader(std::FILE* stream);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // Reads the next line into text(): everything up to the next line feed,
    // less a carriage return right before it. The last line of the file needs
    // no line feed. False at the end of the input. A read error throws.
    bool next();

    // Reads ahead past lines that hold nothing but blanks and tabs, and keeps
    // the first other line for next(). False when the input ends first.
    bool skipBlankLines();

    const std::string& text() const { return text_; }
    // The number of the line in text(); 0 before the first read.
    std::size_t number() const { return number_; }

    // Throws an InputError at the given column of the current line.
    [[noreturn]] void fail(std::size_t column, const std::string& message) const;

    // Closes the stream; later reads find the end of the input.
    void close();

private:
    std::optional<std::string> readLine();

    std::FILE* stream_;
    std::size_t linesConsumed_ = 0;
    std::string text_;
    std::size_t number_ = 0;
    std::optional<std::string> heldBack_;
};

// Whether a line holds nothing but blanks and tabs.
bool isBlankLine(const std::string& text);

}  // namespace groebner
