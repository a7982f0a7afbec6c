#pragma once
// The choice of the monomial order by the first line of the input file.

#include <cstdint>
#include <string>

#include "algebra/monomial_order.h"
#include "text/line_reader.h"
#include "text/var_dump.h"

namespace groebner {

struct RunContext;

// Line 1 as read: the order, and for a block order or weights what the
// variable count must be.
struct OrderLine {
    MonomialOrder order = MonomialOrder::grevlex;
    std::uint64_t blockVariables = 0;   // 0: any count (lex, grlex, grevlex)
    std::uint64_t weightVariables = 0;  // 0: no weights
    std::string text;                  // the start of line 1, for the error

    // The rest of the program under the order, from the polynomial count on.
    void run(LineReader& input, VarDump& vars, RunContext& context) const;

    // After the variable names: an error at line 1 when the blocks do not
    // cover the declared variables, or the weights do not number them.
    void checkVariables(const VarDump& vars) const;
};

// Reads the order name, "lex", "grlex" or "grevlex", or a block order such as
// "grevlex(2),lex(3)", either after weights, "weights(1,2,1),grevlex"; unless
// `strict`, as orderLineRead takes line 1.
OrderLine readOrder(LineReader& input, bool strict = false);

}  // namespace groebner
