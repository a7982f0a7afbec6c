#include "text/input_error.h"

#include <cstdio>

namespace groebner {

namespace {

// The caret line keeps the tabs of the line before the column, so that the
// caret lands under the right character however a terminal expands tabs.
std::string caretLine(std::string_view text, std::size_t column) {
    std::string caret;
    for (std::size_t i = 0; i + 1 < column; ++i)
        caret += (i < text.size() && text[i] == '\t') ? '\t' : ' ';
    caret += '^';
    return caret;
}

}  // namespace

std::string formatDiagnostic(std::string_view fileName, const InputError& error) {
    std::string text(fileName);
    if (error.hasPosition())
        text += ':' + std::to_string(error.line()) + ':' + std::to_string(error.column());
    text += ": error: ";
    text += error.what();
    text += '\n';
    if (error.hasPosition()) {
        text += error.lineText() + '\n';
        text += caretLine(error.lineText(), error.column()) + '\n';
    }
    return text;
}

std::string describeCharacterAt(std::string_view text, std::size_t position) {
    if (position >= text.size())
        return "the end of the line";
    const unsigned char c = static_cast<unsigned char>(text[position]);
    if (c == ' ')
        return "a blank";
    if (c == '\t')
        return "a tab";
    if (c < 0x20 || c >= 0x7f) {
        char code[8];
        std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned>(c));
        return std::string("the byte ") + code;
    }
    return std::string("'") + static_cast<char>(c) + "'";
}

}  // namespace groebner
