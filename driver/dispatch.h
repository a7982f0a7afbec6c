#pragma once
// The choice of the monomial order by the first line of the input file.

#include <string>

#include "text/line_reader.h"
#include "text/var_dump.h"

namespace groebner {

struct RunContext;

// The rest of the program under one order, from the polynomial count on.
using Run = void (*)(LineReader& input, VarDump& vars, RunContext& context);

// Reads the order name, exactly "lex", "grlex" or "grevlex", and gives the run
// under that order.
Run readOrder(LineReader& input);

}  // namespace groebner
