#pragma once
// The questions about the ideal I of the input that a run may answer instead
// of writing its basis: the invariants of Q[x]/I (--invariants), the normal
// forms of the polynomials of a file (--reduce FILE), whether a file holds
// a Gröbner basis of I (--verify FILE), and the cofactors of a file's
// polynomials over the input's (--lift FILE), and the prime components
// (--components). The library answers them; this reads the files and writes
// the answers.

#include <gmpxx.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "algebra/gmpint.h"
#include "algebra/hilbert_series.h"
#include "algebra/polynom.h"
#include "algebra/progress.h"
#include "algebra/statistics.h"
#include "driver/interrupt.h"
#include "driver/library_system.h"
#include "driver/options.h"
#include "driver/output.h"
#include "driver/question_file.h"
#include "driver/solver_options.h"
#include "solver/plain_form.h"
#include "solver/solver.h"
#include "text/output_format.h"
#include "text/variable_name.h"
#include "text/var_dump.h"

namespace groebner {

// The exit status of --verify when the file is no Gröbner basis of I.
inline constexpr int notABasisStatus = 3;

inline bool asksAQuestion(const Options& options) {
    return options.invariants || !options.reducePath.empty() || !options.verifyPath.empty() ||
           !options.liftPath.empty() || options.components;
}

// A line of the file of --lift that is not in I: the run ends with the exit
// status of --verify's "no", nothing written.
class NotInIdeal : public QuestionFileError {
public:
    using QuestionFileError::QuestionFileError;
};

// The library's answer to a question, with SIGINT watched; Interrupted when
// it came. What it went without is added to `shortfall`.
template <class Ask>
auto askLibrary(solver::ThreadShortfall& shortfall, Ask&& ask) {
    decltype(ask()) answer;
    {
        const InterruptWatch watch;
        answer = ask();
    }
    shortfall.update(answer.shortfall);
    if (answer.cancelled)
        throw Interrupted{};
    return answer;
}

// "1 +2t -t^3": a polynomial in t, ascending, in the input syntax.
inline std::string ascendingText(const std::vector<mpz_class>& coefficients) {
    std::string text;
    for (std::size_t k = 0; k < coefficients.size(); ++k) {
        const mpz_class& c = coefficients[k];
        if (c == 0)
            continue;
        if (!text.empty())
            text += c > 0 ? " +" : " ";
        if (k == 0 || (c != 1 && c != -1))
            text += c.get_str();
        else if (c == -1)
            text += '-';
        if (k >= 1)
            text += 't';
        if (k >= 2)
            text += '^' + std::to_string(k);
    }
    return text.empty() ? "0" : text;
}

// The series as the reduced fraction P(t)/(1 -t)^d.
inline std::string seriesText(const HilbertInvariants& invariants) {
    const std::string numerator = ascendingText(invariants.numerator);
    if (invariants.dimension <= 0)
        return numerator;
    std::string text = invariants.numerator.size() > 1 ? "(" + numerator + ")" : numerator;
    text += "/(1 -t)";
    if (invariants.dimension > 1)
        text += '^' + std::to_string(invariants.dimension);
    return text;
}

// The Hilbert polynomial in s, through the writer of polynomials.
inline std::string hilbertPolynomialText(const std::vector<mpq_class>& coefficients) {
    VarDump names;
    names.addVar("s");
    Polynom<mpq_class> polynomial(MonomialOrder::grlex);
    for (std::size_t k = 0; k < coefficients.size(); ++k) {
        Monom power;
        if (k > 0)
            power[0] = static_cast<std::uint32_t>(k);
        polynomial.addNom(std::move(power), coefficients[k]);
    }
    return names.Polynomtostr(polynomial);
}

// A Hilbert polynomial of high degree as the sum of c_j binomial(s + k, k),
// k = d - 1 - j: "binomial(s +4998, 4998) -2*binomial(s +4997, 4997)".
inline std::string binomialFormText(const HilbertInvariants& invariants) {
    std::string text;
    for (std::size_t j = 0; j < invariants.binomialCoefficients.size(); ++j) {
        const mpz_class& c = invariants.binomialCoefficients[j];
        if (c == 0)
            continue;
        const std::size_t k = static_cast<std::size_t>(invariants.dimension) - 1 - j;
        if (!text.empty())
            text += c > 0 ? " +" : " -";
        else if (c < 0)
            text += '-';
        const mpz_class magnitude = abs(c);
        if (k == 0) {
            text += magnitude.get_str();
            continue;
        }
        if (magnitude != 1)
            text += magnitude.get_str() + '*';
        text += "binomial(s +" + std::to_string(k) + ", " + std::to_string(k) + ')';
    }
    return text.empty() ? "0" : text;
}

// The Hilbert polynomial as written: in the powers of s, or above degree 32
// in the binomial form.
inline std::string hilbertPolynomialLine(const HilbertInvariants& invariants) {
    return invariants.expanded ? hilbertPolynomialText(invariants.polynomial)
                               : binomialFormText(invariants);
}

inline std::string invariantsText(const HilbertInvariants& invariants, bool proven) {
    std::string text = "dimension: " + std::to_string(invariants.dimension) + '\n';
    text += "degree: " + invariants.degree.get_str() + '\n';
    text += "solutions: " +
            (invariants.dimension > 0 ? std::string("infinite") : invariants.degree.get_str()) +
            '\n';
    text += "hilbert series: " + seriesText(invariants) + '\n';
    text += "hilbert polynomial: " + hilbertPolynomialLine(invariants) + '\n';
    if (!proven)
        text += "proof: none\n";
    return text;
}

// The byte column (from 1) where the name stands in the line as a whole name,
// not inside a longer one; 1 when it is not found so.
inline std::size_t columnOfName(const std::string& line, const std::string& name) {
    for (std::size_t at = line.find(name); at != std::string::npos;
         at = line.find(name, at + 1)) {
        const std::size_t end = at + name.size();
        if ((at == 0 || !isNameCharacter(line[at - 1]) ||
             std::isdigit(static_cast<unsigned char>(line[at - 1])) != 0) &&
            (end == line.size() || !isNameCharacter(line[end])))
            return at + 1;
    }
    return 1;
}

// The same as a JSON object; the numbers as integers, the solutions null
// when infinitely many.
inline std::string invariantsJson(const HilbertInvariants& invariants, bool proven) {
    std::string numerator;
    for (std::size_t k = 0; k < invariants.numerator.size(); ++k)
        numerator += (k == 0 ? "" : ", ") + invariants.numerator[k].get_str();
    const std::string degree = invariants.degree.get_str();
    return "{\n  \"dimension\": " + std::to_string(invariants.dimension) +
           ",\n  \"degree\": " + degree +
           ",\n  \"solutions\": " + (invariants.dimension > 0 ? "null" : degree) +
           ",\n  \"hilbert_series\": " + jsonString(seriesText(invariants)) +
           ",\n  \"hilbert_series_numerator\": [" + numerator +
           "],\n  \"hilbert_polynomial\": " +
           jsonString(hilbertPolynomialLine(invariants)) +
           ",\n  \"proven\": " + (proven ? "true" : "false") + "\n}\n";
}

inline void writeText(const std::string& path, const std::string& text) {
    writeOutput(path, [&](std::FILE* output) { std::fputs(text.c_str(), output); });
}

// The invariants from the leading monomials of the grevlex basis, whatever
// order the input names: proven from the proven basis; from primes alone with
// --probabilistic; over Z/P exact.
inline void answerInvariants(const solver::System& system, const Options& options,
                             Progress& progress, Statistics& statistics,
                             solver::ThreadShortfall& shortfall) {
    const solver::Invariants answer = askLibrary(shortfall, [&] {
        return solver::invariants(system, solverOptions(options, progress, statistics));
    });
    HilbertInvariants invariants;
    invariants.dimension = answer.dimension;
    invariants.degree = mpz_class(answer.degree);
    for (const auto& coefficient : answer.seriesNumerator)
        invariants.numerator.emplace_back(coefficient);
    for (const auto& coefficient : answer.hilbertPolynomial)
        invariants.polynomial.emplace_back(coefficient);
    invariants.expanded = answer.hilbertPolynomialExpanded;
    for (const auto& coefficient : answer.hilbertBinomialCoefficients)
        invariants.binomialCoefficients.emplace_back(coefficient);
    writeText(writtenPath(options), options.format == OutputFormat::json
                                        ? invariantsJson(invariants, answer.proven)
                                        : invariantsText(invariants, answer.proven));
}

// The lines of a question file as the library's plain polynomials, their
// coefficients the lines' own fractions.
inline std::vector<solver::Polynomial> plainLines(const std::vector<QuestionLine>& lines) {
    std::vector<solver::Polynomial> plain;
    plain.reserve(lines.size());
    for (const auto& line : lines)
        plain.push_back(solver::plainPolynomial(line.polynomial, line.denominator));
    return plain;
}

// The question file's lines, none of which may name a variable that
// --eliminate removes (eliminated[v], for the variables before the file):
// the question is about the ideal in the others.
inline std::vector<QuestionLine> readQuestionLines(const std::string& path, VarDump& vars,
                                                   const MonomLess& order,
                                                   const std::string& orderName,
                                                   const std::vector<bool>& eliminated,
                                                   const Options& options) {
    // The file may come as --format input writes a basis.
    auto lines = readQuestionFile(path, vars, order, syntaxOf(options), &orderName);
    for (const auto& line : lines)
        for (const auto& [monomial, coefficient] : line.polynomial.getTerms())
            for (const auto& [variable, exponent] : monomial.getExponents())
                if (exponent != 0 && variable < eliminated.size() && eliminated[variable])
                    throw QuestionFileError(
                        displayName(path, "<stdin>"),
                        InputError(line.number, columnOfName(line.text, vars.getVar(variable)),
                                   line.text,
                                   "`" + vars.getVar(variable) +
                                       "` is eliminated by --eliminate: the question is about "
                                       "the ideal in the other variables"));
    return lines;
}

// The opening of a JSON answer: the variables' names, then the key of the
// list that follows.
inline std::string jsonOpening(const VarDump& names, const char* list) {
    std::string text = "{\n  \"variables\": [";
    for (unsigned v = 0; v < names.getSize(); ++v)
        text += (v == 0 ? "" : ", ") + jsonString(names.getVar(v));
    return text + "],\n  \"" + list + "\": [";
}

// The normal form of every polynomial of the file modulo the reduced basis
// under the input's order, one line each (or one string each of a JSON list);
// how many.
inline std::size_t answerReduce(const std::vector<Polynom<GMPint>>& polynomials,
                                const MonomialOrder& order, VarDump& vars,
                                const std::vector<bool>& eliminated, const Options& options,
                                Progress& progress, Statistics& statistics,
                                solver::ThreadShortfall& shortfall) {
    const MonomLess less(order);
    const auto lines = readQuestionLines(options.reducePath, vars, less,
                                         orderNames(order, static_cast<unsigned>(vars.getSize())).input,
                                         eliminated, options);
    const std::size_t variables = vars.getSize();
    const solver::NormalForms answer = askLibrary(shortfall, [&] {
        return solver::normalForms(librarySystem(polynomials, order, variables),
                                   plainLines(lines),
                                   solverOptions(options, progress, statistics));
    });
    const bool json = options.format == OutputFormat::json;
    std::string text;
    if (json) {
        text = jsonOpening(vars, "normal_forms");
    }
    for (std::size_t k = 0; k < answer.forms.size(); ++k) {
        const std::string form =
            vars.Polynomtostr(solver::rationalPolynomial(answer.forms[k], less, k, variables));
        text += json ? (k == 0 ? "\n    " : ",\n    ") + jsonString(form) : form + '\n';
    }
    if (json)
        text += answer.forms.empty() ? "]\n}\n" : "\n  ]\n}\n";
    writeText(options.outputPath, text);
    return answer.forms.size();
}

// A verdict of --verify: in words (plain) or as a JSON object (json).
struct VerifyVerdict {
    bool basis = false;
    bool reduced = false;
    bool normalForm = false;
    std::string reason;  // of a "no"

