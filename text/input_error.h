#pragma once
// The errors of reading the input file. A TextError is a syntax error within
// one line of text, at a byte column; an InputError places an error in the
// file, at a line and column when one applies. Columns and lines count from 1.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "text/excerpt.h"
#include "text/warning.h"

namespace groebner {

class TextError : public std::runtime_error {
public:
    TextError(std::size_t column, const std::string& message)
        : std::runtime_error(message), column_(column) {}

    // The column in bytes of the line text.
    std::size_t column() const { return column_; }

private:
    std::size_t column_;
};

class InputError : public std::runtime_error {
public:
    // An error that concerns the file as a whole, at no particular line.
    explicit InputError(const std::string& message) : std::runtime_error(message) {}

    // An error at byte column byteColumn of the given line, which keeps only
    // the excerpt it shows, not the line.
    InputError(std::size_t line, std::size_t byteColumn, std::string_view lineText,
               const std::string& message, bool lineContinues = false)
        : std::runtime_error(message),
          excerpt_(excerptOf(line, lineText, byteColumn, lineContinues)) {}

    bool hasPosition() const { return excerpt_.line != 0; }
    std::size_t line() const { return excerpt_.line; }
    // The column in characters.
    std::size_t column() const { return excerpt_.column; }
    const Excerpt& excerpt() const { return excerpt_; }

private:
    Excerpt excerpt_;
};

// The diagnostic as compilers print it: "FILE:LINE:COLUMN: error: MESSAGE",
// then the excerpt of the line and a caret under the column; "FILE: error:
// MESSAGE" alone when no line applies. Every line ends in a line feed.
std::string formatDiagnostic(std::string_view fileName, const InputError& error);

// The same for a warning: "FILE:LINE:COLUMN: warning: MESSAGE" and the excerpt.
std::string formatWarning(std::string_view fileName, const InputWarning& warning);

// How a diagnostic names a character that was found where it does not belong:
// "'x'", "'α'", "a blank", "a tab", "the control character \x1b", "the byte
// \xff" for a byte that is no valid UTF-8, or "the end of the line" for a
// position past it.
std::string describeCharacterAt(std::string_view text, std::size_t position);

}  // namespace groebner
