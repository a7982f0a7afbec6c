#pragma once
// VarDump: the variable table of a run, which maps variable names to variable
// indices and back, and the text form built on it: the reader of polynomial
// lines and the writer of polynomials and of the output file.
//
// A variable's index is its position in the table: the declared names in
// file order, then the names first met in polynomial lines. The smaller the
// index, the greater the variable in every monomial order.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "algebra/flat_basis.h"
#include "algebra/gmpint.h"
#include "algebra/monom.h"
#include "algebra/polynom.h"
#include "text/input_error.h"
#include "text/line_reader.h"

namespace groebner {

namespace detail {

// The value of a run of decimal digits; no digits stand for 1. A run that
// fits in a long is converted here, a longer one by the coefficient type.
template <class Coef>
Coef decimalValue(std::string_view digits) {
    constexpr std::size_t digitsInALong = 18;
    if (digits.size() > digitsInALong)
        return Coef::fromDecimal(digits);
    long value = digits.empty() ? 1 : 0;
    for (const char digit : digits)
        value = value * 10 + (digit - '0');
    Coef c;
    c = value;
    return c;
}

// Appends the decimal form of a coefficient. A stream sets its failure flag
// when memory runs out, and a line cut short must never pass for the written
// polynomial: a coefficient type without its own appendDecimal is written
// through a stream that rethrows instead.
template <class Number>
void appendNumber(std::string& text, const Number& number) {
    if constexpr (requires { appendDecimal(text, number); }) {
        appendDecimal(text, number);
    } else {
        std::ostringstream digits;
        digits.exceptions(std::ios::badbit | std::ios::failbit);
        digits << number;
        text += digits.str();
    }
}

}  // namespace detail

// How a polynomial is written: what joins the terms, what stands between a
// coefficient and its monomial, and the power operator. The canonical form
// joins terms by " +" or " -" and writes 3x^2*y; ordinary notation (for other
// programs) writes 3*x^2*y, terms joined by " + " or " - ".
struct PolynomialNotation {
    std::string_view plus = " +";
    std::string_view minus = " -";
    std::string_view coefficientTimes;
    std::string_view power = "^";
};

class VarDump {
public:
    VarDump() = default;
    // One table per run: it moves but is never copied.
    VarDump(const VarDump&) = delete;
    VarDump& operator=(const VarDump&) = delete;
    VarDump(VarDump&&) = default;
    VarDump& operator=(VarDump&&) = default;

    // The index of name, appended to the table if it is new.
    int addVar(std::string_view name);

    // The name at index, or a fixed fallback text past the end of the table.
    const std::string& getVar(unsigned index) const;

    std::size_t getSize() const { return names.size(); }
    // Whether the name is in the table.
    bool holds(std::string_view name) const { return indices.find(name) != indices.end(); }

    // For a computation over Z/modulus: a denominator that the modulus divides
    // has no inverse there, and reading it is an error.
    void requireDenominatorsPrimeTo(std::uint32_t modulus) { denominatorModulus_ = modulus; }

    // Throws a TextError at the byte column when the denominator, written as
    // `text`, is 0 or, over Z/modulus, has no inverse.
    template <class Coef>
    void checkDenominator(const Coef& denominator, std::string_view text,
                          std::size_t column) const;

    // For the readers of polynomial lines: starts a line, which empties
    // newNames(); gives the index of a name met at the byte column, entered
    // and noted among newNames() when it is new; forgets the names from index
    // `size` on, those a reading that failed had entered.
    void startLine() { newNames_.clear(); }
    int nameInLine(std::string_view name, std::size_t column);
    void forgetNamesFrom(std::size_t size);

    // Reads a monomial text such as "x^2*y" or "x^2y"; the empty text is 1.
    // Enters new names into the table. Throws a TextError on malformed text.
    Monom strtoMonom(std::string_view text);

    // Writes a monomial: its factors in ascending variable index joined by
    // "*", each with "^e" when its exponent e is not 1; "1" for degree 0.
    std::string Monomtostr(const Monom& monom) const;

