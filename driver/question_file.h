#pragma once
// The polynomial file of a question (--reduce FILE, --verify FILE): one
// polynomial a line in the input syntax, read over the run's variable table.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "algebra/gmpint.h"
#include "algebra/polynom.h"
#include "driver/options.h"
#include "text/header.h"
#include "text/input_error.h"
#include "text/line_reader.h"
#include "text/ordinary_notation.h"
#include "text/var_dump.h"

namespace groebner {

// An error in a question's file, which its diagnostic names instead of INPUT.
class QuestionFileError : public InputError {
public:
    QuestionFileError(std::string fileName, const InputError& error)
        : InputError(error), fileName_(std::move(fileName)) {}
    const std::string& fileName() const { return fileName_; }

private:
    std::string fileName_;
};

// The grammar of the run's polynomial lines, the input's and a question file's.
inline Syntax syntaxOf(const Options& options) {
    return options.strict ? Syntax::canonical : Syntax::ordinary;
}

struct QuestionLine {
    Polynom<GMPint> polynomial;  // the line times `denominator`
    GMPint denominator;                 // the lcm of the line's denominators
    std::string text;                   // without the blanks at its end
    std::size_t number = 0;             // from 1
};

// Whether a first line names a monomial order, as an input file's does, and
// not one of the run's variables.
inline bool namesAnOrder(const std::string& text, const VarDump& vars) {
    const std::string_view line = detail::withoutTrailingBlanks(text);
    for (unsigned v = 0; v < vars.getSize(); ++v)
        if (vars.getVar(v) == line)
            return false;
    return line == "lex" || line == "grlex" || line == "grevlex" ||
           ((line.starts_with("lex(") || line.starts_with("grlex(") ||
             line.starts_with("grevlex(")) &&
            line.ends_with(')'));
}

// The header of a whole input file at line 1 (as --format input writes it):
// its order must be the run's (`order`, as that format writes it) and every
// name it declares one of the run's. The count of its polynomial lines.
inline int readQuestionHeader(LineReader& input, const VarDump& vars, const std::string& order) {
    const std::string_view named = detail::withoutTrailingBlanks(input.text());
    if (named != order)
        input.fail(1, "the file's order, " + std::string(named) + ", is not the input's, " +
                          order);
    VarDump declared;
    readVariableNames(input, declared);
    for (unsigned d = 0; d < declared.getSize(); ++d) {
        unsigned v = 0;
        while (v < vars.getSize() && vars.getVar(v) != declared.getVar(d))
            ++v;
        if (v == vars.getSize())
            throw InputError("the file declares `" + declared.getVar(d) +
                             "`, which is no variable of the input");
    }
    const int count = readCount(input, "polynomial count");
    if (count > 0)
        input.skipBlankLines();
    return count;
}

// Every line of the file at `path` ("-": standard input) as a polynomial;
// an empty line is 0. The polynomials are under `order`. With `orderName`
// (the run's order, as an input file names it), the file may also be a whole
// input file, whose header is checked and whose polynomial lines are read.
inline std::vector<QuestionLine> readQuestionFile(const std::string& path, VarDump& vars,
                                                  const MonomLess& order, Syntax syntax,
                                                  const std::string* orderName = nullptr) {
    const std::string name = path == "-" ? "<stdin>" : path;
    std::vector<QuestionLine> lines;
    try {
        std::FILE* stream = path == "-" ? stdin : std::fopen(path.c_str(), "r");
        if (stream == nullptr)
            throw InputError(std::string("cannot open the file: ") + std::strerror(errno));
        LineReader input(stream);
        std::optional<int> counted;  // the polynomial lines a header announces
        bool pending = false;        // a first line that is a polynomial, already read
        if (orderName != nullptr && input.next()) {
            if (namesAnOrder(input.text(), vars))
                counted = readQuestionHeader(input, vars, *orderName);
            else
                pending = true;
        }
        while ((!counted || static_cast<int>(lines.size()) < *counted) &&
               (std::exchange(pending, false) || input.next())) {
            QuestionLine line;
            try {
                line.polynomial = readPolynomialLine<GMPint>(input.text(), vars, order, syntax,
                                                             &line.denominator);
            } catch (const TextError& error) {
                input.fail(error.column(), error.what());
            }
            line.text = detail::withoutTrailingBlanks(input.text());
            line.number = input.number();
            lines.push_back(std::move(line));
        }
        if (counted) {
            if (static_cast<int>(lines.size()) < *counted)
                failAtEnd(input, *counted, static_cast<int>(lines.size()), "polynomial line");
            if (input.skipBlankLines() && input.next())
                input.fail(1, "a line after the last of the " +
                                  countOf(*counted, "polynomial line") + " that the header counts");
        }
    } catch (const InputError& error) {
        throw QuestionFileError(name, error);
    }
    return lines;
}

}  // namespace groebner
