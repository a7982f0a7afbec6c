#pragma once
// The errors of reading the input file. A TextError is a syntax error within
// one line of text, at a column; an InputError places an error in the file, at
// a line and column when one applies. Columns and lines count from 1.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace groebner {

class TextError : public std::runtime_error {
public:
    TextError(std::size_t column, const std::string& message)
        : std::runtime_error(message), column_(column) {}

    std::size_t column() const { return column_; }

private:
    std::size_t column_;
};

class InputError : public std::runtime_error {
public:
    // An error that concerns the file as a whole, at no particular line.
    explicit InputError(const std::string& message) : std::runtime_error(message) {}

    InputError(std::size_t line, std::size_t column, std::string lineText,
               const std::string& message)
        : std::runtime_error(message), line_(line), column_(column),
          lineText_(std::move(lineText)) {}

    bool hasPosition() const { return line_ != 0; }
    std::size_t line() const { return line_; }
    std::size_t column() const { return column_; }
    const std::string& lineText() const { return lineText_; }

private:
    std::size_t line_ = 0;
    std::size_t column_ = 0;
    std::string lineText_;
};

// The diagnostic as compilers print it: "FILE:LINE:COLUMN: error: MESSAGE",
// then the line and a caret under the column; "FILE: error: MESSAGE" alone
// when no line applies. Every line ends in a line feed.
std::string formatDiagnostic(std::string_view fileName, const InputError& error);

// How a diagnostic names a character that was found where it does not belong:
// "'x'", "a blank", "a tab", or "the end of the line" for a position past it.
std::string describeCharacterAt(std::string_view text, std::size_t position);

}  // namespace groebner
