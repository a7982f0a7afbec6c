#pragma once
// The reader of polynomial lines in ordinary notation, the form that papers
// and other programs print: blanks anywhere between tokens, "**" for "^",
// parentheses, products and integer powers of sums (expanded here), division
// by a constant, "*" left out after a number, a closing parenthesis or an
// exponent, and the Unicode minus sign and multiplication signs. The names
// rule is that of the canonical form, so every canonical line reads the same.
//
//   line    = "" | sum
//   sum     = ["+" | "-"] product { ("+" | "-") product }
//   product = power { ["*"] power | "/" power }, the "/" power a constant
//   power   = atom [("^" | "**") (digits | "(" digits ")")]
//   atom    = digits | name | "(" sum ")"
//
// Reading takes time and memory bounded by the size of the input: a sum
// combines like terms as they come, the constants of a product are multiplied
// together once, at its end, and expansion has limits: a product of at most
// maxTerms terms, coefficients of at most maxCoefficientBits bits, and in the
// whole input at most maxWork + workPerByte products of terms for each byte
// of the lines read in ordinary notation.

#include <gmp.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "algebra/monom.h"
#include "algebra/polynom.h"
#include "text/excerpt.h"
#include "text/input_error.h"
#include "text/utf8.h"
#include "text/var_dump.h"

namespace groebner::ordinary {

constexpr std::size_t maxTerms = 1'000'000;
constexpr std::size_t maxCoefficientBits = std::size_t{1} << 24;
constexpr std::uint64_t maxWork = 1'000'000;
constexpr std::uint64_t workPerByte = 16;
constexpr int maxNesting = 200;

enum class TokenKind {
    end, number, name, plus, minus, times, slash, power, open, close, equals, separator,
    superscript
};

struct Token {
    TokenKind kind = TokenKind::end;
    std::size_t start = 0;  // byte positions in the line
    std::size_t end = 0;
    std::string_view text;
    std::string digits;  // of a number, or a superscript's value in ASCII digits
};

// The tokens of a line, one ahead. Throws a TextError on a character that no
// token holds.
class Tokens {
public:
    explicit Tokens(std::string_view line);
    const Token& peek() const { return current_; }
    Token take();
    // The token before peek(): none at the start of the line.
    const Token& previous() const { return previous_; }
    std::string_view line() const { return line_; }

private:
    void scan();
    std::string_view line_;
    std::size_t p_ = 0;
    Token current_;
    Token previous_;
};

// Whether ordinary notation reads the name as one name: false for a name that
// holds a character it reads otherwise ('²', '−', '·', ...).
bool standsAsOneName(std::string_view name);

// How a message names a token: "`x`", "12", "'('", "the end of the line".
std::string describe(const Token& token, std::string_view line);

// The text of the line from start to end for a hint, or "..." when long.
std::string shownSlice(std::string_view line, std::size_t start, std::size_t end);

template <class Coef>
class Reader {
public:
    Reader(std::string_view line, VarDump& vars, const MonomLess& order)
        : tokens_(line), vars_(vars), order_(order) {
        vars_.expansionTally().bytes += line.size();
    }

    // The line times the positive constant that clears its fractions; that
    // constant goes to *lineDenominator when one is given.
    Polynom<Coef> read(Coef* lineDenominator = nullptr) {
        vars_.startLine();
        if (lineDenominator != nullptr)
            *lineDenominator = one();
        if (tokens_.peek().kind == TokenKind::end)
            return Poly(order_);
        Value value = sum();
        const Token& next = tokens_.peek();
        switch (next.kind) {
        case TokenKind::end:
            if (lineDenominator != nullptr)
                *lineDenominator = value.denominator;
            return std::move(value.numerator);
        case TokenKind::equals: equation(value);
        case TokenKind::separator:
            separator(next);
        case TokenKind::close: fail(next, "this ')' closes no '('");
        default: unexpected(next, "after a term");
        }
    }

private:
    using Poly = Polynom<Coef>;
    static constexpr std::uint64_t maxDegree = std::numeric_limits<std::int32_t>::max();

    // numerator / denominator, the denominator positive.
    struct Value {
        Poly numerator;
        Coef denominator = one();
    };
    // What the last factor of a product was, for the rule on a left-out "*".
    enum class Factor { number, name, other };

    static Coef one() {
        Coef c;
        c = 1L;
        return c;
    }
    Value zero() const { return Value{Poly(order_), one()}; }
    Value constant(Coef c) const {
        Value value = zero();
        value.numerator.addNom(Monom(), c);
        return value;
    }