    // Reads a polynomial line such as "-y^2 +3x^2*y -5" or "1/2x -3/4". Enters
    // new names into the table. Throws a TextError, with its column, on
    // malformed text.
    //   line        = "" | ["-"] term { " +" term | " -" term }, then any blanks
    //   term        = coefficient | [coefficient ["*"]] monomial
    //   coefficient = digits ["/" digits]
    //   monomial    = factor { ["*"] factor }, the "*" left out only after "^"
    //   factor      = name ["^" digits]
    // A term without digits has the coefficient 1; equal monomials add up, a
    // repeated variable multiplies out and an exponent 0 leaves no factor. A
    // line with fractions is multiplied by the lcm of its denominators, which
    // keeps the ideal over Q and gives integer coefficients; that lcm goes
    // to *lineDenominator when one is given (1 for a line without fractions):
    // the line's polynomial over Q is the result divided by it. The
    // polynomial's terms are in the order given.
    template <class Coef>
    Polynom<Coef> strtoPolynom(std::string_view line, const MonomLess& order,
                               Coef* lineDenominator = nullptr);

    // A name that the last reading of a line entered into the table: its index and
    // the byte column of its first occurrence in the line.
    struct NewName {
        int index;
        std::size_t column;
    };
    const std::vector<NewName>& newNames() const { return newNames_; }

    // What ordinary notation has expanded in the lines of this table's input,
    // and the bytes of those lines: its limit on expansion is one for the
    // input as a whole, so that many short lines cannot exhaust memory either.
    struct ExpansionTally {
        std::uint64_t products = 0;
        std::uint64_t bytes = 0;
    };
    ExpansionTally& expansionTally() { return expansionTally_; }

    using Notation = PolynomialNotation;

    // Writes a polynomial, by default in canonical form: terms from the
    // greatest monomial to the smallest, the first with a "-" when it is
    // negative; "0" for the zero polynomial.
    template <class Coef>
    std::string Polynomtostr(const Polynom<Coef>& polynomial,
                             const Notation& notation = Notation()) const;

    // The same text of polynomial k of a flat basis over these variables.
    std::string polynomialText(const FlatBasis& basis, std::size_t k,
                               const Notation& notation = Notation()) const;

    // Reads the next line of the input as a polynomial; nothing at the end of
    // the input. Throws an InputError, at the line and column, on malformed text.
    template <class Coef>
    std::optional<Polynom<Coef>> freadPolynom(LineReader& input, const MonomLess& order,
                                              Coef* lineDenominator = nullptr);

    // Writes a polynomial's text, with no line end. A write error is left in
    // the stream's error indicator for the caller to check; when memory runs
    // out, std::bad_alloc leaves and the stream holds an incomplete text.
    template <class Coef>
    void fprintPolynom(std::FILE* stream, const Polynom<Coef>& polynomial) const;

    // Writes polynomials, one line each, in sequence order, as fprintPolynom.
    template <class Coef>
    void fprintBasis(std::FILE* stream, const std::vector<Polynom<Coef>>& basis) const;
    void fprintBasis(std::FILE* stream, const FlatBasis& basis) const;

private:
    // The text of one term: its sign, its coefficient digits (none for 1), the
    // digits of its denominator (none for 1) at their byte position, and its
    // monomial.
    struct Term {
        bool negative = false;
        std::string_view digits;
        std::string_view denominator;
        std::size_t denominatorStart = 0;
        Monom monom;
    };

    // Appends the text of Monomtostr to text, with the power operator.
    void appendMonom(std::string& text, const Monom& monom, std::string_view power = "^") const;
    // The same for a monomial given by the exponents of `variables` variables.
    void appendPowers(std::string& text, std::span<const FlatBasis::Power> powers,
                      std::string_view power) const;
    // A factor of a monomial: the variable's name and "^exponent" above 1.
    void appendFactor(std::string& text, std::uint32_t index, std::uint32_t exponent,
                      std::string_view power) const;

