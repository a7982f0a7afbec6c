// Reading the counts, the names and the polynomial lines of an input file,
// with the warnings and errors a reader of the file sees: each row gives the
// file after its order line and the exact diagnostics.

#include "text/header.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/algebra/plain_orders.h"
#include "text_test_support.h"

namespace groebner {
namespace {

// What one run leaves behind. Warnings given before an error stay in `diagnostics`, while
// `written` is empty after an error, because no polynomial is written until all of them have been
// read.
struct Reading {
    std::string written;      // the polynomials read, one line each
    std::string diagnostics;  // what the driver prints on standard error
};

// Reads the file as the driver does after the order line, which the file
// text leaves out: line numbers start at 2.
Reading readFile(const std::string& afterOrderLine) {
    LineReader input(testing::streamOver("lex\n" + afterOrderLine));
    input.next();
    // One table of names serves the whole run: the header fills it, undeclared names join it while
    // the polynomials are read, and the polynomials are written with it.
    VarDump vars;
    Reading reading;
    // The sink refers to `reading` itself, so warnings are appended in the order they are raised,
    // and an error caught below lands after them.
    const WarningSink warn = [&](const InputWarning& warning) {
        reading.diagnostics += formatWarning("input", warning);
    };
    try {
        // The names have to be read first: their lines stand before the polynomials in the stream,
        // and what they declare decides which later names draw a warning.
        readVariableNames(input, vars, warn);
        for (const auto& polynomial : readPolynomials(input, vars, LexLess(), warn))
            reading.written += vars.Polynomtostr(polynomial) + '\n';
    } catch (const InputError& error) {
        reading.diagnostics += formatDiagnostic("input", error);
    }
    return reading;
}

struct FileCase {
    const char* what;
    std::string file;
    Reading expected;
};

// GoogleTest finds this function by its name and argument type and labels a row with it; without
// it, it would fall back to dumping the bytes of the struct.
void PrintTo(const FileCase& c, std::ostream* out) { *out << c.what; }

// The fixture carries no state. Both lists of rows below are instantiated on it and run through
// the same test body.
class ReadingAFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(ReadingAFile, GivesThePolynomialsAndDiagnostics) {
    const Reading reading = readFile(GetParam().file);
    EXPECT_EQ(reading.diagnostics, GetParam().expected.diagnostics);
    EXPECT_EQ(reading.written, GetParam().expected.written);
}

INSTANTIATE_TEST_SUITE_P(
    Warnings, ReadingAFile,
    ::testing::Values(
        FileCase{"an undeclared name, at its first use",
                 "2\nx\ny\n2\nx -y\nX*y -1 +X\n",
                 {"x -y\ny*X +X -1\n",
                  "input:7:1: warning: `X` is not declared; it is added as the smallest "
                  "variable\nX*y -1 +X\n^\n"}},
        FileCase{"two undeclared names on one line, each once",
                 "1\nx\n2\nx +a\nb*a +\xCE\xB2\n",
                 {"x +a\na*b +\xCE\xB2\n",
                  "input:5:4: warning: `a` is not declared; it is added as the smallest "
                  "variable\nx +a\n   ^\n"
                  "input:6:1: warning: `b` is not declared; it is added as the smallest "
                  "variable\nb*a +\xCE\xB2\n^\n"
                  "input:6:6: warning: `\xCE\xB2` is not declared; it is added as the "
                  "smallest variable\nb*a +\xCE\xB2\n     ^\n"}},
        FileCase{"a long undeclared name is quoted in part only, as the line is",
                 "1\nx\n1\nx -" + std::string(100000, 'z') + "\n",
                 {"x -" + std::string(100000, 'z') + "\n",
                  "input:5:4: warning: `" + std::string(80, 'z') +
                      "...` is not declared; it is added as the smallest variable\nx -" +
                      std::string(77, 'z') + "...\n   ^\n"}},
        FileCase{"no warning when the header declares no name", "0\n1\nx -y\n",
                 {"x -y\n", ""}},
        FileCase{"lines after the last polynomial, blank ones not counted",
                 "1\nx\n1\nx\n\n  \nx +\n\ngarbage \x1b\n\t\n",
                 {"x\n",
                  "input:8:1: warning: this line and 1 more after the last polynomial are not "
                  "read\nx +\n^\n"}},
        FileCase{"one line after the last polynomial", "1\nx\n0\n\nx -1",
                 {"", "input:6:1: warning: this line after the last polynomial is not read\n"
                      "x -1\n^\n"}},
        FileCase{"an unread line is echoed in part only",
                 "1\nx\n1\nx\n" + std::string(100, 'y') + "\n",
                 {"x\n", "input:6:1: warning: this line after the last polynomial is not read\n" +
                             std::string(80, 'y') + "...\n^\n"}},
        FileCase{"blank lines at the end are no warning", "1\nx\n1\nx\n\n \t\n\r\n",
                 {"x\n", ""}},
        FileCase{"a name made of declared names, a coefficient before it",
                 "2\nx\ny\n1\n2xy -1\n",
                 {"2xy -1\n", "input:6:2: warning: `xy` is not declared; it is added as the "
                              "smallest variable (if it is meant as a product: write 2*x*y)\n"
                              "2xy -1\n ^\n"}},
        FileCase{"a name made of declared names after an exponent and after a fraction",
                 "2\nx\ny\n1\nx^2xy -1/2yx\n",
                 {"2x^2*xy -yx\n",
                  "input:6:4: warning: `xy` is not declared; it is added as the smallest variable "
                  "(if it is meant as a product: write x*y)\nx^2xy -1/2yx\n   ^\n"
                  "input:6:11: warning: `yx` is not declared; it is added as the smallest "
                  "variable (if it is meant as a product: write 1/2*y*x)\nx^2xy -1/2yx\n"
                  "          ^\n"}},
        FileCase{"a name holding a sign, though the header declares none",
                 "0\n1\nx\u00d7y -1\n",
                 {"x\u00d7y -1\n",
                  "input:4:1: warning: `x\u00d7y` is not declared; it is added as the smallest "
                  "variable (in a line of the canonical form, \u00b7, \u00d7 and \u2212 stand in "
                  "names: write * for a product and - for a minus)\nx\u00d7y -1\n^\n"}},
        FileCase{"blanks after a name are dropped", "2\nx \t\ny\n1\nx -y\n", {"x -y\n", ""}},
        FileCase{"a name declared again is read once, its line counted",
                 "3\nx\ny\nx\n1\nx -y\n",
                 {"x -y\n", "input:5:1: warning: `x` is declared twice: first on line 3; it is one "
                             "variable, and this line counts among the name lines\nx\n^\n"}}));

TEST(OrderLine, TakesTheNamesOtherSystemsGiveThePlainOrders) {
    // Letter case matters in part: dp and Dp name different orders, and DP names neither, so it
    // comes back unchanged, as revlex does. A line of blocks passes through too, losing only the
    // blank at its end.
    const std::vector<std::pair<const char*, const char*>> cases{
        {"lex", "lex"},         {"lex \t", "lex"},         {"Lex", "lex"},   {"lp", "lex"},
        {"plex", "lex"},        {"grlex", "grlex"},        {"Dp", "grlex"},  {"GLex", "grlex"},
        {"deglex", "grlex"},    {"dp", "grevlex"},         {"DegRevLex", "grevlex"},
        {"GRevLex", "grevlex"}, {"tdeg", "grevlex"},       {"grevlex(2), lex(1) ", "grevlex(2), lex(1)"},
        {"DP", "DP"},           {"revlex", "revlex"},
    };
    for (const auto& [line, read] : cases)
        EXPECT_EQ(orderLineRead(line), read) << line;
}

TEST(ReadingAFile, WarnsOfTheFirstTenUndeclaredNamesAndCountsTheRest) {
    std::string line = "x";
    for (int i = 1; i <= 12; ++i)
        line += " +a" + std::to_string(i);
    // The second polynomial uses a12 again and adds b, so thirteen different names are undeclared
    // in all, and the repeated one must not be counted twice.
    const Reading reading = readFile("1\nx\n2\n" + line + "\na12*b\n");
    std::string expected;
    for (int i = 1; i <= 10; ++i) {
        const std::string name = 'a' + std::to_string(i);
        // The blank ends the name, so that a1 cannot be taken for the start of a10. a1 is found at
        // index 3, which is column 4, and its caret then follows three blanks.
        const std::size_t column = line.find(name + ' ') + 1;
        expected += "input:5:" + std::to_string(column) + ": warning: `a" + std::to_string(i) +
                    "` is not declared; it is added as the smallest variable\n" + line + '\n' +
                    std::string(column - 1, ' ') + "^\n";
    }
    // Thirteen names less the ten reported leave a11, a12 and b. They are spread over two lines,
    // and the summary carries no line or column.
    expected += "input: warning: 3 more names are not declared; each is added as the smallest "
                "variable when first used\n";
    EXPECT_EQ(reading.diagnostics, expected);
}

// Fractions are cleared by a common multiple: 12 turns -3/4x*y +7/3 into -9x*y +28. Rows with an
// error expect no polynomial, even where the file ends after two good ones. A hint about a wrong
// count is expected only when the faulty line would fit in a neighbouring part of the file: `2` as
// a polynomial count, x^2 -1 as a polynomial, z as a name, but not `new y`. An error at the end of
// a line points one column past it.
INSTANTIATE_TEST_SUITE_P(
    MendedInput, ReadingAFile,
    ::testing::Values(
        FileCase{"rational coefficients", "2\nx\ny\n2\n1/2x +y\n-3/4x*y +7/3\n",
                 {"x +2y\n-9x*y +28\n", ""}},
        FileCase{"a zero denominator", "1\nx\n1\nx -1/0\n",
                 {"", "input:5:6: error: the denominator is 0\nx -1/0\n     ^\n"}},
        FileCase{"an operator character", "2\nx\ny\n1\nx*{y +1}\n",
                 {"", "input:6:3: error: '{' is not allowed in a polynomial\nx*{y +1}\n  ^\n"}},
        FileCase{"an operator character in a declared name", "1\nf(x)\n",
                 {"", "input:3:2: error: a variable name cannot contain '('\nf(x)\n ^\n"}},
        FileCase{"a control character in a declared name", "1\nx\x1b[2J\n1\nx\n",
                 {"", "input:3:2: error: a variable name cannot contain the control character "
                      "\\x1b\nx\\x1b[2J\n ^\n"}},
        FileCase{"the column counts characters", "1\n\xCE\xB1\n1\n\xCE\xB1\xCE\xB1 +\n",
                 {"", "input:5:5: error: expected a term after '+', found the end of the line\n"
                      "\xCE\xB1\xCE\xB1 +\n    ^\n"}},
        FileCase{"a variable count too large: the polynomial count is met",
                 "3\nx\ny\n2\nx\ny\n",
                 {"", "input:5:1: error: a variable name cannot begin with a digit (if this line "
                      "is the polynomial count, the variable count 3 may be too large)\n2\n^\n"}},
        FileCase{"a variable count too large: a polynomial is met",
                 "2\nx\nx^2 -1\n",
                 {"", "input:4:2: error: a variable name cannot contain '^' (if this line "
                      "is a polynomial, the variable count 2 may be too large)\nx^2 -1\n ^\n"}},
        FileCase{"a variable count too small: a name is met", "2\nx\ny\nz\n1\nx\n",
                 {"", "input:5:1: error: expected the polynomial count, a non-negative integer, "
                      "found 'z' (if this line is a variable name, the variable count may be too "
                      "small)\nz\n^\n"}},
        FileCase{"a count line that is no name gets no hint", "1\nx\nx +1\nx\n",
                 {"", "input:4:1: error: expected the polynomial count, a non-negative integer, "
                      "found 'x'\nx +1\n^\n"}},
        FileCase{"a name line that is neither gets no hint", "2\nx\nnew y\n",
                 {"", "input:4:4: error: a variable name cannot contain a blank\nnew y\n   ^\n"}},
        FileCase{"the file ends among the names", "3\nx\ny\n",
                 {"", "input: error: the file ends after line 4: expected 3 variable names, "
                      "found 2\n"}},
        FileCase{"the file ends among the polynomials", "1\nx\n3\nx\nx^2 -1\n",
                 {"", "input: error: the file ends after line 6: expected 3 polynomial lines, "
                      "found 2\n"}},
        FileCase{"the file ends before a count", "1\nx\n\n",
                 {"", "input: error: the file ends after line 4, before the polynomial count\n"}},
        FileCase{"a final carriage return ends the line", "1\nx\n1\nx -y\r",
                 {"x -y\n",
                  "input:5:4: warning: `y` is not declared; it is added as the smallest "
                  "variable\nx -y\n   ^\n"}}));

}  // namespace
}  // namespace groebner

