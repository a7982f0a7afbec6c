/*
 * Builds the text of diagnostics about the input. Errors and warnings go through one shared
 * layout, so they differ only in the word after the position. Naming an offending character is
 * separate and needs just the text and a byte position.
 */
#include "text/input_error.h"

#include "text/utf8.h"

namespace groebner {

namespace {

std::string located(std::string_view fileName, std::string_view kind, const Excerpt& at,
                    std::string_view message) {
    std::string text(fileName);
    if (at.line != 0)
        text += ':' + std::to_string(at.line) + ':' + std::to_string(at.column);
    text += ": ";
    text += kind;
    text += ": ";
    text += message;
    text += '\n';
    if (at.line != 0) {
        text += at.shown + '\n';
        text += at.caret + '\n';
    }
    return text;
}

}  // namespace

std::string formatDiagnostic(std::string_view fileName, const InputError& error) {
    return located(fileName, "error", error.excerpt(), error.what());
}

std::string formatWarning(std::string_view fileName, const InputWarning& warning) {
    return located(fileName, "warning", warning.at, warning.message);
}

std::string describeCharacterAt(std::string_view text, std::size_t position) {
    // Tested first, since the lookups below need a byte at this position.
    if (position >= text.size())
        return "the end of the line";
    const char c = text[position];
    if (c == ' ')
        return "a blank";
    if (c == '\t')
        return "a tab";
    const std::string shown = shownCharacter(text, position);
    if (!isValidCharacter(text, position))
        return "the byte " + shown;
    // Invalid bytes have already returned, so a shown form that differs from the character's own
    // bytes means it was escaped as a control character.
    if (shown != text.substr(position, characterLength(text, position)))
        return "the control character " + shown;
    return "'" + shown + "'";
}

}  // namespace groebner
