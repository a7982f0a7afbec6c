// groebner._groebner: the library and the text form for Python. The
// polynomials come as lines of the program's input syntax and are read by the
// same reader as the command line's, from the input file the command line
// would read, so that an error is the diagnostic the command line would print;
// the basis goes back both as the lines the command line writes and as terms
// (exponent tuples and integer coefficients).

#include <flint/flint.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <atomic>
#include <cstdio>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "algebra/gmpint.h"
#include "algebra/orders.h"
#include "algebra/polynom.h"
#include "solver/plain_form.h"
#include "solver/solver.h"
#include "text/header.h"
#include "text/input_error.h"
#include "text/line_reader.h"
#include "text/ordinary_notation.h"
#include "text/var_dump.h"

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

// The name the diagnostics give the input: the command line's default file.
constexpr const char* inputName = "input";

struct Computed {
    bool cancelled = false;
    std::vector<std::string> names;      // the variables, those met in the lines appended
    std::vector<std::string> lines;      // the basis as the command line writes it
    std::vector<std::vector<std::pair<std::vector<std::uint32_t>, std::string>>> terms;
    std::vector<std::string> warnings;   // as the command line prints them
    py::object answer = py::none();      // of a question other than the basis
};

// What a call asks besides the basis: "basis", "invariants", "solve" (with
// the digits and whether complex solutions too), "reduce" or "verify".
struct Question {
    std::string kind = "basis";  // or "reduce", "verify" with `extra`
    std::vector<std::string> extra;  // the polynomials to reduce, or the claimed basis
    unsigned digits = 15;
    bool complex = false;
};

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

// The input file the command line would read for these names and lines.
std::string inputFile(const std::string& order, const std::vector<std::string>& names,
                      const std::vector<std::string>& lines) {
    std::string text = order + "\n" + std::to_string(names.size()) + "\n";
    for (const auto& name : names)
        text += name + "\n";
    text += std::to_string(lines.size()) + "\n";
    for (const auto& line : lines)
        text += line + "\n";
    return text;
}

