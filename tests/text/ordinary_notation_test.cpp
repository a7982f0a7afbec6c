// Ordinary notation: what it reads and how it expands, its errors and their
// hints, its limits, and that every line the canonical reader accepts reads
// the same through it (but for names it would split), and every file the same
// through the program's reading.

#include "text/ordinary_notation.h"

#include <gtest/gtest.h>

#include <gmp.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/algebra/plain_orders.h"
#include "text/header.h"
#include "text_test_support.h"

namespace groebner {
namespace {

namespace fs = std::filesystem;

// Ordinary notation is checked here from two sides: against fixed tables of lines, and against the
// canonical reader on the same input. The table tests read a line into a fresh variable table and
// compare the text written back, or the column and message of the TextError thrown. The later
// tests collect the shipped input files, read them line by line and then as whole files with both
// readers, and compare polynomials, variable names and warnings. Reading changes a variable table,
// since new names and the expansion tally are kept in it, so a table used for several readings
// carries state from one to the next.
VarDump xyz() {
    VarDump vars;
    for (const char* name : {"x", "y", "z"})
        vars.addVar(name);
    return vars;
}

// The same table serves reading and writing, so a name that the line adds, such as x2, can be
// written back. Terms come out in lex order with x > y > z > any added name.
std::string readBack(const std::string& line) {
    VarDump vars = xyz();
    return vars.Polynomtostr(readPolynomialLine<GMPint>(line, vars, LexLess(), Syntax::ordinary));
}

// The canonical text is that of the polynomial after its denominators are cleared, so it can
// differ from the line by a positive constant factor.
struct Pasted {
    const char* line;
    const char* canonical;
};

TEST(OrdinaryNotation, ReadsWhatPeoplePaste) {
    // Some results need working out. In "x/2 + 1/3" the denominators 2 and 3 have the lcm 6, which
    // gives 3x +2. "(x + y)/(-2)" is multiplied by 2, not by -2, so the minus signs stay. "1/2x"
    // is one half times x, not 1/(2x). A zero polynomial to the power 0 is 1. A blank may stand
    // for a product after a number or an exponent, as in "3 x" and "x^2 y", but not between two
    // bare names, which the next test refuses.
    const std::vector<Pasted> cases{
        {"x^2 + y^2 - 5", "x^2 +y^2 -5"},
        {"x^2+y^2-5", "x^2 +y^2 -5"},
        {"x^2  +\ty^2 -  5 ", "x^2 +y^2 -5"},
        {"\tx**2 - y ** 3", "x^2 -y^3"},
        {"2*(x+y)", "2x +2y"},
        {"2(x+y)", "2x +2y"},
        {"(x+1)^2*(y-1)", "x^2*y -x^2 +2x*y -2x +y -1"},
        {"(x+1)(x-1)", "x^2 -1"},
        {"-(x-y)", "-x +y"},
        {"+x", "x"},
        {"x \u2212 y", "x -y"},
        {"2\u00b7x \u00d7 y \u2212 3\u22c5z", "2x*y -3z"},
        {"x^2y", "x^2*y"},
        {"x^(2) - y^( 10 )", "x^2 -y^10"},
        {"x^2 y", "x^2*y"},
        {"3 x", "3x"},
        {"x2*x", "x*x2"},  // x2 is a name, and the smallest variable
        {"x/2 + 1/3", "3x +2"},
        {"(x + y)/(-2)", "-x -y"},
        {"1/2x - 1/2", "x -1"},
        {"2^3 x", "8x"},
        {"(x-x)^0", "1"},
        {"(x^2)^3 - (x*y)^2", "x^6 -x^2*y^2"},
        {"(x + y + z)^2 - (x + y + z)*(x + y + z)", "0"},
        {"   ", "0"},
    };
    for (const Pasted& pasted : cases)
        EXPECT_EQ(readBack(pasted.line), pasted.canonical) << pasted.line;
}

// The message is compared whole, so a change of wording in the reader must be repeated in the
// table.
struct Slip {
    const char* line;
    std::size_t column;  // in bytes, from 1
    const char* message;
};

TEST(OrdinaryNotation, RefusesSlipsWithAHint) {
    // Columns point at the byte where the trouble starts. "(x+y)" fills columns 1 to 5, so the
    // superscript after it is at 6, and an unexpected end of line is one past the last byte, as 4
    // for "x +". Hints are computed from the line: 2.50 becomes 5/2 in lowest terms, and "2x + 3y
    // = 5" is offered as 2x +3y -5. When the right side cannot be read, as in "x = (y", the
    // message stops before the suggestion. A comma with more text after it and a comma at the end
    // of the line get different advice.
    const std::vector<Slip> cases{
        {"x y", 3, "a product needs '*' here: write x*y"},
        {"2x y", 4, "a product needs '*' here: write x*y"},
        {"x (y+1)", 3, "a product needs '*' here: write x*(...)"},
        {"x 2", 3, "a product needs '*' here: write x*2"},
        {"x\u00b2 + 1", 2, "'\u00b2' is not read as an exponent: write x^2"},
        {"(x+y)\u00b3", 6, "'\u00b3' is not read as an exponent: write (x+y)^3"},
        {"x^2+y, x*y-1", 6,
         "',' separates polynomials here: write one polynomial per line, and their number in "
         "the polynomial count"},
        {"x; y", 2,
         "';' separates polynomials here: write one polynomial per line, and their number in "
         "the polynomial count"},
        {"2x + 3y = 5", 9, "a polynomial line holds no equation: write the equation as 2x +3y -5"},
        {"x = (y", 3, "a polynomial line holds no equation"},
        {"x +", 4, "expected a term after '+', found the end of the line"},
        {"(x + 1", 7, "expected ')' to close the '(' at column 1, found the end of the line"},
        {"x + 1)", 6, "this ')' closes no '('"},
        {"x^-1", 3, "an exponent is a non-negative integer"},
        {"x^y", 3, "expected an exponent after '^', found `y`"},
        {"x^2^3", 4, "a power of a power needs parentheses, as in (x^2)^3"},
        {"x/y", 3, "a divisor is a number: a polynomial line holds no fraction of polynomials"},
        {"x/(2-2)", 3, "the denominator is 0"},
        {"1.5x + 1", 2, "a coefficient has no decimal point: write a fraction, as in 3/2 for 1.5"},
        {"3.5x + 1", 2, "a coefficient has no decimal point: write a fraction, as in 7/2 for 3.5"},
        {"x - 2.50", 6, "a coefficient has no decimal point: write a fraction, as in 5/2 for 2.50"},
        {"x^2 + y,", 8,
         "',' ends the line: a polynomial line holds one polynomial and nothing after it; "
         "remove the ','"},
        {"x^{2} + 1", 3, "an exponent is written without braces: write ^2"},
        {"x^(2", 5, "expected ')' after the exponent, found the end of the line"},
        {"[x^2 - y]", 1,
         "`[x` is not declared, and its brackets do not pair: in a polynomial, parentheses "
         "group and brackets are part of names"},
        {"x + .5y", 5,
         "a variable name cannot begin with '.' and a digit: after a coefficient it would read as "
         "a decimal number"},
        {"x ! y", 3, "'!' is not allowed in a polynomial"},
        {"x^99999999999", 3, "the exponent is larger than 2147483647"},
        {"x^2147483647 * y", 14, "the total degree is larger than 2147483647"},
    };
    for (const Slip& slip : cases) {
        // A new table for each slip keeps names entered by one refused line from changing how the
        // next is read.
        VarDump vars = xyz();
        try {
            readPolynomialLine<GMPint>(slip.line, vars, LexLess(), Syntax::ordinary);
            // ADD_FAILURE records the failure and lets the loop go on to the remaining slips,
            // where FAIL would leave the test.
            ADD_FAILURE() << "accepted: " << slip.line;
        } catch (const TextError& error) {
            EXPECT_EQ(error.column(), slip.column) << slip.line;
            EXPECT_EQ(std::string(error.what()), slip.message) << slip.line;
        }
    }
}

TEST(OrdinaryNotation, RefusesExpansionsBeyondItsLimits) {
    const std::string tooLarge = "the expansion here is too large to read";
    // The two lines grow in different ways. The first would have 100002 * 100001 / 2 = 5000150001
    // terms, while the second has one term whose coefficient alone takes 2000000001 bits. Both
    // exponents stay below 2147483647, so the bound on exponents is not what refuses them.
    for (const char* line : {"(x+y+z)^100000", "(2x)^2000000000"}) {
        VarDump vars = xyz();
        try {
            readOrdinaryNotation<GMPint>(line, vars, LexLess());
            ADD_FAILURE() << "accepted: " << line;
        } catch (const TextError& error) {
            // Just the beginning of the message is fixed here; what follows it may vary with the
            // line.
            EXPECT_EQ(std::string(error.what()).substr(0, tooLarge.size()), tooLarge) << line;
        }
    }
    // Within the limits: the terms of (x+y+z)^30, the coefficient of (2x)^1000000.
    const auto read = [](const std::string& line) {
        VarDump vars = xyz();
        return readOrdinaryNotation<GMPint>(line, vars, LexLess());
    };
    // A power n of three variables has (n+2)(n+1)/2 terms, and 32 * 31 / 2 = 496.
    EXPECT_EQ(read("(x+y+z)^30").getTerms().size(), 496u);
    // The coefficient is 2^1000000, a one followed by 1000000 zero bits.
    EXPECT_EQ(read("(2x)^1000000").leadingCoef().bits(), 1000001u);
    // The line stands for plain x, so there is nothing to expand: it is the depth of the
    // parentheses that gets it refused.
    const std::string deep = std::string(1000, '(') + "x" + std::string(1000, ')');
    EXPECT_THROW(read(deep), TextError);
    // The allowance of products is the input's: a line fits alone, not once
    // the lines before it took the rest.
    VarDump vars = xyz();
    EXPECT_NO_THROW((readOrdinaryNotation<GMPint>("(x+y+z)^30", vars, LexLess())));
    // The tally is held by reference, so the assignment below changes the table's own count. It
    // sets the products used to the whole allowance, a fixed part plus a part for each byte
    // tallied, and the line that was just accepted must then be refused.
    VarDump::ExpansionTally& tally = vars.expansionTally();
    tally.products = ordinary::maxWork + ordinary::workPerByte * tally.bytes;
    EXPECT_THROW((readOrdinaryNotation<GMPint>("(x+y+z)^30", vars, LexLess())), TextError);
}

// Long sums and products of constants against their canonical forms: the
// same polynomial and the same line denominator, like terms combined.
TEST(OrdinaryNotation, CombinesLikeTermsAndConstantsAsTheCanonicalReaderDoes) {
    // The sum x/2 + x/3 + ... + x/3000 is one like term with 2999 different denominators. The
    // canonical text puts each fraction before its variable, as 1/2x +1/3x.
    std::string harmonic, harmonicCanonical;
    for (int k = 2; k <= 3000; ++k) {
        harmonic += (k == 2 ? "x/" : " + x/") + std::to_string(k);
        harmonicCanonical += (k == 2 ? "1/" : " +1/") + std::to_string(k) + "x";
    }
    std::string distinct, distinctCanonical;
    // Here the 300 monomials all differ, so nothing combines, while the denominators run through
    // 2, 3, 4, 5, 6, 7, 1 and repeat. The denominator 1 is written out too, as "/1" on one side
    // and "1/1" on the other.
    for (int k = 1; k <= 300; ++k) {
        const std::string monomial = "x^" + std::to_string(k) + "*y";
        distinct += (k == 1 ? "" : " - ") + monomial + "/" + std::to_string(k % 7 + 1);
        distinctCanonical += (k == 1 ? "1/" : " -1/") + std::to_string(k % 7 + 1) + monomial;
    }
    // GMP computes 3^4000 independently of the readers, as the single denominator that 4000
    // divisions by 3 must come to.
    mpz_t power;
    mpz_init(power);
    mpz_ui_pow_ui(power, 3, 4000);
    char* digits = mpz_get_str(nullptr, 10, power);
    const std::string thirds = "x" + [] {
        std::string divisions;
        for (int k = 0; k < 4000; ++k)
            divisions += "/3";
        return divisions;
    }();
    // The digits are copied into a string before they are released. With a null buffer mpz_get_str
    // allocates through GMP's allocator, which is malloc unless replaced, hence std::free.
    const std::string thirdsCanonical = "1/" + std::string(digits) + "x";
    std::free(digits);
    mpz_clear(power);
    // In the fifth case 2*3*5/7 is 30/7 and 1/2 * 1/3 is 1/6. In the last, dividing by 1/2
    // doubles, so x/(1/2)/9 is 2/9x.
    const std::vector<std::pair<std::string, std::string>> cases{
        {harmonic, harmonicCanonical},
        {distinct, distinctCanonical},
        {thirds, thirdsCanonical},
        {"x/2 - x/2 + y/3 + y/3", "1/2x -1/2x +2/3y"},
        {"2*3*x*5/7 - (x/2)*(y/3)", "30/7x -1/6x*y"},
        {"x*(1/3)*(1/3) - x/(1/2)/9", "1/9x -2/9x"},
    };
    for (const auto& [ordinary, canonical] : cases) {
        VarDump byOrdinary = xyz();
        VarDump byCanonical = xyz();
        // Comparing polynomials alone would not be enough, because x/2 and x/3 both become x once
        // cleared. The denominators 2 and 3 tell them apart.
        GMPint ordinaryDenominator, canonicalDenominator;
        const auto read = readOrdinaryNotation<GMPint>(ordinary, byOrdinary, LexLess(),
                                                             &ordinaryDenominator);
        const auto expected = readPolynomialLine<GMPint>(canonical, byCanonical, LexLess(),
                                                               Syntax::canonical,
                                                               &canonicalDenominator);
        // Polynomials refer to variables by index, so they can be compared across two tables
        // because both start with x, y, z and these lines add no name. The message is cut to 80
        // bytes since some lines run to thousands.
        EXPECT_TRUE(read == expected) << canonical.substr(0, 80);
        EXPECT_FALSE(ordinaryDenominator != canonicalDenominator) << canonical.substr(0, 80);
    }
}

// A byte outside ASCII does not by itself split a name, as the Greek letter shows. Superscript
// digits, the middle dot, the minus sign U+2212 and the no-break space do, since ordinary notation
// gives them a meaning of their own.
TEST(OrdinaryNotation, TellsTheNamesItWouldSplit) {
    for (const char* name : {"x", "x2", "a[2]", "y'", "\u03b1", "x.y"})
        EXPECT_TRUE(ordinary::standsAsOneName(name)) << name;
    for (const char* name : {"x\u00b2", "\u2070", "a\u00b7b", "a\u2212b", "a\u00a0b"})
        EXPECT_FALSE(ordinary::standsAsOneName(name)) << name;
}

// The files that ship: every case, benchmark system, example and fuzz seed.
std::vector<fs::path> shippedInputs() {
    // The macro names a test data folder, and the root of the source tree lies two levels above
    // it.
    const fs::path root = fs::path(GROEBNER_TEST_DATA) / ".." / "..";
    std::vector<fs::path> files{root / "examples" / "input"};
    for (const fs::path& folder : {root / "bench" / "inputs", root / "tests" / "fuzz" / "corpus" /
                                                                 "reader_fuzz"})
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file())
                files.push_back(entry.path());
    // Each driver case is a folder of its own; one without a file named "input" is passed over.
    // Directory iteration has no fixed order, so the callers depend on counts and comparisons, not
    // on positions.
    for (const auto& entry : fs::directory_iterator(root / "tests" / "driver" / "cases"))
        if (fs::is_regular_file(entry.path() / "input"))
            files.push_back(entry.path() / "input");
    return files;
}

std::string contentOf(const fs::path& file) {
    // Binary mode keeps carriage returns and other bytes as they are on disk, on every platform. A
    // file that cannot be opened yields empty text.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Equal up to a positive constant factor, as clearing denominators leaves them.
bool proportional(const Polynom<GMPint>& a, const Polynom<GMPint>& b) {
    // A null polynomial has no leading coefficient to scale by, so it is settled first and matches
    // only another null one.
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    const GMPint ca = a.leadingCoef();
    const GMPint cb = b.leadingCoef();
    // Multiplying crosswise avoids division: for 2x +4 and x +2 it compares (2x +4)*1 with (x
    // +2)*2. The sign test is needed because x and -x would also agree crosswise.
    return (ca < 0L) == (cb < 0L) && a * cb == b * ca;
}

TEST(OrdinaryNotation, ReadsEveryCanonicalLineOfTheShippedFilesAlike) {
    std::size_t lines = 0;
    for (const fs::path& file : shippedInputs()) {
        std::istringstream text(contentOf(file));
        for (std::string line; std::getline(text, line);) {
            // The table starts empty for each line, so indices follow the order in which this line
            // names its variables, and the two readers can be checked for entering them alike.
            VarDump canonical;
            Polynom<GMPint> expected;
            try {
                expected = canonical.strtoPolynom<GMPint>(line, GrevlexLess());
            } catch (const TextError&) {
                // Lines are taken without regard to their role in the file. A header line that
                // happens to read as a polynomial, such as an order name taken for a variable, is
                // compared as well.
                continue;
            }
            // A name that ordinary notation splits is read by the canonical
            // reader alone, as readPolynomialLine tries it first.
            bool splits = false;
            for (unsigned index = 0; index < canonical.getSize(); ++index)
                splits = splits || !ordinary::standsAsOneName(canonical.getVar(index));
            if (splits)
                continue;
            ++lines;
            VarDump ordinary;
            Polynom<GMPint> read;
            try {
                read = readOrdinaryNotation<GMPint>(line, ordinary, GrevlexLess());
            } catch (const TextError& error) {
                ADD_FAILURE() << file << ": `" << line << "`: " << error.what();
                continue;
            }
            EXPECT_TRUE(proportional(read, expected)) << file << ": " << line;
            // Equal sizes are required before names are compared by index, because getVar answers
            // with a fallback name past the end of the table.
            ASSERT_EQ(ordinary.getSize(), canonical.getSize()) << file << ": " << line;
            for (unsigned index = 0; index < canonical.getSize(); ++index)
                EXPECT_EQ(ordinary.getVar(index), canonical.getVar(index)) << file;
        }
    }
    // Without a lower bound the test would pass even if nearly all lines were skipped.
    EXPECT_GT(lines, 1000u);
}

// A whole file read as the program reads it, in one syntax: the polynomials
// written out, the warnings, or the error.
template <class Order>
std::string readingOf(LineReader& input, Syntax syntax) {
    // Warnings arrive while the file is being read, so they come before the polynomials. If an
    // error ends the reading, the warnings gathered so far stay and the diagnostic follows them.
    std::string outcome;
    try {
        VarDump vars;
        // The caller has already consumed the line with the order. The names must be read next,
        // both to move the reader on and to fix the variable indices that the polynomials use.
        readVariableNames(input, vars);
        const auto polynomials = readPolynomials(
            input, vars, Order(),
            [&](const InputWarning& warning) { outcome += formatWarning("input", warning); },
            syntax);
        for (const auto& polynomial : polynomials)
            outcome += vars.Polynomtostr(polynomial) + '\n';
    } catch (const InputError& error) {
        outcome += formatDiagnostic("input", error);
    }
    return outcome;
}

// The order is a template argument of the reading, so the name on the first line is turned into a
// type here. The fixed answers for other input do not depend on the syntax, so such a file
// compares equal.
std::string readingOf(const std::string& text, Syntax syntax) {
    LineReader input(testing::streamOver(text));
    if (!input.next())
        return "empty";
    if (input.text() == "lex")
        return readingOf<LexLess>(input, syntax);
    if (input.text() == "grlex")
        return readingOf<GrlexLess>(input, syntax);
    if (input.text() == "grevlex")
        return readingOf<GrevlexLess>(input, syntax);
    return "no order";
}

TEST(OrdinaryNotation, ReadsEveryShippedFileThatTheCanonicalGrammarAcceptsTheSame) {
    std::size_t compared = 0;
    for (const fs::path& file : shippedInputs()) {
        const std::string text = contentOf(file);
        const std::string canonical = readingOf(text, Syntax::canonical);
        if (canonical.find(": error: ") != std::string::npos)
            continue;  // refused today: the superset may read it
        // The outcome includes the warnings, so the two syntaxes must agree on these and not just
        // on the polynomials.
        EXPECT_EQ(readingOf(text, Syntax::ordinary), canonical) << file;
        ++compared;
    }
    EXPECT_GT(compared, 100u);
}

}  // namespace
}  // namespace groebner
