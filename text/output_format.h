#pragma once
// The formats of the output file: the canonical lines alone (plain), a
// complete input file that the program reads back, JSON, and the input
// languages of Singular, Macaulay2 and SymPy, each holding the ring (the
// variables, the order, the coefficients) and the basis.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "algebra/flat_basis.h"
#include "algebra/monomial_order.h"
#include "algebra/orders.h"
#include "algebra/polynom.h"
#include "algebra/statistics.h"
#include "text/var_dump.h"

namespace groebner {

// rur: the rational univariate representation that --solve proves, in
// place of its points.
enum class OutputFormat { plain, input, json, singular, m2, sympy, rur };

// The format of that name, or nothing for an unknown one.
std::optional<OutputFormat> outputFormatNamed(std::string_view name);

// "plain, input, json, singular, m2, sympy or rur", for messages and the help.
extern const char* const outputFormatNames;

// A JSON string of the text: quotes, backslashes and control bytes escaped.
std::string jsonString(std::string_view text);

// The names of a monomial order in each language: as the first line of an
// input file reads it, in Singular, in Macaulay2 and in SymPy (empty: SymPy's
// groebner has no name for it).
struct OrderNames {
    std::string input, singular, m2, sympy;
};
OrderNames orderNames(const MonomialOrder& order, unsigned variables);

// Throws a std::runtime_error when the format has no name for the order.
void requireWritableOrder(OutputFormat format, const OrderNames& names);

// The ring of the output besides the variables: its order, its coefficients
// (Q, or Z/modulus) and, for JSON, the statistics of the run (or none).
struct OutputRing {
    OrderNames order;
    std::uint32_t modulus = 0;  // 0: Q
    const Statistics* statistics = nullptr;
};

// Throws a std::runtime_error when a variable name cannot be written in the
// format: the languages of other programs take identifiers of their own rules.
void requireWritableNames(OutputFormat format, const VarDump& vars);

namespace detail {
// The text before the basis and after it, and how its polynomials are written
// and separated.
struct FormatFrame {
    std::string before;
    VarDump::Notation notation;
    std::string_view open, close, separator;  // around each polynomial, between two
    std::string_view one;  // how the polynomial 1 is written, when not as "1"
    std::string after;
};
FormatFrame frameOf(OutputFormat format, const VarDump& vars, const OutputRing& ring,
                    std::size_t basisSize);
}  // namespace detail

// Writes the basis in the format. A write error is left in the stream's error
// indicator, as VarDump::fprintBasis leaves it.
namespace detail {
// The text of polynomial i of a basis, either form.
template <class Coef>
std::string polynomialText(const VarDump& vars, const std::vector<Polynom<Coef>>& basis,
                           std::size_t i, const VarDump::Notation& notation) {
    return vars.Polynomtostr(basis[i], notation);
}
inline std::string polynomialText(const VarDump& vars, const FlatBasis& basis, std::size_t i,
                                  const VarDump::Notation& notation) {
    return vars.polynomialText(basis, i, notation);
}
}  // namespace detail

// The basis is a std::vector of Polynom or a FlatBasis.
template <class Basis>
void writeBasis(std::FILE* stream, OutputFormat format, const VarDump& vars,
                const Basis& basis, const OutputRing& ring) {
    if (format == OutputFormat::plain) {
        vars.fprintBasis(stream, basis);
        return;
    }
    const detail::FormatFrame frame = detail::frameOf(format, vars, ring, basis.size());
    std::fwrite(frame.before.data(), 1, frame.before.size(), stream);
    for (std::size_t i = 0; i < basis.size(); ++i) {
        std::string text(frame.open);
        const std::string polynomial = detail::polynomialText(vars, basis, i, frame.notation);
        text += !frame.one.empty() && polynomial == "1" ? std::string(frame.one) : polynomial;
        text += frame.close;
        if (i + 1 < basis.size())
            text += frame.separator;
        std::fwrite(text.data(), 1, text.size(), stream);
    }
    std::fwrite(frame.after.data(), 1, frame.after.size(), stream);
}

}  // namespace groebner