    // Appends a term of a polynomial written from its greatest term down:
    // the sign or the join, the coefficient's magnitude where the term needs
    // it, then the monomial through appendMonomial. False when it was the
    // constant term, which ends the polynomial.
    template <class Coef, class AppendMonomial>
    static bool appendTerm(std::string& text, bool first, const Coef& coef, bool constant,
                           const Notation& notation, const AppendMonomial& appendMonomial);

    // Reads the term that starts at position p of line, up to the blank or
    // line end that closes it; p moves past the term.
    Term scanTerm(std::string_view line, std::size_t& p);

    // Adds the term with the coefficient c, its sign aside, unless c is 0.
    template <class Coef>
    static void addTerm(Polynom<Coef>& polynomial, Term& term, Coef c);

    // Reads the factors from position p up to the blank or line end that
    // closes the monomial; p moves past them.
    Monom scanMonom(std::string_view line, std::size_t& p);

    // Heterogeneous lookup: a name in a line is found without a copy.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const {
            return std::hash<std::string_view>{}(name);
        }
    };

    std::vector<std::string> names;
    std::uint32_t denominatorModulus_ = 0;  // 0: denominators over Q
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> indices;
    std::vector<NewName> newNames_;
    ExpansionTally expansionTally_;
};

namespace detail {

// The line without the blanks and tabs at its end, which carry no meaning.
std::string_view withoutTrailingBlanks(std::string_view line);

// Checks how the line begins and returns the position of its first term.
std::size_t startOfFirstTerm(std::string_view line);

// Reads the " +" or " -" at position p that joins two terms, moving p past
// it; true for a minus.
bool scanTermSeparator(std::string_view line, std::size_t& p);

}  // namespace detail

template <class Coef>
void VarDump::checkDenominator(const Coef& denominator, std::string_view text,
                               std::size_t column) const {
    if (denominator == 0L)
        throw TextError(column, "the denominator is 0");
    if (denominatorModulus_ == 0)
        return;
    Coef modulus;
    modulus = static_cast<long>(denominatorModulus_);
    if (denominator % modulus == 0L) {
        std::string message = "the denominator ";
        message.append(text);
        message.append(" has no inverse modulo ");
        message.append(std::to_string(denominatorModulus_));
        throw TextError(column, message);
    }
}

template <class Coef>
Polynom<Coef> VarDump::strtoPolynom(std::string_view line, const MonomLess& order,
                                    Coef* lineDenominator) {
    startLine();
    Polynom<Coef> polynomial(order);
    if (lineDenominator != nullptr)
        *lineDenominator = detail::decimalValue<Coef>({});
    line = detail::withoutTrailingBlanks(line);
    if (line.empty())
        return polynomial;
    // Terms with fractions wait for the lcm of all denominators; the others
    // go straight into the polynomial.
    const bool hasFractions = line.find('/') != std::string_view::npos;
    std::vector<Term> terms;
    std::size_t p = detail::startOfFirstTerm(line);
    bool negative = line.front() == '-';
    for (;;) {
        Term term = scanTerm(line, p);
        term.negative = negative;
        if (hasFractions)
            terms.push_back(std::move(term));
        else
            addTerm(polynomial, term, detail::decimalValue<Coef>(term.digits));
        if (p == line.size())
            break;
        negative = detail::scanTermSeparator(line, p);
    }
    if (!hasFractions)
        return polynomial;
    // The lcm of the denominators, checked first so that a zero is an error
    // even in a term whose numerator is 0.
    Coef scale = detail::decimalValue<Coef>({});
    for (const Term& term : terms) {
        if (term.denominator.empty())
            continue;
        const Coef denominator = detail::decimalValue<Coef>(term.denominator);
        checkDenominator(denominator, term.denominator, term.denominatorStart + 1);
        scale = scale / gcd(scale, denominator);
        scale *= denominator;
    }
    if (lineDenominator != nullptr)
        *lineDenominator = scale;
    for (Term& term : terms) {
        Coef c = detail::decimalValue<Coef>(term.digits);
        if (!term.denominator.empty())
            c *= scale / detail::decimalValue<Coef>(term.denominator);
        else
            c *= scale;
        addTerm(polynomial, term, std::move(c));
    }
    return polynomial;
}