    std::string text(const std::string& name) const {
        if (!basis)
            return "no: " + name + " is not a Gröbner basis of the ideal: " + reason + '\n';
        if (!reduced)
            return "yes: " + name + " is a Gröbner basis of the ideal, not reduced\n";
        return "yes: " + name + " is the reduced Gröbner basis of the ideal, " +
               (normalForm ? "in normal form\n" : "not in the program's normal form\n");
    }
    std::string json(const std::string& name) const {
        const auto truth = [](bool value) { return value ? "true" : "false"; };
        return std::string("{\n  \"file\": ") + jsonString(name) + ",\n  \"basis\": " +
               truth(basis) + ",\n  \"reduced\": " + truth(reduced) +
               ",\n  \"normal_form\": " + truth(normalForm) + ",\n  \"reason\": " +
               (basis ? std::string("null") : jsonString(reason)) + "\n}\n";
    }
};

// Whether the file holds a Gröbner basis of I under the input's order, and
// whether the reduced one (its polynomials, whatever their notation).
inline int answerVerify(const std::vector<Polynom<GMPint>>& polynomials,
                        const MonomialOrder& order, VarDump& vars,
                        const std::vector<bool>& eliminated, const Options& options,
                        Progress& progress, Statistics& statistics,
                        solver::ThreadShortfall& shortfall) {
    const MonomLess less(order);
    const auto lines = readQuestionLines(options.verifyPath, vars, less,
                                         orderNames(order, static_cast<unsigned>(vars.getSize())).input,
                                         eliminated, options);
    const std::string name = displayName(options.verifyPath, "<stdin>");
    const std::size_t variables = vars.getSize();
    const solver::Verification answer = askLibrary(shortfall, [&] {
        return solver::verify(librarySystem(polynomials, order, variables),
                              plainLines(lines),
                              solverOptions(options, progress, statistics));
    });
    const auto line = [&](std::size_t position) { return std::to_string(lines[position].number); };
    VerifyVerdict verdict;
    switch (answer.verdict) {
    case solver::Verdict::reducedBasis:
        // The reduced basis whatever its notation; in normal form besides
        // when its lines are those the program writes for it.
        verdict.reduced = true;
        verdict.normalForm = true;
        for (std::size_t k = 0; k < answer.basis.size() && verdict.normalForm; ++k)
            verdict.normalForm =
                lines[k].text ==
                vars.Polynomtostr(solver::integerPolynomial(answer.basis[k], less, k, variables, 0));
        [[fallthrough]];
    case solver::Verdict::basis:
        verdict.basis = true;
        break;
    case solver::Verdict::notInIdeal:
        verdict.reason = "its line " + line(answer.first) + " is not in the ideal";
        break;
    case solver::Verdict::inputNotReduced:
        verdict.reason = "input polynomial " + std::to_string(answer.first + 1) +
                         " does not reduce to 0 by it";
        break;
    case solver::Verdict::sPolynomialNotReduced:
        verdict.reason = "the S-polynomial of its lines " + line(answer.first) + " and " +
                         line(answer.second) + " does not reduce to 0 by it";
        break;
    case solver::Verdict::leadingMonomialsShort:
        verdict.reason = "its leading monomials do not generate the leading ideal";
        break;
    }
    writeText(writtenPath(options),
              options.format == OutputFormat::json ? verdict.json(name) : verdict.text(name));
    return verdict.basis ? 0 : notABasisStatus;
}

// The cofactors of every polynomial of the file over the input's polynomials
// f_1 .. f_m: for each line a block of m lines, line i the cofactor of f_i,
// the blocks separated by an empty line (as JSON, a list of lists); how many
// blocks. A line not in I is a NotInIdeal error naming it.
inline std::size_t answerLift(const std::vector<Polynom<GMPint>>& polynomials,
                              const MonomialOrder& order, VarDump& vars, const Options& options,
                              Progress& progress, Statistics& statistics,
                              solver::ThreadShortfall& shortfall) {
    const MonomLess less(order);
    const auto lines = readQuestionLines(options.liftPath, vars, less,
                                         orderNames(order, static_cast<unsigned>(vars.getSize())).input,
                                         {}, options);
    const std::size_t variables = vars.getSize();
    const solver::Lift answer = askLibrary(shortfall, [&] {
        return solver::lift(librarySystem(polynomials, order, variables), plainLines(lines),
                            solverOptions(options, progress, statistics));
    });
    if (answer.notInIdeal) {
        const QuestionLine& line = lines[*answer.notInIdeal];
        throw NotInIdeal(displayName(options.liftPath, "<stdin>"),
                         InputError(line.number, 1, line.text,
                                    "the polynomial is not in the ideal: it has no cofactors"));
    }
    const bool json = options.format == OutputFormat::json;
    std::string text;
    if (json) {
        text = jsonOpening(vars, "cofactors");
    }
    for (std::size_t k = 0; k < answer.cofactors.size(); ++k) {
        if (json)
            text += k == 0 ? "\n    [" : ",\n    [";
        else if (k > 0)
            text += '\n';
        const auto& block = answer.cofactors[k];
        for (std::size_t i = 0; i < block.size(); ++i) {
            const std::string cofactor =
                vars.Polynomtostr(solver::rationalPolynomial(block[i], less, i, variables));
            text += json ? (i == 0 ? "" : ", ") + jsonString(cofactor) : cofactor + '\n';
        }
        if (json)
            text += ']';
    }
    if (json)
        text += answer.cofactors.empty() ? "]\n}\n" : "\n  ]\n}\n";
    writeText(options.outputPath, text);
    return answer.cofactors.size();
}

// The prime components of the ideal, in the variables not eliminated: for
// each a line "component K: N solutions" (N the prime's degree) and its
// reduced basis, the blocks separated by an empty line (as JSON, a list of
// objects); how many.
inline std::size_t answerComponents(const std::vector<Polynom<GMPint>>& polynomials,
                                    const MonomialOrder& order, const VarDump& vars,
                                    const std::vector<bool>& eliminated, const Options& options,
                                    Progress& progress, Statistics& statistics,
                                    solver::ThreadShortfall& shortfall) {
    solver::Components answer;
    try {
        answer = askLibrary(shortfall, [&] {
            return solver::components(keptSystem(polynomials, order, eliminated),
                                      solverOptions(options, progress, statistics));
        });
    } catch (const solver::InfinitelyManySolutions& error) {
        throw InputError(std::string("--components: ") + error.what());
    } catch (const solver::NoSeparatingForm& error) {
        throw InputError(std::string("--components: ") + error.what());
    }
    std::vector<bool> kept(eliminated.size());
    VarDump names;
    for (unsigned v = 0; v < vars.getSize(); ++v) {
        kept[v] = !eliminated[v];
        if (kept[v])
            names.addVar(vars.getVar(v));
    }
    const MonomLess less(order.restricted(kept));
    const bool json = options.format == OutputFormat::json;
    std::string text;
    if (json) {
        text = jsonOpening(names, "components");
    }
    for (std::size_t k = 0; k < answer.components.size(); ++k) {
        const solver::Component& component = answer.components[k];
        if (json)
            text += std::string(k == 0 ? "\n" : ",\n") + "    {\"solutions\": " +
                    component.solutions + ", \"basis\": [";
        else
            text += (k == 0 ? "" : "\n") + std::string("component ") + std::to_string(k + 1) +
                    ": " + component.solutions +
                    (component.solutions == "1" ? " solution\n" : " solutions\n");
        for (std::size_t i = 0; i < component.basis.size(); ++i) {
            const std::string line = names.Polynomtostr(
                solver::integerPolynomial(component.basis[i], less, i, names.getSize(), 0));
            text += json ? (i == 0 ? "" : ", ") + jsonString(line) : line + '\n';
        }
        if (json)
            text += "]}";
    }
    if (json)
        text += answer.components.empty() ? "]\n}\n" : "\n  ]\n}\n";
    writeText(options.outputPath, text);
    return answer.components.size();
}

// Answers the question the options ask about the ideal of the polynomials,
// which are free of the variables v with eliminated[v]: the invariants in the
// other variables alone, the normal forms and the verdict for polynomials
// in those; the exit status.
inline int answerQuestion(const std::vector<Polynom<GMPint>>& polynomials,
                          const MonomialOrder& order, VarDump& vars,
                          const std::vector<bool>& eliminated, const Options& options,
                          Progress& progress, Statistics& statistics,
                          solver::ThreadShortfall& shortfall, std::string& written) {
    if (options.invariants) {
        answerInvariants(keptSystem(polynomials, order, eliminated), options, progress,
                         statistics, shortfall);
        written = "the invariants";
        return 0;
    }
    if (!options.reducePath.empty()) {
        const std::size_t forms =
            answerReduce(polynomials, order, vars, eliminated, options, progress, statistics,
                         shortfall);
        written = std::to_string(forms) + (forms == 1 ? " normal form" : " normal forms");
        return 0;
    }
    if (options.components) {
        const std::size_t count = answerComponents(polynomials, order, vars, eliminated, options,
                                                   progress, statistics, shortfall);
        written = std::to_string(count) + (count == 1 ? " component" : " components");
        return 0;
    }
    if (!options.liftPath.empty()) {
        const std::size_t blocks =
            answerLift(polynomials, order, vars, options, progress, statistics, shortfall);
        written = "the cofactors of " + std::to_string(blocks) +
                  (blocks == 1 ? " polynomial" : " polynomials");
        return 0;
    }
    written = "the verdict";
    return answerVerify(polynomials, order, vars, eliminated, options, progress, statistics,
                        shortfall);
}

}  // namespace groebner