template <class Order>
Computed computeUnder(solver::OrderKind kind, const std::string& file, solver::Options options,
                      const Question& question) {
    Computed computed;
    VarDump vars;
    if (options.modulus)
        vars.requireDenominatorsPrimeTo(*options.modulus);
    std::vector<Polynom<GMPint, Order>> polynomials;
    try {
        std::FILE* stream = fmemopen(const_cast<char*>(file.data()), file.size(), "r");
        if (stream == nullptr)
            throw std::bad_alloc();
        LineReader input(stream);
        input.next();  // the order line, known already
        readVariableNames(input, vars);
        const WarningSink warn = [&](const InputWarning& warning) {
            computed.warnings.push_back(formatWarning(inputName, warning));
        };
        polynomials = readPolynomials<Order>(input, vars, warn);
    } catch (const InputError& error) {
        std::string message = formatDiagnostic(inputName, error);
        if (!message.empty() && message.back() == '\n')
            message.pop_back();
        throw py::value_error(message);
    }
    const std::size_t variables = vars.getSize();
    solver::System system;
    system.variables = variables;
    system.order = {{kind, variables}};
    for (const auto& polynomial : polynomials)
        system.polynomials.push_back(solver::plainPolynomial(polynomial, variables));
    for (std::size_t v = 0; v < variables; ++v)
        computed.names.push_back(vars.getVar(static_cast<unsigned>(v)));
    if (question.kind == "reduce" || question.kind == "verify") {
        // The extra lines over the same variables, named as a file "polys"
        // in the diagnostics.
        std::vector<solver::Polynomial> extra;
        for (std::size_t k = 0; k < question.extra.size(); ++k) {
            GMPint denominator;
            try {
                const auto polynomial = readPolynomialLine<GMPint, Order>(
                    question.extra[k], vars, Syntax::ordinary, &denominator);
                extra.push_back(solver::plainPolynomial(polynomial, denominator, variables));
            } catch (const TextError& error) {
                std::string message = formatDiagnostic(
                    "polys", InputError(k + 1, error.column(), question.extra[k], error.what()));
                if (!message.empty() && message.back() == '\n')
                    message.pop_back();
                throw py::value_error(message);
            }
        }
        // Names met in the extra lines come after those of the system.
        system.variables = vars.getSize();
        system.order = {{kind, system.variables}};
        for (auto& polynomial : system.polynomials)
            for (auto& term : polynomial)
                term.exponents.resize(system.variables, 0);
        for (auto& polynomial : extra)
            for (auto& term : polynomial)
                term.exponents.resize(system.variables, 0);
        computed.names.clear();
        for (std::size_t v = 0; v < system.variables; ++v)
            computed.names.push_back(vars.getVar(static_cast<unsigned>(v)));
        const std::size_t all = system.variables;
        const auto linesOf = [&](const std::vector<solver::Polynomial>& polynomials) {
            std::vector<std::string> lines;
            for (std::size_t k = 0; k < polynomials.size(); ++k)
                lines.push_back(
                    vars.Polynomtostr(solver::rationalPolynomial<Order>(polynomials[k], k, all)));
            return lines;
        };
        if (question.kind == "reduce") {
            const auto answer =
                withoutTheGil([&] { return solver::normalForms(system, extra, options); });
            computed.cancelled = answer.cancelled;
            std::vector<std::vector<std::pair<std::vector<std::uint32_t>, std::string>>> terms;
            for (const auto& form : answer.forms) {
                auto& entry = terms.emplace_back();
                for (const auto& term : form)
                    entry.emplace_back(term.exponents, term.coefficient);
            }
            computed.answer = py::make_tuple(linesOf(answer.forms), terms);
            return computed;
        }
        const auto answer = withoutTheGil([&] { return solver::verify(system, extra, options); });
        computed.cancelled = answer.cancelled;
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
        py::dict fields;
        fields["dimension"] = answer.dimension;
        fields["degree"] = answer.degree;
        fields["solutions"] = answer.solutions ? py::object(py::str(*answer.solutions))
                                               : py::object(py::none());
        fields["series_numerator"] = answer.seriesNumerator;
        fields["hilbert_polynomial"] = answer.hilbertPolynomialExpanded
                                           ? py::object(py::cast(answer.hilbertPolynomial))
                                           : py::object(py::none());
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
        computed.answer = py::cast(answer.points);
        return computed;
    }
    const solver::Result result =
        withoutTheGil([&] { return solver::reducedBasis(system, options); });
    computed.cancelled = result.outcome == solver::Outcome::cancelled;
    for (std::size_t k = 0; k < result.basis.size(); ++k) {
        computed.lines.push_back(
            vars.Polynomtostr(solver::integerPolynomial<Order>(result.basis[k], k, variables, 0)));
        auto& terms = computed.terms.emplace_back();
        for (auto& term : result.basis[k])
            terms.emplace_back(std::move(term.exponents), std::move(term.coefficient));
    }
    return computed;
}

py::tuple compute(const std::string& order, const std::vector<std::string>& names,
                  const std::vector<std::string>& lines, std::optional<std::uint32_t> modulus,
                  unsigned threads, bool probabilistic, const std::string& engine,
                  const std::string& kind, const std::vector<std::string>& extra,
                  unsigned digits, bool complex, CancelToken* token) {
    const Question question{kind, extra, digits, complex};
    if (kind != "basis" && kind != "invariants" && kind != "solve" && kind != "reduce" &&
        kind != "verify")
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
    if (token != nullptr)
        options.cancel = [token] { return token->cancelled(); };
    const std::string file = inputFile(order, names, lines);
    Computed computed;
    if (order == "lex")
        computed = computeUnder<lexC>(solver::OrderKind::lex, file, options, question);
    else if (order == "grlex")
        computed = computeUnder<grlexC>(solver::OrderKind::grlex, file, options, question);
    else if (order == "grevlex")
        computed = computeUnder<grevlexC>(solver::OrderKind::grevlex, file, options, question);
    else
        throw py::value_error("unknown monomial order '" + order +
                              "': it is lex, grlex or grevlex (block orders are not supported yet)");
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
               py::arg("engine"), py::arg("question"), py::arg("extra"), py::arg("digits"), py::arg("complex"),
               py::arg("token"),
               "(cancelled, names, lines, terms, warnings, answer) for the input the command line "
               "would read; ValueError with its diagnostic for a bad input.");
}
