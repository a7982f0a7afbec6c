// The variable table and the text form of polynomials: reading, canonical
// writing under each order, the round trip, and the errors with their columns.

#include "text/var_dump.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/algebra/plain_orders.h"
#include "text/output_format.h"
#include "text/variable_name.h"
#include "text_test_support.h"

namespace groebner {
namespace {

using testing::polynomial;

// A variable table is filled, polynomials are read into it from text and written back, and the
// result is compared with exact strings, with polynomials built term by term, or with the column
// and message of an error. Value-parameterized tests run the long tables of lines and names, and a
// typed test repeats the round trip under three monomial orders. The table links the steps:
// reading enters new names into it, and writing needs the same table to turn indices back into
// names. Tests on files write to a scratch stream, rewind it and read the bytes back.
VarDump tableOf(std::initializer_list<const char*> names) {
    VarDump vars;
    for (const char* name : names)
        vars.addVar(name);
    return vars;
}

// The position in the result is the variable's index, so comparing with a list checks the
// numbering as well as the names.
std::vector<std::string> namesOf(const VarDump& vars) {
    std::vector<std::string> names;
    for (unsigned i = 0; i < vars.getSize(); ++i)
        names.push_back(vars.getVar(i));
    return names;
}

// The polynomial is read completely before it is written, so names that the line adds are already
// in the table. The table is taken by non-const reference for that reason, and Order decides the
// sequence of terms.
template <class Order>
std::string rewritten(VarDump& vars, const std::string& line) {
    return vars.Polynomtostr(vars.strtoPolynom<GMPint>(line, Order()));
}

TEST(VarDump, KeepsTheFirstIndexOfARepeatedNameAndHasAFallbackName) {
    VarDump vars;
    EXPECT_EQ(vars.addVar("x"), 0);
    EXPECT_EQ(vars.addVar("y"), 1);
    EXPECT_EQ(vars.addVar("x"), 0);
    // Entering x again used up no index, so z gets 2 and not 3.
    EXPECT_EQ(vars.addVar("z"), 2);
    EXPECT_EQ(namesOf(vars), (std::vector<std::string>{"x", "y", "z"}));
    EXPECT_EQ(vars.getVar(3), "OMG!!! This variable has no name!");
    // The index lies above 2147483647, so it would turn negative in a signed 32-bit integer; the
    // lookup must still recognize it as past the end.
    EXPECT_EQ(vars.getVar(4000000000u), "OMG!!! This variable has no name!");
}

// -y^2 +3x^2*y -5 +x*z over x, y, z: the worked example of the text format.
TEST(VarDump, ReadsTheWorkedExampleTermByTerm) {
    VarDump vars = tableOf({"x", "y", "z"});
    // Factors are pairs of index and exponent: {1, 2} is y^2, and {{0, 2}, {1, 1}} is x^2*y. The
    // terms are added in the sequence of the line, not sorted, and the empty list is the constant
    // monomial.
    EXPECT_EQ((vars.strtoPolynom<GMPint>("-y^2 +3x^2*y -5 +x*z", LexLess())),
              polynomial<LexLess>({{-1, {{1, 2}}},
                                {3, {{0, 2}, {1, 1}}},
                                {-5, {}},
                                {1, {{0, 1}, {2, 1}}}}));
    EXPECT_EQ(vars.getSize(), 3u);
}

TEST(VarDump, WritesTheWorkedExampleInTheSequenceOfEachOrder) {
    VarDump vars = tableOf({"x", "y", "z"});
    const std::string line = "-y^2 +3x^2*y -5 +x*z";
    // The orders differ over x*z and y^2, both of degree 2. Lex and grlex put x*z first because it
    // has the higher power of x. Grevlex puts y^2 first because it has the lower power of z, the
    // last variable. The cubic term leads and the constant ends the line in all three.
    EXPECT_EQ(rewritten<LexLess>(vars, line), "3x^2*y +x*z -y^2 -5");
    EXPECT_EQ(rewritten<GrlexLess>(vars, line), "3x^2*y +x*z -y^2 -5");
    EXPECT_EQ(rewritten<GrevlexLess>(vars, line), "3x^2*y -y^2 +x*z -5");
}

struct Rewrite {
    const char* line;
    const char* written;
};
// GoogleTest finds this overload by argument-dependent lookup. Without it a failing parameter
// would be shown as the raw bytes of two pointers; PrintToString also quotes the line and escapes
// tabs.
void PrintTo(const Rewrite& r, std::ostream* out) {
    *out << ::testing::PrintToString(std::string(r.line));
}

class CanonicalForm : public ::testing::TestWithParam<Rewrite> {};

TEST_P(CanonicalForm, UnderLex) {
    // The table starts with x and y alone, so x > y decides the sequence of the expected text.
    VarDump vars = tableOf({"x", "y"});
    EXPECT_EQ(rewritten<LexLess>(vars, GetParam().line), GetParam().written);
}

// For 1/6x +1/4y -1 the lcm is 12, which gives 2x +3y -12. Fractions are not reduced first: 2/4x
// +1 is multiplied by 4, not by 2, and becomes 2x +4. Denominators of terms that vanish still
// count, so 1/2x -1/2x +y gives 2y and 0/7x +y gives 7y. In x^2147483000*y^647 the exponents add
// up to exactly 2147483647, the largest total degree. "2.x" is the coefficient 2 times a variable
// named ".x", which is why it is written back unchanged.
INSTANTIATE_TEST_SUITE_P(
    Lines, CanonicalForm,
    ::testing::Values(
        Rewrite{"", "0"}, Rewrite{"0", "0"}, Rewrite{"x -x", "0"}, Rewrite{"0x", "0"},
        Rewrite{"x +x", "2x"}, Rewrite{"x^1", "x"}, Rewrite{"x^2y", "x^2*y"},
        Rewrite{"007x", "7x"}, Rewrite{"5", "5"}, Rewrite{"-1", "-1"}, Rewrite{"1", "1"},
        Rewrite{"-x", "-x"}, Rewrite{"y*x", "x*y"}, Rewrite{"-y +x^2 -3x*y +1 -1", "x^2 -3x*y -y"},
        Rewrite{"x -y  \t", "x -y"},
        // An exponent 0 makes the factor 1.
        Rewrite{"x^0", "1"}, Rewrite{"x^0 +y", "y +1"}, Rewrite{"x^0*y", "y"},
        Rewrite{"3x^00*y^0", "3"},
        // A repeated variable multiplies out.
        Rewrite{"x*x", "x^2"}, Rewrite{"x^2y*x", "x^3*y"}, Rewrite{"y*x^2*y^3", "x^2*y^4"},
        // A "*" may stand between a coefficient and its monomial.
        Rewrite{"2*x^2 -3*y", "2x^2 -3y"},
        // The largest exponent and total degree.
        Rewrite{"x^2147483647", "x^2147483647"},
        Rewrite{"x^2147483000*y^647", "x^2147483000*y^647"},
        // Coefficients of any length.
        Rewrite{"123456789012345678901234567890123456789x -98765432109876543210987654321",
                "123456789012345678901234567890123456789x -98765432109876543210987654321"},
        Rewrite{"-000000000000000000001000000000000000000000y +1000000000000000000x",
                "1000000000000000000x -1000000000000000000000y"},
        // Fractions: the line is multiplied by the lcm of its denominators.
        Rewrite{"3/4x", "3x"}, Rewrite{"-1/2x*y +1", "-x*y +2"}, Rewrite{"7/3", "7"},
        Rewrite{"1/2x +1/3y", "3x +2y"}, Rewrite{"1/2x -1/2x +y", "2y"},
        Rewrite{"1/6x +1/4y -1", "2x +3y -12"}, Rewrite{"2/4x +1", "2x +4"},
        Rewrite{"3/4*x^2y", "3x^2*y"}, Rewrite{"0/7x +y", "7y"}, Rewrite{"6/0004", "6"},
        Rewrite{"x +1/123456789012345678901234567890", "123456789012345678901234567890x +1"},
        // A point may stand in a name, also right after a coefficient.
        Rewrite{"2.x", "2.x"}));

TEST(VarDump, EntersNewNamesInTheOrderTheyAreMet) {
    VarDump vars = tableOf({"x"});
    // The names b and a get the indices 1 and 2, and a smaller index means a larger variable, so b
    // is written before a.
    EXPECT_EQ(rewritten<LexLess>(vars, "b +a +x"), "x +b +a");
    // Neither c nor d is left in the result, since 0c vanishes and d^0 is 1, yet both names are
    // entered.
    EXPECT_EQ(rewritten<LexLess>(vars, "0c +d^0 +x"), "x +1");
    EXPECT_EQ(namesOf(vars), (std::vector<std::string>{"x", "b", "a", "c", "d"}));
}

TEST(VarDump, TellsWhichNamesTheLastLineAddedAndWhere) {
    VarDump vars = tableOf({"x"});
    vars.strtoPolynom<GMPint>("b +x*a^2 +b -a", LexLess());
    // The size is asserted, not just expected, because the lines below index the first two
    // entries.
    ASSERT_EQ(vars.newNames().size(), 2u);
    EXPECT_EQ(vars.newNames()[0].index, 1);
    EXPECT_EQ(vars.newNames()[0].column, 1u);
    EXPECT_EQ(vars.newNames()[1].index, 2);
    // The column is that of the first appearance: in "b +x*a^2 +b -a" the name a first stands at
    // byte 6. The later b and a are not reported again.
    EXPECT_EQ(vars.newNames()[1].column, 6u);
    // Reading another line starts the list afresh. All three names are known by now, so nothing is
    // left in it.
    vars.strtoPolynom<GMPint>("a*b*x", LexLess());
    EXPECT_TRUE(vars.newNames().empty());
}

TEST(VarDump, WritesMonomials) {
    VarDump vars = tableOf({"x", "y", "z"});
    // A monomial without factors is written as 1, since as a product it has that value.
    EXPECT_EQ(vars.Monomtostr(Monom()), "1");
    EXPECT_EQ(vars.Monomtostr(vars.strtoMonom("z^3*x")), "x*z^3");
    EXPECT_EQ(vars.Monomtostr(vars.strtoMonom("y^2z")), "y^2*z");
    EXPECT_EQ(vars.strtoMonom(""), Monom());
}

// The fixture holds no data. It exists to carry the order type, which the test body sees as
// TypeParam.
template <class Order>
class RoundTrip : public ::testing::Test {};
using Orders = ::testing::Types<LexLess, GrlexLess, GrevlexLess>;
// The type list goes through an alias because the preprocessor would split a list written in place
// at its commas.
TYPED_TEST_SUITE(RoundTrip, Orders);

TYPED_TEST(RoundTrip, ReadingTheWrittenFormGivesThePolynomialBack) {
    const std::vector<std::string> lines = {
        "-y^2 +3x^2*y -5 +x*z",
        "x1^3*x2 -x2^2 +alpha*x1 -1",
        "123456789012345678901234567890x^7*z -987654321098765432109876543210*y^2 +x*y*z",
        "-x", "42", "-17", "w_2^5 +w_2",
    };
    for (const std::string& line : lines) {
        // Some of the lines use names outside x, y, z, such as x1 and alpha. Reading the original
        // enters them, and reading the written form then finds the same indices, without which the
        // polynomials could not compare equal.
        VarDump vars = tableOf({"x", "y", "z"});
        const auto original = vars.strtoPolynom<GMPint>(line, TypeParam());
        const std::string written = vars.Polynomtostr(original);
        EXPECT_EQ((vars.strtoPolynom<GMPint>(written, TypeParam())), original) << line;
        // Writing must also be stable: the text read and written once more stays the same byte for
        // byte. It is compared with the written form and not with the source line, whose terms may
        // stand in another sequence.
        EXPECT_EQ(vars.Polynomtostr(vars.strtoPolynom<GMPint>(written, TypeParam())), written);
    }
}

TEST(VarDump, WritesABasisOneLineEach) {
    VarDump vars = tableOf({"x", "y"});
    std::vector<Polynom<GMPint>> basis;
    // The list is out of order on purpose for this check: y comes before x +1, although x is the
    // larger variable, and the file must keep the sequence given.
    for (const char* line : {"y", "x +1", "-x*y +2"})
        basis.push_back(vars.strtoPolynom<GMPint>(line, LexLess()));
    std::FILE* file = std::tmpfile();
    vars.fprintBasis(file, basis);
    // A stream open for both reading and writing must be repositioned between the two; this also
    // goes back to the first byte.
    std::rewind(file);
    std::string text;
    // The result of fgetc is kept in an int so that EOF stays distinct from every byte value.
    for (int c; (c = std::fgetc(file)) != EOF;)
        text += static_cast<char>(c);
    std::fclose(file);
    EXPECT_EQ(text, "y\nx +1\n-x*y +2\n");
}

// The text of a file written to a scratch stream by `write`.
template <class Write>
std::string writtenText(const Write& write) {
    // The callback writes to the stream and must leave it open, since it is rewound, read and
    // closed here. Closing it also removes the temporary file.
    std::FILE* file = std::tmpfile();
    write(file);
    std::rewind(file);
    std::string text;
    for (int c; (c = std::fgetc(file)) != EOF;)
        text += static_cast<char>(c);
    std::fclose(file);
    return text;
}

// The flat form of a basis is written byte for byte as its polynomials are,
// in every format: signs, coefficients of one and of many digits, constants,
// the polynomial 1, a variable that no term uses, and one name that only the
// last term uses.
TEST(VarDump, WritesAFlatBasisAsItsPolynomials) {
    // The variable w occurs in the last polynomial alone, so a writer that looked at just the
    // first ones would miss it.
    VarDump vars = tableOf({"x", "y", "z", "w"});
    std::vector<Polynom<GMPint>> basis;
    for (const char* line : {"1", "-y +2", "x^2*y -y^2 +3", "-x*y*z^3 +y^12 -5z",
                             "123456789012345678901234567890x -987654321098765432109876543210",
                             "x^3 +x*w"})
        basis.push_back(vars.strtoPolynom<GMPint>(line, GrevlexLess()));
    const FlatBasis flat = flatBasisOf(basis, vars.getSize());
    // With a different number of polynomials the comparisons below would say little, so the test
    // stops here.
    ASSERT_EQ(flat.size(), basis.size());
    for (const OutputFormat format : {OutputFormat::plain, OutputFormat::input, OutputFormat::json,
                                      OutputFormat::singular, OutputFormat::m2,
                                      OutputFormat::sympy}) {
        // The format is a scoped enumeration without a printed form, so a failure is labelled with
        // its number.
        SCOPED_TRACE(static_cast<int>(format));
        // The ring names grevlex because the polynomials above were read with GrevlexLess; the two
        // must agree for the output to describe the basis.
        const OutputRing ring{orderNames(MonomialOrder::grevlex, 4), 0, nullptr};
        // No expected text is spelled out. The overload for plain polynomials is the reference, so
        // this test shows that both forms agree, and not that a format is right in itself.
        EXPECT_EQ(writtenText([&](std::FILE* f) { writeBasis(f, format, vars, flat, ring); }),
                  writtenText([&](std::FILE* f) { writeBasis(f, format, vars, basis, ring); }));
    }
}

TEST(VarDump, ReadsPolynomialLinesAndPlacesTheirErrors) {
    VarDump vars;
    // The three lines end differently or fail: a plain newline, a carriage return with a newline,
    // and a blank where no term may begin. The reader has to drop the carriage return, because
    // strtoPolynom refuses one as a control character.
    LineReader reader(testing::streamOver("x -y\nx +y\r\n3 x\n"));
    // C++ does not fix which of the two arguments is evaluated first. Both read the same text, so
    // x and y get the same indices either way.
    EXPECT_EQ(rewritten<LexLess>(vars, "x -y"),
              vars.Polynomtostr(*vars.freadPolynom<GMPint>(reader, LexLess())));
    EXPECT_EQ(vars.Polynomtostr(*vars.freadPolynom<GMPint>(reader, LexLess())), "x +y");
    try {
        vars.freadPolynom<GMPint>(reader, LexLess());
        FAIL() << "no error for 3 x";
    } catch (const InputError& error) {
        // strtoPolynom throws a TextError that knows the column; reading through a LineReader
        // reports an InputError, which adds the line number and an excerpt.
        EXPECT_EQ(error.line(), 3u);
        EXPECT_EQ(error.column(), 3u);
        EXPECT_EQ(error.excerpt().shown, "3 x");
    }
    // The refused line has been consumed, so the next call meets the end of the input. That is
    // reported by an empty result, not by an exception.
    EXPECT_FALSE((vars.freadPolynom<GMPint>(reader, LexLess())));
}

// Unlike a comparison of whole messages, a part is enough here, so a case can name the words that
// matter to it.
struct Malformed {
    const char* line;
    std::size_t column;
    const char* complaint;  // a part of the message
};

void PrintTo(const Malformed& m, std::ostream* out) { *out << '"' << m.line << '"'; }

class PolynomialSyntaxError : public ::testing::TestWithParam<Malformed> {};

TEST_P(PolynomialSyntaxError, IsReportedAtItsColumn) {
    VarDump vars = tableOf({"x", "y"});
    try {
        vars.strtoPolynom<GMPint>(GetParam().line, LexLess());
        // FAIL returns from the test and throws nothing, so the handler below does not see it.
        FAIL() << "accepted";
    } catch (const TextError& error) {
        EXPECT_EQ(error.column(), GetParam().column) << error.what();
        EXPECT_NE(std::string(error.what()).find(GetParam().complaint), std::string::npos)
            << error.what();
    }
}

// Columns count bytes from 1, and the end of the line is one past the last byte: 3 for "x*". An
// exponent that is too large is reported at its first digit. Too large a total degree is reported
// at the factor that exceeds it: in x^1073741824y^1073741824 the sum is 2147483648, one too many,
// and y stands at column 13. A zero denominator is refused even under a zero numerator, as in
// 0/00x.
INSTANTIATE_TEST_SUITE_P(
    Lines, PolynomialSyntaxError,
    ::testing::Values(
        Malformed{"3 x", 3, "expected '+' or '-' after the blank between terms, found 'x'"},
        Malformed{"x  +y", 3, "expected '+' or '-' after the blank between terms, found a blank"},
        Malformed{"x *y", 3, "found '*'"},
        Malformed{"x #y", 3, "found '#'"},
        Malformed{"x +", 4, "expected a term after '+', found the end of the line"},
        Malformed{"x -  ", 4, "expected a term after '-'"},
        Malformed{"-", 2, "expected a term after '-'"},
        Malformed{"--x", 2, "expected a term after '-', found '-'"},
        Malformed{"x + y", 4, "expected a term after '+', found a blank"},
        Malformed{"*x", 1, "expected a term, found '*'"},
        Malformed{"x**y", 3, "expected a variable name after '*', found '*'"},
        Malformed{"x*", 3, "expected a variable name after '*', found the end of the line"},
        Malformed{"2*", 3, "expected a variable name after '*'"},
        Malformed{"x^", 3, "expected an exponent after '^', found the end of the line"},
        Malformed{"x^y", 3, "expected an exponent after '^', found 'y'"},
        Malformed{"^2", 1, "expected a term, found '^'"},
        Malformed{"2^3", 2, "'^' must follow a variable name"},
        Malformed{"x^2^3", 4, "'^' must follow a variable name"},
        Malformed{" x", 1, "a polynomial line cannot begin with a blank"},
        Malformed{"\tx", 1, "a polynomial line cannot begin with a tab"},
        Malformed{"+x", 1, "a polynomial line cannot begin with '+'"},
        Malformed{"x+y", 2, "'+' must follow a blank to begin a new term"},
        Malformed{"x -y-1", 5, "'-' must follow a blank"},
        Malformed{"2x^2+1", 5, "'+' must follow a blank"},
        Malformed{"x\t+y", 2, "tab"},
        Malformed{"x*2y", 3, "a variable name cannot begin with a digit"},
        Malformed{"x +.7", 4, "a variable name cannot begin with '.' and a digit"},
        Malformed{"x*.5y", 3, "a variable name cannot begin with '.' and a digit"},
        Malformed{"x^2147483648", 3, "the exponent is larger than 2147483647"},
        Malformed{"y +x^99999999999999999999999", 6, "the exponent is larger than 2147483647"},
        Malformed{"x^2147483647*y", 14,
                  "the total degree of the monomial is larger than 2147483647"},
        Malformed{"x^2147483647*x", 14, "the total degree"},
        Malformed{"x^1073741824y^1073741824", 13, "the total degree"},
        // Fractions.
        Malformed{"1/0", 3, "the denominator is 0"},
        Malformed{"0/00x +1", 3, "the denominator is 0"},
        Malformed{"x +1/0y", 6, "the denominator is 0"},
        Malformed{"1/x", 3, "expected the denominator after '/', a positive integer, found 'x'"},
        Malformed{"1/", 3, "expected the denominator after '/'"},
        Malformed{"1/-2", 3, "expected the denominator after '/'"},
        Malformed{"1/2/3", 4, "'/' is not allowed here"},
        Malformed{"x +1.5y", 5, "a coefficient has no decimal point: write a fraction"},
        Malformed{"1/2.5", 4, "a coefficient has no decimal point"},
        // Operator characters name themselves wherever they stand.
        Malformed{"x/2", 2, "'/' is not allowed here: it stands only in a coefficient"},
        Malformed{"/2x", 1, "'/' is not allowed here"},
        Malformed{"x +/2", 4, "'/' is not allowed here"},
        Malformed{"f(x)", 2, "'(' is not allowed in a polynomial"},
        Malformed{"(x)", 1, "'(' is not allowed in a polynomial"},
        Malformed{"x=1", 2, "'=' is not allowed in a polynomial"},
        Malformed{"x*y,", 4, "',' is not allowed in a polynomial"},
        Malformed{"2x^2;", 5, "';' is not allowed in a polynomial"},
        Malformed{"x*!y", 3, "'!' is not allowed in a polynomial"},
        Malformed{"2\\x", 2, "'\\' is not allowed in a polynomial"},
        // Control characters stand in no name and nowhere else.
        Malformed{"x\x1b", 2, "the control character \\x1b is not allowed in a polynomial"},
        Malformed{"x -y\r", 5, "the control character \\x0d"},
        Malformed{"x*\x01y", 3, "the control character \\x01"}));

// The column is that of the first byte that may not stand where it does, counted from 1, so "ab-"
// is refused at 3.
struct BadName {
    const char* name;
    std::size_t column;
};
// Quoting and escaping matter here, since several names contain tabs, carriage returns or escape
// bytes that would garble the test output.
void PrintTo(const BadName& b, std::ostream* out) {
    *out << ::testing::PrintToString(std::string(b.name));
}

class VariableNameRule : public ::testing::TestWithParam<BadName> {};

// The rule is the one that keeps written polynomials readable: a name holding an operator, such as
// a*b, would come back as a product of two others.
TEST_P(VariableNameRule, RejectsANameThatCannotBeReadBack) {
    try {
        checkVariableName(GetParam().name);
        FAIL() << "accepted \"" << GetParam().name << '"';
    } catch (const TextError& error) {
        EXPECT_EQ(error.column(), GetParam().column) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, VariableNameRule,
    ::testing::Values(BadName{"", 1}, BadName{"1x", 1}, BadName{"x y", 2}, BadName{"x\t", 2},
                      BadName{"a*b", 2}, BadName{"a^b", 2}, BadName{"a+b", 2},
                      BadName{"ab-", 3},
                      // Operators of ordinary notation.
                      BadName{"x/2", 2}, BadName{"f(x)", 2}, BadName{"a,b", 2},
                      BadName{"a;", 2}, BadName{"x=1", 2}, BadName{"a<b", 2},
                      BadName{"a>b", 2}, BadName{"!a", 1}, BadName{"#", 1},
                      BadName{"a%", 2}, BadName{"a&b", 2}, BadName{"a|b", 2},
                      BadName{"~a", 1}, BadName{"\"a\"", 1}, BadName{"$a", 1},
                      BadName{"a@b", 2}, BadName{"a?", 2}, BadName{"{a}", 1},
                      BadName{"a\\b", 2}, BadName{"`a`", 1},
                      // Control characters, a carriage return among them.
                      BadName{"y\r", 2}, BadName{"a\x1b[0m", 2}, BadName{"\x7f", 1},
                      BadName{"a\x01", 2},
                      // After a coefficient it would read as a decimal: 2.7.
                      BadName{".7", 1}));

// A point is refused only at the start and before a digit, so ".x" and "x.7" both pass. The last
// name is a single byte 0xFF, which is not valid UTF-8, so bytes above the ASCII range are
// accepted without being decoded.
TEST(VariableNameRule, AcceptsNamesThatCanBeReadBack) {
    for (const char* name :
         {"x", "x1", "alpha", "x_1", "X'", "a[2]", "x.y", ".x", "x.7", "\xCE\xB1", "\xFF"})
        EXPECT_NO_THROW(checkVariableName(name)) << name;
}

}  // namespace
}  // namespace groebner
