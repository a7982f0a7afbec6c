#pragma once
// The header of the input file and its counts: the variable count and the
// declared names, and the polynomial count and polynomial lines that follow.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "algebra/gmpint.h"
#include "algebra/monomial_order.h"
#include "algebra/polynom.h"
#include "text/line_reader.h"
#include "text/ordinary_notation.h"
#include "text/var_dump.h"
#include "text/warning.h"

namespace groebner {

// Reads line 1's block order, "grevlex(2),lex(3)": blocks separated by
// commas, blanks allowed after a comma, each lex(N), grlex(N) or grevlex(N)
// with 1 <= N <= 2147483647. Throws a TextError at the column of the first
// fault.
std::vector<MonomialOrder::Block> parseBlockOrder(std::string_view text);

// Reads the weights at the start of line 1, "weights(1,2,1),grevlex": the
// non-negative integer weights, one per variable, separated by commas, their
// sum at most 4294967295, then a comma and the order that breaks their ties.
// Returns the position where that order starts (blanks after the comma
// skipped). Throws a TextError at the column of the first fault.
std::size_t parseWeights(std::string_view text, std::vector<std::uint32_t>& weights);

// Line 1 as the default reading takes it: without the blanks and tabs at its
// end, and a name that other systems give a plain order (Singular's dp, Dp
// and lp; degrevlex, deglex, Lex, GRevLex and the like in any case) replaced
// by lex, grlex or grevlex. The strict reading takes line 1 as it is.
std::string_view orderLineRead(std::string_view line);

// Reads a count: a non-negative decimal integer that fits in a signed 32-bit
// int, alone on its line but for blanks and tabs around it. Blank lines before
// it are skipped. `what` names the count in the errors; hintForAName is added
// to the error for a line that would be a valid variable name.
int readCount(LineReader& input, std::string_view what,
              std::string_view hintForAName = {});

// Reads the variable count and that many name lines into the table; blank
// lines right after the count are skipped. Every name must be one that a
// polynomial line can hold. A name declared again is read once, its line
// counted among the name lines, with a warning that names both lines; with
// `strict` it is an error, and so are blanks after a name, which the default
// reading drops.
void readVariableNames(LineReader& input, VarDump& vars, const WarningSink& warn = {},
                       bool strict = false);

// "1 polynomial line", "2 polynomial lines": for the errors about counts.
std::string countOf(int number, std::string_view thing);

// The error for a file that ends after `found` of `expected` lines of a kind.
[[noreturn]] void failAtEnd(const LineReader& input, int expected, int found,
                            std::string_view thing);

// The warnings about names that polynomial lines use but the header did not
// declare: one for each of the first few, at its first occurrence, and one
// that counts the rest at the end, so that a file of many such names does not
// flood the terminal. A warning hints at the likely slip: a name holding a
// sign of ordinary notation (2·x, x×y, −x with no blanks, which the
// canonical form reads as names), or made of declared names (2xy for
// 2*x*y). When the header declared no name, only a name holding such a sign
// is warned of.
class UndeclaredNames {
public:
    static constexpr std::size_t shownOneByOne = 10;

    // With `strict`, the first such name is an error instead.
    UndeclaredNames(const WarningSink& warn, bool strict, bool namesDeclared = true)
        : warn_(warn), strict_(strict), namesDeclared_(namesDeclared) {}
    // After each polynomial line: the names it put into the table.
    void afterLine(const LineReader& input, const VarDump& vars);
    // After the last polynomial line.
    void atEnd() const;

private:
    const WarningSink& warn_;
    bool strict_;
    bool namesDeclared_;
    std::size_t count_ = 0;
};

// Reads the rest of the input, after the last polynomial line; warns when it
// holds lines that are not blank, at the first of them, or with `strict`
// fails there.
void warnOfUnreadLines(LineReader& input, const WarningSink& warn, bool strict);

// Reads the polynomial count and that many polynomial lines in the syntax, in
// file order (zero polynomials included); blank lines right after the count
// are skipped. Warns of names that the header did not declare, when it
// declared some, and of lines after the last polynomial line, which are not
// read as polynomials; in the canonical syntax, the strict reading, both are
// errors. The polynomials' terms are in the order given.
inline std::vector<Polynom<GMPint>> readPolynomials(LineReader& input, VarDump& vars,
                                                    const MonomLess& order,
                                                    const WarningSink& warn,
                                                    Syntax syntax = Syntax::ordinary) {
    std::vector<Polynom<GMPint>> polynomials;
    const bool namesDeclared = vars.getSize() > 0;
    const bool strict = syntax == Syntax::canonical;
    UndeclaredNames undeclared(warn, strict, namesDeclared);
    const int count = readCount(input, "polynomial count",
                                " (if this line is a variable name, the variable count may "
                                "be too small)");
    if (count > 0)
        input.skipBlankLines();
    for (int found = 0; found < count; ++found) {
        if (!input.next())
            failAtEnd(input, count, found, "polynomial line");
        try {
            polynomials.push_back(readPolynomialLine<GMPint>(input.text(), vars, order, syntax));
        } catch (const TextError& error) {
            input.fail(error.column(), error.what());
        }
        undeclared.afterLine(input, vars);
    }
    undeclared.atEnd();
    warnOfUnreadLines(input, warn, strict);
    return polynomials;
}

}  // namespace groebner