    [[noreturn]] static void fail(const Token& at, const std::string& message) {
        throw TextError(at.start + 1, message);
    }
    std::string quoted(const Token& token) const {
        return describeCharacterAt(tokens_.line(), token.start);
    }
    // [[noreturn]]: a ',' or ';' between polynomials, or after the last.
    [[noreturn]] void separator(const Token at) {
        tokens_.take();
        if (tokens_.peek().kind == TokenKind::end)
            fail(at, quoted(at) + " ends the line: a polynomial line holds one polynomial and "
                                  "nothing after it; remove the " + quoted(at));
        fail(at, quoted(at) + " separates polynomials here: write one polynomial per line, "
                              "and their number in the polynomial count");
    }

    [[noreturn]] void unexpected(const Token& token, const std::string& where) const {
        if (token.kind == TokenKind::superscript)
            fail(token, quoted(token) + " is not read as an exponent: write ^" + token.digits);
        fail(token, "unexpected " + describe(token, tokens_.line()) + " " + where);
    }

    Value sum() {
        Sum terms(order_);
        bool negative = false;
        if (tokens_.peek().kind == TokenKind::plus || tokens_.peek().kind == TokenKind::minus)
            negative = tokens_.take().kind == TokenKind::minus;
        for (;;) {
            Value term = product();
            if (negative)
                negate(term.numerator);
            terms.add(std::move(term));
            if (tokens_.peek().kind != TokenKind::plus && tokens_.peek().kind != TokenKind::minus)
                return terms.total();
            negative = tokens_.take().kind == TokenKind::minus;
        }
    }

    // A sum that combines like terms as they come: the terms of one
    // denominator are added together, and the sums are brought to the lcm of
    // the denominators once, at the end, each scaled as it is added. A long
    // line takes the memory of its distinct monomials and denominators, not
    // of its terms, and time linear in its terms.
    class Sum {
    public:
        explicit Sum(const MonomLess& order) : whole_(order) {}

        void add(Value term) {
            if (term.denominator == 1L)
                accumulate(whole_, std::move(term.numerator));
            else
                accumulate(byDenominator_.try_emplace(std::move(term.denominator), whole_.order())
                               .first->second,
                           std::move(term.numerator));
        }

        Value total() {
            Value sum;
            sum.numerator = std::move(whole_);
            if (byDenominator_.empty())
                return sum;
            for (const auto& [denominator, terms] : byDenominator_) {
                sum.denominator = sum.denominator / gcd(sum.denominator, denominator);
                sum.denominator *= denominator;
            }
            sum.numerator *= sum.denominator;
            for (auto part = byDenominator_.begin(); part != byDenominator_.end();
                 part = byDenominator_.erase(part)) {
                part->second *= sum.denominator / part->first;
                accumulate(sum.numerator, std::move(part->second));
            }
            return sum;
        }

    private:
        struct Smaller {
            bool operator()(const Coef& a, const Coef& b) const {
                return mpz_cmp(a.get_mpz_t(), b.get_mpz_t()) < 0;
            }
        };
        Poly whole_;  // the terms of denominator 1
        std::map<Coef, Poly, Smaller> byDenominator_;
    };

    // into += from, term by term when from is much the smaller: a merge walks
    // all of into.
    static void accumulate(Poly& into, const Poly& from) {
        if (from.getTerms().size() * 16 < into.getTerms().size()) {
            for (const auto& [monom, c] : from.getTerms())
                into.addNom(monom, c);
        } else {
            into += from;
        }
    }
    static void accumulate(Poly& into, Poly&& from) {
        if (into.isNull())
            into = std::move(from);
        else
            accumulate(into, static_cast<const Poly&>(from));
    }

    // The constants of a product, multiplied together at its end: one at a
    // time, x/3/3/.../3 would take time quadratic in its length.
    struct Constants {
        std::vector<Coef> multipliers;
        std::vector<Coef> divisors;
    };
    // Adds a number to the list; small ones go into the last while it stays
    // small, so that the list of x/3/.../3 is short.
    static void gather(std::vector<Coef>& numbers, Coef number) {
        constexpr std::size_t small = 256;
        if (!numbers.empty() && numbers.back().bits() + number.bits() <= small)
            numbers.back() *= number;
        else
            numbers.push_back(std::move(number));
    }