namespace groebner {
namespace {

// Line 1's block orders: what each line reads as, or the column and message
// of its first fault.
TEST(BlockOrderLine, ReadsTheBlocksOrPointsAtTheFault) {
    // For a line that is accepted, `order` is set and the last two fields are not looked at; for a
    // fault, `column` counts from 1.
    struct Row {
        const char* line;
        const char* order;  // the name of what it reads as; nullptr for an error
        std::size_t column;
        const char* message;
    } const rows[] = {
        {"grevlex(2),lex(3)", "grevlex(2),lex(3)", 0, ""},
        {"grevlex(2),   grlex(2),lex(4)", "grevlex(2),grlex(2),lex(4)", 0, ""},
        {"grevlex(2),grlex(1),lex(4)", "grevlex(2),lex(5)", 0, ""},
        {"lex(2),lex(3)", "lex", 0, ""},
        {"grlex(7)", "grlex", 0, ""},
        {"grevlex(2) ,lex(3)", nullptr, 11, "expected ',' and the next block"},
        {"grevlex(2),lexx(3)", nullptr, 12, "unknown order block \"lexx\""},
        {"grevlex(0)", nullptr, 9, "a block covers at least one variable"},
        {"grevlex()", nullptr, 9, "expected the block's variable count"},
        {"grevlex(2", nullptr, 10, "expected ')'"},
        {"grevlex 2)", nullptr, 8, "expected '('"},
        {"grevlex(2),", nullptr, 12, "expected a block"},
        {"(2)", nullptr, 1, "expected a block"},
        {"lex(2147483648)", nullptr, 5, "larger than 2147483647"},
        {"lex(-1)", nullptr, 5, "expected the block's variable count"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        if (row.order != nullptr) {
            // The name shows that blocks are merged: grlex on one variable is the same order as
            // lex, so grlex(1),lex(4) becomes lex(5), and a block left on its own loses its count,
            // as lex(2),lex(3) gives lex.
            EXPECT_EQ(MonomialOrder::ofBlocks(parseBlockOrder(row.line)).name(), row.order);
            continue;
        }
        try {
            parseBlockOrder(row.line);
            // Reached only when the parser returns; without this line a faulty row that was
            // accepted would pass silently.
            ADD_FAILURE() << "no error";
        } catch (const TextError& error) {
            // Blanks are taken after a comma but not before one, so grevlex(2) ,lex(3) fails at
            // its blank, column 11. A line that ends too early is faulted one past its end:
            // `grevlex(2),` has 11 characters and gives 12.
            EXPECT_EQ(error.column(), row.column);
            // Only a part of the text has to match, so a row can leave out the rest of the
            // message.
            EXPECT_NE(std::string(error.what()).find(row.message), std::string::npos)
                << error.what();
        }
    }
}

}  // namespace
}  // namespace groebner
