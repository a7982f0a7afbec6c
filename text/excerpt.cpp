#include "text/excerpt.h"

#include <algorithm>

#include "text/utf8.h"

namespace groebner {

namespace {

constexpr std::size_t windowWidth = 80;  // characters shown at most
constexpr std::size_t contextBefore = 40;  // characters shown before the column
constexpr std::string_view cutMark = "...";

// What stands in the caret line under one shown character: a tab under a tab,
// so that the caret lands right however the terminal expands tabs; one blank
// under a character shown as itself; a blank per byte of an escape.
std::string caretPadding(std::string_view shown, std::string_view character) {
    if (shown == "\t")
        return "\t";
    return std::string(shown == character ? 1 : shown.size(), ' ');
}

}  // namespace

Excerpt excerptOf(std::size_t line, std::string_view text, std::size_t byteColumn,
                  bool lineContinues) {
    const std::size_t target = std::min(byteColumn == 0 ? 0 : byteColumn - 1, text.size());
    // The column counts characters; a byte inside a character counts with it.
    std::size_t characters = 0;
    std::size_t column = 0;
    for (std::size_t p = 0; p < text.size(); p += characterLength(text, p)) {
        if (p <= target)
            column = characters;
        ++characters;
    }
    if (target == text.size())
        column = characters;

    // The window of characters [first, last) shown around the column.
    std::size_t first = 0;
    std::size_t last = characters;
    if (characters > windowWidth) {
        first = column > contextBefore ? column - contextBefore : 0;
        first = std::min(first, characters - windowWidth);
        last = first + windowWidth;
    }

    Excerpt excerpt{line, column + 1, {}, {}};
    if (first > 0) {
        excerpt.shown += cutMark;
        excerpt.caret.append(cutMark.size(), ' ');
    }
    std::size_t index = 0;
    for (std::size_t p = 0; p < text.size() && index < last; ++index) {
        const std::size_t length = characterLength(text, p);
        if (index >= first) {
            const std::string shown = shownCharacter(text, p, true);
            excerpt.shown += shown;
            if (index < column)
                excerpt.caret += caretPadding(shown, text.substr(p, length));
        }
        p += length;
    }
    if (last < characters || lineContinues)
        excerpt.shown += cutMark;
    excerpt.caret += '^';
    return excerpt;
}

std::string quotedPiece(std::string_view text) {
    return excerptOf(0, text, 1).shown;
}

}  // namespace groebner