    Value product() {
        const Token first = tokens_.peek();
        std::size_t start = first.start;
        Factor last = Factor::other;
        Constants constants;
        Value value = power(last);
        for (;;) {
            const Token next = tokens_.peek();
            if (next.kind == TokenKind::times) {
                tokens_.take();
                start = tokens_.peek().start;
                include(value, power(last), constants, next);
            } else if (next.kind == TokenKind::slash) {
                tokens_.take();
                Factor ignored;
                const Token at = tokens_.peek();
                Value divisor = power(ignored);
                divide(value, divisor, constants, at);
                last = Factor::number;
            } else if (next.kind == TokenKind::name || next.kind == TokenKind::open ||
                       next.kind == TokenKind::number) {
                if (last == Factor::name || next.kind == TokenKind::number) {
                    const std::string right = next.kind == TokenKind::open
                                                  ? std::string("(...)")
                                                  : std::string(next.text);
                    fail(next, "a product needs '*' here: write " +
                                   shownSlice(tokens_.line(), start, previousEnd_) + "*" +
                                   quotedPiece(right));
                }
                start = next.start;
                include(value, power(last), constants, next);
            } else {
                applyConstants(value, constants, first);
                return value;
            }
        }
    }

    static bool isConstant(const Poly& p) {
        return p.getTerms().size() == 1 && p.getTerms().begin()->first.getPower() == 0;
    }

    // value *= factor, a constant factor kept for the end of the product.
    void include(Value& value, Value factor, Constants& constants, const Token& at) {
        if (factor.denominator != 1L)
            gather(constants.divisors, std::move(factor.denominator));
        if (isConstant(factor.numerator))
            gather(constants.multipliers, factor.numerator.getTerms().begin()->second);
        else
            value.numerator = times(value.numerator, factor.numerator, at);
    }

    void applyConstants(Value& value, Constants& constants, const Token& at) {
        if (!constants.multipliers.empty()) {
            const Coef multiplier = productOf(constants.multipliers, at);
            if (bits(value.numerator) + multiplier.bits() > maxCoefficientBits)
                tooLarge(at);
            value.numerator *= multiplier;
        }
        if (!constants.divisors.empty()) {
            constants.divisors.push_back(std::move(value.denominator));
            value.denominator = productOf(constants.divisors, at);
        }
    }

    // The product of the numbers, in a balanced tree: time of the order of
    // one multiplication of the result's size, not of their count.
    Coef productOf(std::vector<Coef>& numbers, const Token& at) {
        for (std::size_t count = numbers.size(); count > 1; count = (count + 1) / 2) {
            for (std::size_t i = 0; i + 1 < count; i += 2)
                numbers[i / 2] = checkedProduct(numbers[i], numbers[i + 1], at);
            if (count % 2 == 1)
                numbers[count / 2] = std::move(numbers[count - 1]);
        }
        return std::move(numbers.front());
    }

    Value power(Factor& kind) {
        const std::size_t start = tokens_.peek().start;
        Value base = atom(kind);
        if (tokens_.peek().kind == TokenKind::superscript) {
            const Token& at = tokens_.peek();
            fail(at, quoted(at) + " is not read as an exponent: write " +
                         shownSlice(tokens_.line(), start, previousEnd_) + "^" + at.digits);
        }
        if (tokens_.peek().kind != TokenKind::power)
            return base;
        const Token caret = tokens_.take();
        // x^(2): an exponent in parentheses, as some programs print it.
        const bool parenthesized = tokens_.peek().kind == TokenKind::open;
        if (parenthesized)
            tokens_.take();
        const Token exponentToken = tokens_.take();
        previousEnd_ = exponentToken.end;
        if (parenthesized && exponentToken.kind == TokenKind::number) {
            if (tokens_.peek().kind != TokenKind::close)
                fail(tokens_.peek(), "expected ')' after the exponent, found " +
                                         describe(tokens_.peek(), tokens_.line()));
            previousEnd_ = tokens_.take().end;
        }
        if (exponentToken.kind != TokenKind::number) {
            if (exponentToken.kind == TokenKind::minus)
                fail(exponentToken, "an exponent is a non-negative integer");
            fail(exponentToken, "expected an exponent after '" + std::string(caret.text) + "', found " +
                                    describe(exponentToken, tokens_.line()));
        }
        std::uint64_t exponent = 0;
        for (const char digit : exponentToken.digits) {
            exponent = exponent * 10 + static_cast<std::uint64_t>(digit - '0');
            if (exponent > maxDegree)
                fail(exponentToken, "the exponent is larger than 2147483647");
        }
        if (tokens_.peek().kind == TokenKind::power)
            fail(tokens_.peek(), "a power of a power needs parentheses, as in (x^2)^3");
        if (tokens_.peek().kind == TokenKind::superscript)
            unexpected(tokens_.peek(), "after the exponent");
        kind = Factor::other;
        return raise(std::move(base), exponent, caret);
    }

