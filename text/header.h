#pragma once
// The header of the input file and its counts: the variable count and the
// declared names, and the polynomial count and polynomial lines that follow.

#include <string>
#include <string_view>
#include <vector>

#include "algebra/gmpint.h"
#include "algebra/polynom.h"
#include "text/line_reader.h"
#include "text/var_dump.h"
#include "text/warning.h"

namespace groebner {

// Reads a count: a non-negative decimal integer that fits in a signed 32-bit
// int, alone on its line but for blanks and tabs around it. Blank lines before
// it are skipped. `what` names the count in the errors.
int readCount(LineReader& input, std::string_view what);

// Reads the variable count and that many name lines into the table; blank
// lines right after the count are skipped. A repeated name keeps its first
// index. Every name must be one that a polynomial line can hold.
void readVariableNames(LineReader& input, VarDump& vars);

// "1 polynomial line", "2 polynomial lines": for the errors about counts.
std::string countOf(int number, std::string_view thing);

// Reads the polynomial count and that many polynomial lines, in file order
// (zero polynomials included); blank lines right after the count are
// skipped. Lines after the last polynomial line are never read.
template <class Order>
std::vector<Polynom<GMPint, Order>> readPolynomials(LineReader& input, VarDump& vars,
                                                    const WarningSink& /*warn*/) {
    std::vector<Polynom<GMPint, Order>> polynomials;
    const int count = readCount(input, "polynomial count");
    if (count > 0)
        input.skipBlankLines();
    for (int found = 0; found < count; ++found) {
        auto polynomial = vars.freadPolynom<GMPint, Order>(input);
        if (!polynomial)
            throw InputError("expected " + countOf(count, "polynomial line") + ", found " +
                             std::to_string(found));
        polynomials.push_back(std::move(*polynomial));
    }
    return polynomials;
}

}  // namespace groebner
