#pragma once
// The choice of the monomial order by the first line of the input file.

#include <string>

#include "driver/options.h"
#include "text/line_reader.h"
#include "text/var_dump.h"
#include "text/warning.h"

namespace groebner {

// The rest of the program under one order, from the polynomial count on.
using Run = void (*)(LineReader& input, VarDump& vars, const Options& options,
                    const WarningSink& warn);

// Reads the order name, exactly "lex", "grlex" or "grevlex", and gives the run
// under that order.
Run readOrder(LineReader& input);

}  // namespace groebner