    Value atom(Factor& kind) {
        const Token before = tokens_.previous();
        const Token token = tokens_.take();
        previousEnd_ = token.end;
        switch (token.kind) {
        case TokenKind::number:
            kind = Factor::number;
            return constant(detail::decimalValue<Coef>(token.digits));
        case TokenKind::name: {
            kind = Factor::name;
            Monom monom;
            monom[static_cast<std::uint32_t>(vars_.nameInLine(token.text, token.start + 1))] = 1;
            Value value = zero();
            value.numerator.addNom(std::move(monom), one());
            return value;
        }
        case TokenKind::open: {
            if (++nesting_ > maxNesting)
                fail(token, "parentheses are nested more than " + std::to_string(maxNesting) +
                                " deep");
            Value inner = sum();
            const Token& close = tokens_.peek();
            if (close.kind != TokenKind::close)
                fail(close, "expected ')' to close the '(' at column " +
                                std::to_string(token.start + 1) + ", found " +
                                describe(close, tokens_.line()));
            previousEnd_ = tokens_.take().end;
            --nesting_;
            kind = Factor::other;
            return inner;
        }
        default: {
            const std::string after =
                before.text.empty() ? std::string() : " after '" + std::string(before.text) + "'";
            fail(token, "expected a term" + after + ", found " + describe(token, tokens_.line()) +
                            (token.kind == TokenKind::superscript
                                 ? std::string(": write ^") + token.digits + " after the base"
                                 : std::string()));
        }
        }
    }

    // [[noreturn]]: an equation is refused, with the polynomial it stands for.
    [[noreturn]] void equation(Value& left) {
        const Token equals = tokens_.take();
        std::string hint;
        try {
            Sum sides(order_);
            sides.add(std::move(left));
            Value right = sum();
            if (tokens_.peek().kind == TokenKind::end) {
                negate(right.numerator);
                sides.add(std::move(right));
                hint = ": write the equation as " + vars_.Polynomtostr(sides.total().numerator);
            }
        } catch (const TextError&) {
            // The right side does not read: no rewrite to offer.
        }
        fail(equals, "a polynomial line holds no equation" + hint);
    }

    static void negate(Poly& p) {
        Coef minusOne;
        minusOne = -1L;
        p *= minusOne;
    }

    static std::size_t bits(const Poly& p) {
        std::size_t most = 0;
        for (const auto& term : p.getTerms())
            most = std::max(most, term.second.bits());
        return most;
    }
    static std::uint64_t degree(const Poly& p) {
        std::uint64_t most = 0;
        for (const auto& term : p.getTerms())
            most = std::max<std::uint64_t>(most, static_cast<std::uint64_t>(term.first.getPower()));
        return most;
    }
    static std::size_t bitLength(std::size_t n) {
        std::size_t length = 0;
        for (; n != 0; n >>= 1)
            ++length;
        return length;
    }

    [[noreturn]] static void tooLarge(const Token& at) {
        fail(at, "the expansion here is too large to read (more than " +
                     std::to_string(maxTerms) + " terms, coefficients of more than " +
                     std::to_string(maxCoefficientBits) + " bits, or more products of terms "
                     "than the input allows: " + std::to_string(maxWork) + " and " +
                     std::to_string(workPerByte) + " for each byte of its lines)");
    }

    Coef checkedProduct(const Coef& a, const Coef& b, const Token& at) {
        if (a.bits() + b.bits() > maxCoefficientBits)
            tooLarge(at);
        Coef product = a;
        product *= b;
        return product;
    }

    Poly times(const Poly& a, const Poly& b, const Token& at) {
        const std::size_t ta = a.getTerms().size();
        const std::size_t tb = b.getTerms().size();
        if (ta == 0 || tb == 0)
            return Poly(order_);
        const std::size_t estimatedBits = bits(a) + bits(b) + bitLength(std::min(ta, tb));
        if (estimatedBits > maxCoefficientBits)
            tooLarge(at);
        const std::uint64_t work = static_cast<std::uint64_t>(ta) * tb *
                                   (1 + estimatedBits / 1024);
        VarDump::ExpansionTally& tally = vars_.expansionTally();
        if (work > maxWork + workPerByte * tally.bytes - tally.products)
            tooLarge(at);
        tally.products += work;
        if (degree(a) + degree(b) > maxDegree)
            fail(at, "the total degree is larger than 2147483647");
        const Poly& outer = ta < tb ? a : b;
        const Poly& inner = ta < tb ? b : a;
        Poly result(order_);
        for (const auto& [monom, c] : outer.getTerms()) {
            Poly shifted = inner * monom;
            shifted *= c;
            accumulate(result, shifted);
            if (result.getTerms().size() > maxTerms)
                tooLarge(at);
        }
        return result;
    }

