#pragma once
// Excerpt: where a diagnostic points in the input, and the part of the line it
// shows under the message: at most about 80 characters around the column,
// escaped where the terminal could be tricked, with "..." where it is cut, and
// a caret line under the column.

#include <cstddef>
#include <string>
#include <string_view>

namespace groebner {

struct Excerpt {
    std::size_t line = 0;    // from 1; 0 when no line applies
    std::size_t column = 0;  // in characters, from 1
    std::string shown;       // the window of the line as it is echoed
    std::string caret;       // blanks, the line's tabs, and '^' under the column
};

// The excerpt of the given line of text at byte column byteColumn (from 1; one
// past the end points past the last character). lineContinues says that text
// is only the beginning of a longer line.
Excerpt excerptOf(std::size_t line, std::string_view text, std::size_t byteColumn,
                  bool lineContinues = false);

// A name or other piece of the input quoted in a message, bounded as the
// excerpt is: its first 80 or so characters, escaped, with "..." when cut.
std::string quotedPiece(std::string_view text);

}  // namespace groebner
