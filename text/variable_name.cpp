/*
 * Rejects variable names that would not read back from a polynomial line, and words the error for
 * a coefficient typed as a decimal. The name check throws at the first broken rule; the message
 * builder only returns text. Its fraction is computed in GMP integers, so it is exact.
 */
#include "text/variable_name.h"

#include <gmp.h>

#include <string>

#include "text/input_error.h"

namespace groebner {

void checkVariableName(std::string_view name) {
    if (name.empty())
        throw TextError(1, "a variable name cannot be empty");
    // Needs the empty test above, since front() of an empty view is undefined.
    if (isDigit(name.front()))
        throw TextError(1, "a variable name cannot begin with a digit");
    if (beginsLikeADecimal(name))
        throw TextError(1, decimalNameMessage);
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (!isNameCharacter(name[i]))
            throw TextError(i + 1, "a variable name cannot contain " +
                                       describeCharacterAt(name, i));
    }
}

std::string decimalPointMessage(std::string_view line, std::size_t start) {
    const std::string generic =
        "a coefficient has no decimal point: write a fraction, as in 3/2 for 1.5";
    std::size_t point = start;
    while (point < line.size() && isDigit(line[point]))
        ++point;
    // When no point was found this is one past the line's end; the size test below then returns
    // before line[point] is read.
    std::size_t end = point + 1;
    while (end < line.size() && isDigit(line[end]))
        ++end;
    constexpr std::size_t longest = 40;  // digits worth a fraction in a message
    if (end - start > longest || point == start || point == line.size() || line[point] != '.' ||
        end == point + 1)
        return generic;
    // Dropping the point scales by a power of ten: "3.50" gives 350 over 10^2, the gcd is 50, and
    // the result is 7/2.
    const std::string digits =
        std::string(line.substr(start, point - start)) + std::string(line.substr(point + 1, end - point - 1));
    mpz_t numerator, denominator, common;
    mpz_init_set_str(numerator, digits.c_str(), 10);
    mpz_init(denominator);
    mpz_ui_pow_ui(denominator, 10, end - point - 1);
    mpz_init(common);
    mpz_gcd(common, numerator, denominator);
    mpz_divexact(numerator, numerator, common);
    mpz_divexact(denominator, denominator, common);
    const auto text = [](const mpz_t n) {
        // mpz_sizeinbase may overestimate by one digit and the extra byte holds the terminator, so
        // the string is cut to its real length afterwards.
        std::string shown(mpz_sizeinbase(n, 10) + 1, '\0');
        mpz_get_str(shown.data(), 10, n);
        shown.resize(std::char_traits<char>::length(shown.c_str()));
        return shown;
    };
    const std::string fraction = mpz_cmp_ui(denominator, 1) == 0
                                     ? text(numerator)
                                     : text(numerator) + "/" + text(denominator);
    mpz_clears(numerator, denominator, common, nullptr);
    return "a coefficient has no decimal point: write a fraction, as in " + fraction + " for " +
           std::string(line.substr(start, end - start));
}

}  // namespace groebner
