// groebner._groebner: the library and the text form for Python. The
// polynomials come as lines of the program's input syntax and are read by the
// same reader as the command line's, with its messages, placed in the call's
// lists ("F[2], column 7: error: ..."); the basis goes back both as the lines
// the command line writes and as terms (exponent tuples and integer
// coefficients).

#include <flint/flint.h>
#include <gmpxx.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "algebra/gmpint.h"
#include "algebra/polynom.h"
#include "solver/plain_form.h"
#include "solver/solver.h"
#include "text/excerpt.h"
#include "text/header.h"
#include "text/input_error.h"
#include "text/line_reader.h"
#include "text/ordinary_notation.h"
#include "text/var_dump.h"
#include "text/variable_name.h"

namespace py = pybind11;

namespace groebner::python {
namespace {

// A request to stop a computation, raised from any Python thread.
class CancelToken {
public:
    void cancel() { requested_ = true; }
    bool cancelled() const { return requested_; }

private:
    std::atomic<bool> requested_{false};
};

struct Computed {
    bool cancelled = false;
    std::vector<std::string> names;      // the variables, those met in the lines appended
    std::vector<std::string> lines;      // the basis as the command line writes it
    py::list terms;                      // of the basis, as pythonTerms gives them
    std::vector<std::string> warnings;   // the reader's, placed in the lists
    py::object answer = py::none();      // of a question other than the basis
};

// What a call asks besides the basis: "basis", "invariants", "solve" (with
// the digits and whether complex solutions too), "reduce", "verify",
// "eliminate", "saturate", "intersect", "quotient", "radical", "lift" or
// "components".
struct Question {
    // Or "reduce", "verify", "eliminate", "saturate", "intersect", "quotient"
    // with `extra`.
    std::string kind = "basis";
    // The polynomials to reduce, the claimed basis, the variables to
    // eliminate, the polynomial to saturate by, or the generators of the
    // ideal to intersect with or to divide by.
    std::vector<std::string> extra;
    std::string extraName;           // the argument that holds them, for the diagnostics
    unsigned digits = 15;
    bool complex = false;
    // Whether the basis or the normal forms go back as terms too, which take
    // an exponent for every variable: SymPy's Polys need them, lines do not.
    bool terms = true;
};

// A diagnostic placed in one of the call's lists: "F[2], column 7: error:
// MESSAGE", then the excerpt of the element and a caret under the column;
// the excerpt's line is the element's position counting from 1.
std::string placed(const std::string& list, const Excerpt& at, const char* kind,
                   const std::string& message) {
    std::string text = list;
    if (at.line != 0)
        text += "[" + std::to_string(at.line - 1) + "], column " + std::to_string(at.column);
    text += std::string(": ") + kind + ": " + message;
    if (at.line != 0)
        text += "\n" + at.shown + "\n" + at.caret;
    return text;
}

// Declares the generators, in order; a name that no polynomial line can hold,
// or one given twice, raises ValueError naming its place in gens.
void declareGenerators(const std::vector<std::string>& names, VarDump& vars) {
    for (std::size_t k = 0; k < names.size(); ++k) {
        const auto at = [&](std::size_t column) { return excerptOf(k + 1, names[k], column); };
        try {
            checkVariableName(names[k]);
        } catch (const TextError& error) {
            throw py::value_error(placed("gens", at(error.column()), "error", error.what()));
        }
        const std::size_t before = vars.getSize();
        const auto index = static_cast<std::size_t>(vars.addVar(names[k]));
        if (index < before) {
            // Appended piece by piece: GCC 12 takes "`" + a temporary for an
            // overlapping copy.
            std::string message = "`";
            message += quotedPiece(names[k]);
            message += "` is also gens[" + std::to_string(index) + "]";
            throw py::value_error(placed("gens", at(1), "error", message));
        }
    }
}

// Without generators given, the reader warns only of names that hold an
// operator sign: this adds its hint for a new name that reads as a formula
// ("x²") and that no warning of the line names yet.
void hintAtFormulas(const LineReader& input, const VarDump& vars, const WarningSink& warn,
                    const std::vector<std::string>& lineWarnings) {
    for (const VarDump::NewName& name : vars.newNames()) {
        const std::string& added = vars.getVar(static_cast<unsigned>(name.index));
        if (ordinary::standsAsOneName(added))
            continue;
        std::string quoted = "`";
        quoted += quotedPiece(added);
        quoted += "`";
        if (std::any_of(lineWarnings.begin(), lineWarnings.end(),
                        [&](const std::string& w) { return w.find(quoted) != std::string::npos; }))
            continue;
        warn(input.warningAt(name.column,
                             quoted + " is read as one name (if it is meant as a formula: write ^ "
                                      "for a power, * for a product, and a blank before the sign "
                                      "of each term)"));
    }
}

struct ReadElement {
    Polynom<GMPint> polynomial;  // the element times `denominator`
    GMPint denominator;          // the lcm of its denominators
};

// Reads the elements of the list `list` as polynomial lines over the table,
// in the ordinary syntax. Names the table does not hold yet are added as the
// smallest variables, with the warnings the command line gives (with the
// generators given as with names declared, otherwise as without), and the
// hint for a name that reads as a formula ("x²") in either case. A line the
// reader refuses raises ValueError with the reader's message, placed in the
// list. The polynomials are under `order`.
std::vector<ReadElement> readElements(const std::vector<std::string>& elements,
                                      const std::string& list, VarDump& vars,
                                      const MonomLess& order, bool generatorsGiven,
                                      std::vector<std::string>& warnings) {
    std::vector<ReadElement> read;
    if (elements.empty())
        return read;
    std::string text;
    for (const auto& element : elements)
        text += element + "\n";
    const WarningSink warn = [&](const InputWarning& warning) {
        warnings.push_back(placed(list, warning.at, "warning", warning.message));
    };
    try {
        std::FILE* stream = fmemopen(text.data(), text.size(), "r");
        if (stream == nullptr)
            throw std::bad_alloc();
        LineReader input(stream);
        UndeclaredNames undeclared(warn, false, generatorsGiven);
        while (input.next()) {
            ReadElement& element = read.emplace_back();
            try {
                element.polynomial = readPolynomialLine<GMPint>(
                    input.text(), vars, order, Syntax::ordinary, &element.denominator);
            } catch (const TextError& error) {
                input.fail(error.column(), error.what());
            }
            const std::size_t warned = warnings.size();
            undeclared.afterLine(input, vars);
            if (!generatorsGiven)
                hintAtFormulas(input, vars, warn, {warnings.begin() + warned, warnings.end()});
        }
        undeclared.atEnd();
    } catch (const InputError& error) {
        throw py::value_error(placed(list, error.excerpt(), "error", error.what()));
    }
    return read;
}

// A Python int of a decimal integer, made through base 16: Python limits the
// digits of conversions from decimal text, not those from a power of two.
py::object pythonInteger(const std::string& decimal) {
    const std::string hexadecimal = mpz_class(decimal).get_str(16);
    PyObject* value = PyLong_FromString(hexadecimal.c_str(), nullptr, 16);
    if (value == nullptr)
        throw py::error_already_set();
    return py::reinterpret_steal<py::object>(value);
}

// (numerator, denominator) of "n/d" or "n", as Python ints.
py::tuple pythonFraction(const std::string& text) {
    const std::size_t slash = text.find('/');
    if (slash == std::string::npos)
        return py::make_tuple(pythonInteger(text), py::int_(1));
    return py::make_tuple(pythonInteger(text.substr(0, slash)),
                          pythonInteger(text.substr(slash + 1)));
}

// The polynomials as lists of (exponent tuple, (numerator, denominator)),
// one exponent for each of the variables, as SymPy's Polys take them.
py::list pythonTerms(const std::vector<solver::Polynomial>& polynomials, std::size_t variables) {
    py::list all;
    std::vector<std::uint32_t> exponents;
    for (const auto& polynomial : polynomials) {
        py::list terms;
        for (const auto& term : polynomial) {
            exponents.assign(variables, 0);
            for (const solver::Power& power : term.powers)
                exponents[power.variable] = power.exponent;
            terms.append(py::make_tuple(py::tuple(py::cast(exponents)),
                                        pythonFraction(term.coefficient)));
        }
        all.append(std::move(terms));
    }
    return all;
}

// The library's call with the GIL released. The package runs each
// computation on a thread of its own: FLINT's caches of this thread would
// otherwise outlive it.
template <class Ask>
auto withoutTheGil(Ask&& ask) {
    py::gil_scoped_release released;
    try {
        auto answer = ask();
        flint_cleanup();
        return answer;
    } catch (...) {
        flint_cleanup();
        throw;
    }
}

// The order that the argument names: lex, grlex, grevlex, or blocks in the
// syntax of an input file's first line, "grevlex(2),lex(1)", with the number
// of variables they cover (0: any number).
struct NamedOrder {
    MonomialOrder order = MonomialOrder::grevlex;
    std::size_t covered = 0;
};

NamedOrder orderNamed(const std::string& name);

// "weights(1,2,1),grevlex": the weights, then the order that breaks their
// ties, plain or blocks; the weights number the variables.
NamedOrder weightedOrderNamed(const std::string& name) {
    std::vector<std::uint32_t> weights;
    std::size_t start = 0;
    try {
        start = parseWeights(name, weights);
    } catch (const TextError& error) {
        throw py::value_error("order, column " + std::to_string(error.column()) + ": " +
                              error.what());
    }
    const std::string tie = name.substr(start);
    if (tie.starts_with("weights("))
        throw py::value_error("order: weights stand once, before the order that breaks their ties");
    const NamedOrder broken = orderNamed(tie);
    if (broken.covered != 0 && broken.covered != weights.size())
        throw py::value_error("order: the blocks cover " + std::to_string(broken.covered) +
                              " variables, the weights " + std::to_string(weights.size()));
    const std::size_t covered = weights.size();
    return {MonomialOrder::weighted(std::move(weights), broken.order), covered};
}

NamedOrder orderNamed(const std::string& name) {
    if (name.starts_with("weights("))
        return weightedOrderNamed(name);
    for (const MonomialOrder* plain :
         {&MonomialOrder::lex, &MonomialOrder::grlex, &MonomialOrder::grevlex})
        if (name == plain->name())
            return {*plain, 0};
    if (name.find('(') == std::string::npos)
        throw py::value_error("unknown monomial order '" + name +
                              "': it is lex, grlex or grevlex, or blocks such as "
                              "'grevlex(2),lex(1)'");
    std::vector<MonomialOrder::Block> blocks;
    try {
        blocks = parseBlockOrder(name);
    } catch (const TextError& error) {
        throw py::value_error("order, column " + std::to_string(error.column()) + ": " +
                              error.what());
    }
    std::size_t covered = 0;
    for (const auto& block : blocks)
        covered += block.count;
    return {MonomialOrder::ofBlocks(std::move(blocks)), covered};
}

// The blocks of a block order cover every variable, those that the elements
// added after the generators included.
void requireCovered(const NamedOrder& named, std::size_t variables) {
    const std::size_t covered = named.covered;
    if (covered != 0 && covered != variables)
        throw py::value_error("order: the blocks cover " + std::to_string(covered) +
                              (covered == 1 ? " variable" : " variables") + ", but there are " +
                              std::to_string(variables) + " generators");
}

// The indices of the variables that the elements name, each a generator alone.
std::vector<std::size_t> variablesNamed(const std::vector<ReadElement>& elements,
                                        const Question& question) {
    std::vector<std::size_t> indices;
    for (std::size_t k = 0; k < elements.size(); ++k) {
        const auto& terms = elements[k].polynomial.getTerms();
        const bool variable = terms.size() == 1 && elements[k].denominator == 1L &&
                              terms.begin()->second == 1L &&
                              terms.begin()->first.getPower() == 1;
        if (!variable)
            throw py::value_error(question.extraName + "[" + std::to_string(k) + "]: '" +
                                  question.extra[k] + "' is not a generator");
        for (const auto& [index, exponent] : terms.begin()->first.getExponents())
            if (exponent != 0)
                indices.push_back(index);
    }
    return indices;
}

// The threads the library went without, as warnings after the reader's.
void noteShortfall(Computed& computed, const solver::ThreadShortfall& shortfall) {
    for (std::string& warning : solver::shortfallWarnings(shortfall))
        computed.warnings.push_back(std::move(warning));
}

// The reduced basis of the elimination ideal, in the generators kept under
// the order induced on them.
Computed eliminated(const solver::System& system, const MonomialOrder& order, const VarDump& vars,
                    const std::vector<std::size_t>& named, const solver::Options& options,
                    bool terms, Computed computed) {
    const solver::Result result =
        withoutTheGil([&] { return solver::eliminate(system, named, options); });
    computed.cancelled = result.outcome == solver::Outcome::cancelled;
    noteShortfall(computed, result.shortfall);
    std::vector<bool> kept(vars.getSize(), true);
    for (const std::size_t v : named)
        kept[v] = false;
    VarDump keptVars;
    computed.names.clear();
    for (unsigned v = 0; v < vars.getSize(); ++v)
        if (kept[v]) {
            keptVars.addVar(vars.getVar(v));
            computed.names.push_back(vars.getVar(v));
        }
    const MonomLess less(order.restricted(kept));
    for (std::size_t k = 0; k < result.basis.size(); ++k)
        computed.lines.push_back(keptVars.Polynomtostr(
            solver::integerPolynomial(result.basis[k], less, k, keptVars.getSize(), 0)));
    if (terms)
        computed.terms = pythonTerms(result.basis, keptVars.getSize());
    return computed;
}

Computed computeUnder(const NamedOrder& named, const std::vector<std::string>& names,
                      const std::vector<std::string>& lines, solver::Options options,
                      const Question& question) {
    const MonomialOrder& order = named.order;
    const MonomLess less(order);
    Computed computed;
    VarDump vars;
    if (options.modulus)
        vars.requireDenominatorsPrimeTo(*options.modulus);
    declareGenerators(names, vars);
    const bool generatorsGiven = !names.empty();
    const auto polynomials =
        readElements(lines, "F", vars, less, generatorsGiven, computed.warnings);
    // Names met in the extra elements come after those of the system.
    const auto extraRead = readElements(question.extra, question.extraName, vars, less,
                                        generatorsGiven, computed.warnings);
    const std::size_t variables = vars.getSize();
    requireCovered(named, variables);
    solver::System system;
    system.variables = variables;
    system.order = solver::libraryOrder(order, variables);
    system.weights = order.weights();
    for (const auto& element : polynomials)
        system.polynomials.push_back(solver::plainPolynomial(element.polynomial));
    std::vector<solver::Polynomial> extra;
    for (const auto& element : extraRead)
        extra.push_back(
            solver::plainPolynomial(element.polynomial, element.denominator));
    for (std::size_t v = 0; v < variables; ++v)
        computed.names.push_back(vars.getVar(static_cast<unsigned>(v)));
    if (question.kind == "reduce" || question.kind == "verify" || question.kind == "lift") {
        const std::size_t all = variables;
        const auto linesOf = [&](const std::vector<solver::Polynomial>& polynomials) {
            std::vector<std::string> lines;
            for (std::size_t k = 0; k < polynomials.size(); ++k)
                lines.push_back(
                    vars.Polynomtostr(solver::rationalPolynomial(polynomials[k], less, k, all)));
            return lines;
        };
        if (question.kind == "reduce") {
            const auto answer =
                withoutTheGil([&] { return solver::normalForms(system, extra, options); });
            computed.cancelled = answer.cancelled;
            noteShortfall(computed, answer.shortfall);
            computed.answer = py::make_tuple(linesOf(answer.forms), 
                                             question.terms ? pythonTerms(answer.forms, variables)
                                                            : py::list());
            return computed;
        }
        if (question.kind == "lift") {
            const auto answer = withoutTheGil([&] { return solver::lift(system, extra, options); });
            computed.cancelled = answer.cancelled;
            noteShortfall(computed, answer.shortfall);
            if (answer.notInIdeal)
                throw py::value_error(question.extraName + "[" +
                                      std::to_string(*answer.notInIdeal) +
                                      "] is not in the ideal: it has no cofactors");
            py::list lines, terms;
            for (const auto& cofactors : answer.cofactors) {
                lines.append(linesOf(cofactors));
                terms.append(question.terms ? pythonTerms(cofactors, variables) : py::list());
            }
            computed.answer = py::make_tuple(lines, terms);
            return computed;
        }
        const auto answer = withoutTheGil([&] { return solver::verify(system, extra, options); });
        computed.cancelled = answer.cancelled;
        noteShortfall(computed, answer.shortfall);
        static const char* const verdicts[] = {"reduced basis",         "basis",
                                               "not in the ideal",      "input not reduced",
                                               "S-polynomial not reduced",
                                               "leading monomials short"};
        py::dict fields;
        fields["verdict"] = verdicts[static_cast<int>(answer.verdict)];
        fields["is_basis"] = answer.verdict == solver::Verdict::reducedBasis ||
                             answer.verdict == solver::Verdict::basis;
        fields["reduced"] = answer.verdict == solver::Verdict::reducedBasis;
        fields["reason"] = answer.reason;
        fields["basis"] = linesOf(answer.basis);
        computed.answer = fields;
        return computed;
    }
    if (question.kind == "invariants") {
        const auto answer = withoutTheGil([&] { return solver::invariants(system, options); });
        computed.cancelled = answer.cancelled;
        noteShortfall(computed, answer.shortfall);
        if (answer.cancelled)
            return computed;
        py::dict fields;
        fields["dimension"] = answer.dimension;
        fields["degree"] = pythonInteger(answer.degree);
        fields["solutions"] = answer.solutions ? pythonInteger(*answer.solutions) : py::none();
        py::list series;
        for (const auto& coefficient : answer.seriesNumerator)
            series.append(pythonInteger(coefficient));
        fields["series_numerator"] = series;
        py::list hilbert;
        for (const auto& coefficient : answer.hilbertPolynomial)
            hilbert.append(pythonFraction(coefficient));
        fields["hilbert_polynomial"] =
            answer.hilbertPolynomialExpanded ? py::object(hilbert) : py::object(py::none());
        fields["proven"] = answer.proven;
        computed.answer = fields;
        return computed;
    }
    if (question.kind == "solve") {
        solver::SolveOptions request;
        request.digits = question.digits;
        request.complex = question.complex;
        request.names = computed.names;
        solver::Solutions answer;
        try {
            answer = withoutTheGil([&] { return solver::solve(system, request, options); });
        } catch (const solver::InfinitelyManySolutions& error) {
            throw py::value_error(error.what());
        } catch (const solver::InvalidInput& error) {
            throw py::value_error(error.what());
        }
        computed.cancelled = answer.cancelled;
        noteShortfall(computed, answer.shortfall);
        computed.answer = py::cast(answer.points);
        return computed;
    }
    if (question.kind == "components") {
        solver::Components answer;
        try {
            answer = withoutTheGil([&] { return solver::components(system, options); });
        } catch (const solver::InfinitelyManySolutions& error) {
            throw py::value_error(error.what());
        } catch (const solver::NoSeparatingForm& error) {
            throw py::value_error(error.what());
        }
        computed.cancelled = answer.cancelled;
        noteShortfall(computed, answer.shortfall);
        py::list found;
        for (const solver::Component& component : answer.components) {
            std::vector<std::string> basis;
            for (std::size_t k = 0; k < component.basis.size(); ++k)
                basis.push_back(vars.Polynomtostr(
                    solver::integerPolynomial(component.basis[k], less, k, variables, 0)));
            found.append(py::make_tuple(
                basis, question.terms ? pythonTerms(component.basis, variables) : py::list(),
                pythonInteger(component.solutions)));
        }
        computed.answer = found;
        return computed;
    }
    if (question.kind == "eliminate")
        return eliminated(system, order, vars, variablesNamed(extraRead, question), options,
                          question.terms, std::move(computed));
    solver::Result result;
    try {
        result = withoutTheGil([&] {
            if (question.kind == "saturate")
                return solver::saturate(system, extra.at(0), options);
            if (question.kind == "intersect")
                return solver::intersect(system, extra, options);
            if (question.kind == "quotient")
                return solver::quotient(system, extra, options);
            if (question.kind == "radical")
                return solver::radical(system, options);
            return solver::reducedBasis(system, options);
        });
    } catch (const solver::InfinitelyManySolutions& error) {
        throw py::value_error(error.what());
    }
    computed.cancelled = result.outcome == solver::Outcome::cancelled;
    noteShortfall(computed, result.shortfall);
    for (std::size_t k = 0; k < result.basis.size(); ++k)
        computed.lines.push_back(
            vars.Polynomtostr(solver::integerPolynomial(result.basis[k], less, k, variables, 0)));
    if (question.terms)
        computed.terms = pythonTerms(result.basis, variables);
    return computed;
}

py::tuple compute(const std::string& order, const std::vector<std::string>& names,
                  const std::vector<std::string>& lines, std::optional<std::uint32_t> modulus,
                  unsigned threads, bool probabilistic, const std::string& engine,
                  const std::string& kind, const std::vector<std::string>& extra,
                  const std::string& extraName, unsigned digits, bool complex, bool terms,
                  CancelToken* token, CancelToken& interrupt) {
    const Question question{kind, extra, extraName, digits, complex, terms};
    if (kind != "basis" && kind != "invariants" && kind != "solve" && kind != "reduce" &&
        kind != "verify" && kind != "eliminate" && kind != "saturate" && kind != "intersect" &&
        kind != "quotient" && kind != "radical" && kind != "lift" &&
        kind != "components")
        throw py::value_error("unknown question '" + kind + "'");
    solver::Options options;
    options.modulus = modulus;
    options.threads = threads;
    options.probabilistic = probabilistic;
    if (engine == "f4")
        options.engine = solver::Engine::modular;
    else if (engine == "buchberger")
        options.engine = solver::Engine::reference;
    else
        throw py::value_error("unknown engine '" + engine + "': it is buchberger or f4");
    // The caller's token, and the package's own, which Ctrl-C sets.
    options.cancel = [token, &interrupt] {
        return interrupt.cancelled() || (token != nullptr && token->cancelled());
    };
    const Computed computed = computeUnder(orderNamed(order), names, lines, options, question);
    return py::make_tuple(computed.cancelled, computed.names, computed.lines, computed.terms,
                          computed.warnings, computed.answer);
}

}  // namespace
}  // namespace groebner::python

PYBIND11_MODULE(_groebner, module) {
    using namespace groebner::python;
    module.doc() = "The reduced Groebner basis engine; use the groebner package.";
    py::class_<CancelToken>(module, "CancelToken",
                            "A request to stop a computation, from any thread.")
        .def(py::init<>())
        .def("cancel", &CancelToken::cancel, "Asks the computation that holds the token to stop.")
        .def_property_readonly("cancelled", &CancelToken::cancelled);
    module.def("compute", &compute, py::arg("order"), py::arg("names"), py::arg("lines"),
               py::arg("modulus"), py::arg("threads"), py::arg("probabilistic"),
               py::arg("engine"), py::arg("question"), py::arg("extra"), py::arg("extra_name"), py::arg("digits"),
               py::arg("complex"), py::arg("terms"), py::arg("token"), py::arg("interrupt"),
               "(cancelled, names, lines, terms, warnings, answer) for the generators and the "
               "lines of F (and `extra`) in the input syntax; ValueError with the reader's "
               "diagnostic, placed in the list, for a bad input.");
}
