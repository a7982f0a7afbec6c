/*
 * Checks a name's start, then its bytes in order; a normal return means it passed.
 */
#include "text/variable_name.h"

#include <string>

#include "text/input_error.h"

namespace groebner {

void checkVariableName(std::string_view name) {
    // Must come first, since front() needs a non-empty name.
    if (name.empty())
        throw TextError(1, "a variable name cannot be empty");
    if (isDigit(name.front()))
        throw TextError(1, "a variable name cannot begin with a digit");
    if (beginsLikeADecimal(name))
        throw TextError(1, decimalNameMessage);
    for (std::size_t i = 0; i < name.size(); ++i) {
        // Columns count bytes from 1: "a+b" fails at i = 1, column 2.
        if (!isNameCharacter(name[i]))
            throw TextError(i + 1, "a variable name cannot contain " +
                                       describeCharacterAt(name, i));
    }
}

}  // namespace groebner
