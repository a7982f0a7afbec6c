#pragma once
// The header of the input file and its counts: the variable count and the
// declared names, and the polynomial count that follows them.

#include <string_view>

#include "text/line_reader.h"
#include "text/var_dump.h"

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

}  // namespace groebner
