#pragma once
// The choice of the monomial order by the first line of the input file.

#include <cstdint>
#include <string>

#include "text/line_reader.h"
#include "text/var_dump.h"

namespace groebner {

struct RunContext;

// The rest of the program under one order, from the polynomial count on.
using Run = void (*)(LineReader& input, VarDump& vars, RunContext& context);

// Line 1 as read: the run under its order, and for a block order what the
// variable count must be.
struct OrderLine {
    Run run = nullptr;
    std::uint64_t blockVariables = 0;  // 0: any count (lex, grlex, grevlex)
    std::string text;                  // the start of line 1, for the error

    // After the variable names: an error at line 1 when the blocks do not
    // cover the declared variables.
    void checkVariables(const VarDump& vars) const;
};

// Reads the order name, "lex", "grlex" or "grevlex", or a block order such as
// "grevlex(2),lex(3)", and gives the run under that order; unless `strict`,
// as orderLineRead takes line 1. A block order other than those three is held
// by blockC.
OrderLine readOrder(LineReader& input, bool strict = false);

}  // namespace groebner