template <class Coef>
void VarDump::addTerm(Polynom<Coef>& polynomial, Term& term, Coef c) {
    if (c != 0L)
        polynomial.addNom(std::move(term.monom), term.negative ? -c : c);
}

template <class Coef, class AppendMonomial>
bool VarDump::appendTerm(std::string& text, bool first, const Coef& coef, bool constant,
                         const Notation& notation, const AppendMonomial& appendMonomial) {
    const bool negative = coef < 0L;
    if (!first)
        text += negative ? notation.minus : notation.plus;
    else if (negative)
        text += '-';
    if (constant || (coef != 1L && coef != -1L)) {
        // The magnitude's digits: those of coef after its sign.
        const std::size_t sign = text.size();
        detail::appendNumber(text, coef);
        if (negative)
            text.erase(sign, 1);
    }
    // The constant term is the smallest in every order: it ends the text.
    if (constant)
        return false;
    if (coef != 1L && coef != -1L)
        text += notation.coefficientTimes;
    appendMonomial(text);
    return true;
}

template <class Coef>
std::string VarDump::Polynomtostr(const Polynom<Coef>& polynomial,
                                  const Notation& notation) const {
    const auto& terms = polynomial.getTerms();
    if (terms.empty())
        return "0";
    std::string text;
    for (auto term = terms.rbegin(); term != terms.rend(); ++term) {
        // Named references, not a structured binding: clang 14 cannot
        // capture a binding in a lambda.
        const Monom& monom = term->first;
        const Coef& coef = term->second;
        const auto monomial = [&](std::string& out) { appendMonom(out, monom, notation.power); };
        if (!appendTerm(text, term == terms.rbegin(), coef, monom.getPower() == 0, notation,
                        monomial))
            break;
    }
    return text;
}

inline std::string VarDump::polynomialText(const FlatBasis& basis, std::size_t k,
                                           const Notation& notation) const {
    const std::size_t first = basis.termsBefore(k);
    const std::size_t end = basis.termsBefore(k + 1);
    if (first == end)
        return "0";
    std::string text;
    for (std::size_t t = first; t < end; ++t) {
        const auto powers = basis.powers(t);
        const auto monomial = [&](std::string& out) {
            appendPowers(out, powers, notation.power);
        };
        if (!appendTerm(text, t == first, basis.coefficient(t), powers.empty(), notation,
                        monomial))
            break;
    }
    return text;
}

template <class Coef>
std::optional<Polynom<Coef>> VarDump::freadPolynom(LineReader& input, const MonomLess& order,
                                                   Coef* lineDenominator) {
    if (!input.next())
        return std::nullopt;
    try {
        return strtoPolynom<Coef>(input.text(), order, lineDenominator);
    } catch (const TextError& error) {
        input.fail(error.column(), error.what());
    }
}

template <class Coef>
void VarDump::fprintPolynom(std::FILE* stream, const Polynom<Coef>& polynomial) const {
    const std::string text = Polynomtostr(polynomial);
    std::fwrite(text.data(), 1, text.size(), stream);
}

template <class Coef>
void VarDump::fprintBasis(std::FILE* stream,
                          const std::vector<Polynom<Coef>>& basis) const {
    for (const auto& polynomial : basis) {
        fprintPolynom(stream, polynomial);
        std::fputc('\n', stream);
    }
}

inline void VarDump::fprintBasis(std::FILE* stream, const FlatBasis& basis) const {
    for (std::size_t k = 0; k < basis.size(); ++k) {
        const std::string text = polynomialText(basis, k);
        std::fwrite(text.data(), 1, text.size(), stream);
        std::fputc('\n', stream);
    }
}

}  // namespace groebner
