/*
 * Splits text into valid UTF-8 sequences and lone bytes, and renders each as itself or as hex
 * escapes. Everything rests on sequenceLength: its 0 for an invalid start becomes a step of 1 in
 * characterLength, so that shownText moves forward through malformed input.
 */
#include "text/utf8.h"

#include <cstdio>

namespace groebner {

namespace {

// Without the cast, bytes from 0x80 up would be negative where char is signed, and the range tests
// would fail.
unsigned byteAt(std::string_view text, std::size_t p) {
    return static_cast<unsigned char>(text[p]);
}

bool isContinuation(std::string_view text, std::size_t p) {
    return p < text.size() && (byteAt(text, p) & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at p, 0 when there is none: no
// overlong forms, no surrogates, nothing above U+10FFFF.
std::size_t sequenceLength(std::string_view text, std::size_t p) {
    const unsigned lead = byteAt(text, p);
    if (lead < 0x80)
        return 1;
    std::size_t length;
    // Four leads narrow this: E0 80 would begin an overlong form, ED A0 a surrogate, F0 80 an
    // overlong form, and F4 90 a value above U+10FFFF.
    unsigned low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else {
        // Continuation bytes, C0 and C1 (overlong by nature) and F5 upwards cannot lead.
        return 0;
    }
    if (p + 1 >= text.size() || byteAt(text, p + 1) < low || byteAt(text, p + 1) > high)
        return 0;
    for (std::size_t k = 2; k < length; ++k)
        if (!isContinuation(text, p + k))
            return 0;
    return length;
}

void appendEscaped(std::string& out, unsigned byte) {
    char code[8];
    std::snprintf(code, sizeof code, "\\x%02x", byte);
    out += code;
}

}  // namespace

std::size_t characterLength(std::string_view text, std::size_t p) {
    const std::size_t length = sequenceLength(text, p);
    return length == 0 ? 1 : length;
}

bool isValidCharacter(std::string_view text, std::size_t p) {
    return sequenceLength(text, p) != 0;
}

std::string shownCharacter(std::string_view text, std::size_t p, bool keepTabs) {
    const std::size_t length = characterLength(text, p);
    // U+0080 to U+009F are encoded as C2 80 to C2 9F.
    const bool isC1Control = length == 2 && byteAt(text, p) == 0xC2 && byteAt(text, p + 1) < 0xA0;
    const bool safe = isValidCharacter(text, p) && !isC1Control &&
                      (!isControlByte(text[p]) || (keepTabs && text[p] == '\t'));
    if (safe)
        return std::string(text.substr(p, length));
    std::string shown;
    // Escapes the whole sequence, so U+0085 is shown as \xc2\x85.
    for (std::size_t k = 0; k < length; ++k)
        appendEscaped(shown, byteAt(text, p + k));
    return shown;
}

std::string shownText(std::string_view text) {
    std::string shown;
    for (std::size_t p = 0; p < text.size(); p += characterLength(text, p))
        shown += shownCharacter(text, p);
    return shown;
}

}  // namespace groebner
