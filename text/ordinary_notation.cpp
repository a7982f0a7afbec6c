/*
 * Cuts a polynomial line into tokens for the Reader, staying one token ahead of it. Constructing
 * Tokens scans the first token; each take() hands out the current one and scans its successor, so
 * a TextError about a bad character surfaces while the token before it is being taken. Token text
 * is a view into the line, which must therefore outlive the tokens. Positions count bytes from 0,
 * while error columns count from 1, hence the "+ 1" at the throws.
 */
#include "text/ordinary_notation.h"

#include <array>

#include "text/excerpt.h"
#include "text/variable_name.h"

namespace groebner::ordinary {

namespace {

std::string quoted(char c) { return std::string("'") + c + "'"; }

// The non-ASCII characters that ordinary notation gives a meaning.
struct Special {
    std::string_view bytes;
    TokenKind kind;
    char digit;  // the value of a superscript digit
};
// The kind `end` on the no-break space only marks it as a blank for isBlank; scan() skips blanks
// first, so the entry never becomes a token.
constexpr std::array<Special, 15> specials{{
    {"\u2212", TokenKind::minus, 0},  // − minus sign
    {"\u00b7", TokenKind::times, 0},  // · middle dot
    {"\u22c5", TokenKind::times, 0},  // ⋅ dot operator
    {"\u00d7", TokenKind::times, 0},  // × multiplication sign
    {"\u00a0", TokenKind::end, 0},    // no-break space: a blank
    {"\u2070", TokenKind::superscript, '0'},
    {"\u00b9", TokenKind::superscript, '1'},
    {"\u00b2", TokenKind::superscript, '2'},
    {"\u00b3", TokenKind::superscript, '3'},
    {"\u2074", TokenKind::superscript, '4'},
    {"\u2075", TokenKind::superscript, '5'},
    {"\u2076", TokenKind::superscript, '6'},
    {"\u2077", TokenKind::superscript, '7'},
    {"\u2078", TokenKind::superscript, '8'},
    {"\u2079", TokenKind::superscript, '9'},
}};

const Special* specialAt(std::string_view line, std::size_t p) {
    // Every entry begins with a byte of 0x80 or above, so plain ASCII skips the search. The
    // position must lie inside the line.
    if (static_cast<unsigned char>(line[p]) < 0x80)
        return nullptr;
    for (const Special& special : specials)
        if (line.substr(p).starts_with(special.bytes))
            return &special;
    return nullptr;
}

bool isBlank(std::string_view line, std::size_t p) {
    if (line[p] == ' ' || line[p] == '\t')
        return true;
    const Special* special = specialAt(line, p);
    return special != nullptr && special->kind == TokenKind::end;
}

}  // namespace

Tokens::Tokens(std::string_view line) : line_(line) { scan(); }

Token Tokens::take() {
    // Must precede scan(), which looks at previous_ to recognize a brace after a power sign.
    previous_ = current_;
    scan();
    return previous_;
}

void Tokens::scan() {
    while (p_ < line_.size() && isBlank(line_, p_))
        p_ += line_[p_] == ' ' || line_[p_] == '\t' ? 1 : 2;
    Token& token = current_;
    token = Token{};
    token.start = p_;
    // p_ stays put here, so further calls of take() keep returning `end`.
    if (p_ == line_.size()) {
        token.kind = TokenKind::end;
        token.end = p_;
        return;
    }
    const auto finish = [&](TokenKind kind, std::size_t length) {
        token.kind = kind;
        p_ += length;
        token.end = p_;
        token.text = line_.substr(token.start, length);
    };
    const char c = line_[p_];
    if (const Special* special = specialAt(line_, p_)) {
        if (special->kind != TokenKind::superscript)
            return finish(special->kind, special->bytes.size());
        // A run of superscripts becomes one token: "¹²" gives digits "12" and a length of 4 bytes.
        std::size_t q = p_;
        for (const Special* digit = special; digit != nullptr && q < line_.size() &&
                                             digit->kind == TokenKind::superscript;) {
            token.digits += digit->digit;
            q += digit->bytes.size();
            digit = q < line_.size() ? specialAt(line_, q) : nullptr;
        }
        return finish(TokenKind::superscript, q - p_);
    }
    switch (c) {
    case '+': return finish(TokenKind::plus, 1);
    case '-': return finish(TokenKind::minus, 1);
    case '^': return finish(TokenKind::power, 1);
    case '*':
        if (p_ + 1 < line_.size() && line_[p_ + 1] == '*')
            return finish(TokenKind::power, 2);
        return finish(TokenKind::times, 1);
    case '/': return finish(TokenKind::slash, 1);
    case '(': return finish(TokenKind::open, 1);
    case ')': return finish(TokenKind::close, 1);
    case '=': return finish(TokenKind::equals, 1);
    case ',':
    case ';': return finish(TokenKind::separator, 1);
    default: break;
    }
    if (isDigit(c)) {
        std::size_t q = p_;
        while (q < line_.size() && isDigit(line_[q]))
            ++q;
        // The point counts as a decimal point only with a digit after it: "3.5" fails at column 2,
        // the point itself.
        if (q + 1 < line_.size() && line_[q] == '.' && isDigit(line_[q + 1]))
            throw TextError(q + 1, decimalPointMessage(line_, p_));
        finish(TokenKind::number, q - p_);
        token.digits = std::string(token.text);
        return;
    }
    // For "x^{12}" the error is at column 3 and suggests ^12. Braces holding anything but digits
    // fall through to the checks below.
    if (c == '{' && previous_.kind == TokenKind::power) {
        // x^{2}, as TeX writes a power.
        std::size_t q = p_ + 1;
        while (q < line_.size() && isDigit(line_[q]))
            ++q;
        if (q > p_ + 1 && q < line_.size() && line_[q] == '}')
            throw TextError(p_ + 1, "an exponent is written without braces: write ^" +
                                        std::string(line_.substr(p_ + 1, q - p_ - 1)));
    }
    if (isOperatorCharacter(c))
        throw TextError(p_ + 1, quoted(c) + " is not allowed in a polynomial");
    if (isControlByte(c))
        throw TextError(p_ + 1, describeCharacterAt(line_, p_) + " is not allowed in a polynomial");
    if (beginsLikeADecimal(line_.substr(p_)))
        throw TextError(p_ + 1, decimalNameMessage);
    std::size_t q = p_;
    // A name stops before a special character, even where its bytes could belong to a name: "x²"
    // gives the name x, then a superscript.
    while (q < line_.size() && isNameCharacter(line_[q]) && specialAt(line_, q) == nullptr)
        ++q;
    finish(TokenKind::name, q - p_);
}

bool standsAsOneName(std::string_view name) {
    try {
        // Both the constructor and take() scan, so either may throw; both stay inside the try.
        Tokens tokens(name);
        const Token first = tokens.take();
        // Comparing the text rejects blanks around the name, which scanning drops.
        return first.kind == TokenKind::name && first.text == name &&
               tokens.peek().kind == TokenKind::end;
    } catch (const TextError&) {
        return false;
    }
}

std::string describe(const Token& token, std::string_view line) {
    switch (token.kind) {
    case TokenKind::end: return "the end of the line";
    case TokenKind::name: {
        std::string shown = "`";  // appended: GCC 12 misreads "`" + a temporary
        shown += quotedPiece(token.text);
        return shown + '`';
    }
    case TokenKind::number: return shownText(token.text);
    // Shows just the first character, so "**" appears as a single '*'.
    default: return describeCharacterAt(line, token.start);
    }
}

std::string shownSlice(std::string_view line, std::size_t start, std::size_t end) {
    constexpr std::size_t longest = 24;
    // The limit is in bytes, and `end` must not be below `start`, or the unsigned difference
    // wraps.
    if (end - start > longest)
        return "...";
    return shownText(line.substr(start, end - start));
}

}  // namespace groebner::ordinary