    void multiply(Value& value, const Value& factor, const Token& at) {
        value.numerator = times(value.numerator, factor.numerator, at);
        if (factor.denominator != 1L)
            value.denominator = checkedProduct(value.denominator, factor.denominator, at);
    }

    void divide(Value& value, Value& divisor, Constants& constants, const Token& at) {
        const auto& terms = divisor.numerator.getTerms();
        if (terms.size() > 1 || (terms.size() == 1 && terms.begin()->first.getPower() != 0))
            fail(at, "a divisor is a number: a polynomial line holds no fraction of polynomials");
        Coef k = terms.empty() ? Coef() : terms.begin()->second;
        const bool negative = k < 0L;
        if (negative)
            k = -k;
        vars_.checkDenominator(k, tokens_.line().substr(at.start, previousEnd_ - at.start),
                               at.start + 1);
        if (divisor.denominator != 1L)
            gather(constants.multipliers, std::move(divisor.denominator));
        if (negative)
            negate(value.numerator);
        gather(constants.divisors, std::move(k));
    }

    Coef power(Coef base, std::uint64_t exponent, const Token& at) {
        Coef result = one();
        while (exponent != 0) {
            if (exponent & 1)
                result = checkedProduct(result, base, at);
            exponent >>= 1;
            if (exponent != 0)
                base = checkedProduct(base, base, at);
        }
        return result;
    }

    Value raise(Value base, std::uint64_t exponent, const Token& at) {
        const auto& terms = base.numerator.getTerms();
        if (terms.size() == 1) {
            // A term to a power, at the cost of its coefficient's: c^e m^e.
            const auto& [monom, c] = *terms.begin();
            if (static_cast<std::uint64_t>(monom.getPower()) * exponent > maxDegree)
                fail(at, "the total degree is larger than 2147483647");
            Monom powered;
            for (const auto& [index, e] : monom.getExponents())
                if (e != 0 && exponent != 0)
                    powered[index] = static_cast<std::uint32_t>(e * exponent);
            Value result = zero();
            result.numerator.addNom(std::move(powered), power(c, exponent, at));
            result.denominator = power(base.denominator, exponent, at);
            return result;
        }
        Value result = constant(one());
        while (exponent != 0) {
            if (exponent & 1)
                multiply(result, base, at);
            exponent >>= 1;
            if (exponent != 0)
                multiply(base, base, at);
        }
        return result;
    }

    Tokens tokens_;
    VarDump& vars_;
    MonomLess order_;
    std::size_t previousEnd_ = 0;  // the end of the last token a factor took
    int nesting_ = 0;
};

}  // namespace groebner::ordinary

namespace groebner {

// Reads a polynomial line in ordinary notation; a line with fractions is
// multiplied by a positive constant that clears them, which goes to
// *lineDenominator when one is given. Enters new names into the table.
// Throws a TextError, with its byte column, on malformed text.
template <class Coef>
Polynom<Coef> readOrdinaryNotation(std::string_view line, VarDump& vars, const MonomLess& order,
                                   Coef* lineDenominator = nullptr) {
    return ordinary::Reader<Coef>(line, vars, order).read(lineDenominator);
}

// The grammars of polynomial lines: the canonical form alone (what the writer
// writes), or ordinary notation, its superset.
enum class Syntax { canonical, ordinary };

// Reads a polynomial line in the syntax. A canonical line is read by the
// canonical reader in both, fast and with the same result; in ordinary
// notation any other line goes to readOrdinaryNotation, with the names that
// the canonical attempt entered forgotten first.
// The constant that clears the line's fractions goes to *lineDenominator
// when one is given.
template <class Coef>
Polynom<Coef> readPolynomialLine(std::string_view line, VarDump& vars, const MonomLess& order,
                                 Syntax syntax, Coef* lineDenominator = nullptr) {
    if (syntax == Syntax::canonical)
        return vars.strtoPolynom<Coef>(line, order, lineDenominator);
    const std::size_t known = vars.getSize();
    try {
        return vars.strtoPolynom<Coef>(line, order, lineDenominator);
    } catch (const TextError&) {
        vars.forgetNamesFrom(known);
    }
    return readOrdinaryNotation<Coef>(line, vars, order, lineDenominator);
}

}  // namespace groebner
