#pragma once
// The polynomial file of a question (--reduce FILE, --verify FILE): one
// polynomial a line in the input syntax, read over the run's variable table.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "algebra/gmpint.h"
#include "algebra/polynom.h"
#include "driver/options.h"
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

// Every line of the file at `path` ("-": standard input) as a polynomial;
// an empty line is 0. The polynomials are under `order`.
inline std::vector<QuestionLine> readQuestionFile(const std::string& path, VarDump& vars,
                                                  const MonomLess& order, Syntax syntax) {
    const std::string name = path == "-" ? "<stdin>" : path;
    std::vector<QuestionLine> lines;
    try {
        std::FILE* stream = path == "-" ? stdin : std::fopen(path.c_str(), "r");
        if (stream == nullptr)
            throw InputError(std::string("cannot open the file: ") + std::strerror(errno));
        LineReader input(stream);
        while (input.next()) {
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
    } catch (const InputError& error) {
        throw QuestionFileError(name, error);
    }
    return lines;
}

}  // namespace groebner
