#pragma once
// The characters of a line as diagnostics count and show them: a valid UTF-8
// sequence is one character, and so is each byte that is not part of one.
// Bytes that could move the cursor or recolour a terminal are shown escaped.

#include <cstddef>
#include <string>
#include <string_view>

namespace groebner {

// The length of the character that starts at byte p (p < text.size()): the
// length of a valid UTF-8 sequence there, else 1 for the lone byte.
std::size_t characterLength(std::string_view text, std::size_t p);

// Whether the byte at p starts a valid UTF-8 sequence (ASCII included).
bool isValidCharacter(std::string_view text, std::size_t p);

// A control byte: below 0x20, or 0x7f.
inline bool isControlByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
}

// The character at p as a terminal may show it safely: itself, or "\xNN" for
// each of its bytes when it is a control character (the C0 and C1 ranges and
// DEL) or no valid UTF-8. A tab stays a tab when keepTabs is set.
std::string shownCharacter(std::string_view text, std::size_t p, bool keepTabs = false);

// The whole text shown character by character as above, tabs escaped too.
std::string shownText(std::string_view text);

}  // namespace groebner
