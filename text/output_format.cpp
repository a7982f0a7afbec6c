/*
 * Builds the fixed text that surrounds a basis in each output language, so that writeBasis can run
 * one loop over the polynomials for the formats that need a frame. orderNames translates the
 * monomial order once for all languages, and its result travels to frameOf inside OutputRing.
 * requireWritableOrder and requireWritableNames throw for what a language cannot express. frameOf
 * repeats neither check and takes the names as given, so both belong before it, while nothing has
 * been written yet.
 */
#include "text/output_format.h"

#include <array>
#include <charconv>
#include <stdexcept>
#include <utility>
#include <variant>

#include "text/excerpt.h"
#include "text/utf8.h"

namespace groebner {

namespace {

// Read in both directions: outputFormatNamed goes from name to value, formatName from value to
// name. A new format needs a row here, the larger array size, and a mention in outputFormatNames,
// which is kept by hand.
constexpr std::array<std::pair<std::string_view, OutputFormat>, 6> formats{{
    {"plain", OutputFormat::plain},
    {"input", OutputFormat::input},
    {"json", OutputFormat::json},
    {"singular", OutputFormat::singular},
    {"m2", OutputFormat::m2},
    {"sympy", OutputFormat::sympy},
}};

// Plain range comparisons do not depend on the locale, and the bytes of a non-ASCII UTF-8 letter
// fall outside both ranges.
bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// An ASCII letter, then letters, digits and the characters of `more`.
bool isIdentifier(std::string_view name, std::string_view more) {
    // The empty test must come first, since front() on an empty view is undefined.
    if (name.empty() || !isAsciiLetter(name.front()))
        return false;
    for (const char c : name)
        if (!isAsciiLetter(c) && !isAsciiDigit(c) && more.find(c) == std::string_view::npos)
            return false;
    return true;
}

// The comparison is exact and minds case: "None" is a keyword, "none" is a usable name.
bool isPythonKeyword(std::string_view name) {
    static constexpr std::array<std::string_view, 35> keywords{
        "False", "None",   "True",    "and",      "as",       "assert", "async",
        "await", "break",  "class",   "continue", "def",      "del",    "elif",
        "else",  "except", "finally", "for",      "from",     "global", "if",
        "import", "in",    "is",      "lambda",   "nonlocal", "not",    "or",
        "pass",  "raise",  "return",  "try",      "while",    "with",   "yield"};
    for (const std::string_view keyword : keywords)
        if (name == keyword)
            return true;
    return false;
}

// Why the name cannot stand in the format, or nothing when it can.
std::optional<std::string> refusal(OutputFormat format, std::string_view name) {
    // The text returned is the end of a sentence that requireWritableNames begins, hence no
    // capital or full stop of its own is added.
    switch (format) {
    case OutputFormat::singular:
        if (!isIdentifier(name, "_"))
            return "Singular takes names of ASCII letters, digits and '_', beginning with a "
                   "letter";
        // frameOf declares "ring R" and "ideal G" in this text, so a variable of either name would
        // clash with them.
        if (name == "R" || name == "G")
            return "the text names its ring R and its ideal G";
        return std::nullopt;
    case OutputFormat::m2:
        if (!isIdentifier(name, "'"))
            return "Macaulay2 takes names of ASCII letters, digits and ', beginning with a "
                   "letter";
        if (name == "R" || name == "G")
            return "the text names its ring R and its list G";
        return std::nullopt;
    case OutputFormat::sympy:
        if (!isIdentifier(name, "_") || isPythonKeyword(name))
            return "Python takes names of ASCII letters, digits and '_', beginning with a "
                   "letter, other than its keywords";
        return std::nullopt;
    default: return std::nullopt;
    }
}

std::string formatName(OutputFormat format) {
    for (const auto& [name, value] : formats)
        if (value == format)
            return std::string(name);
    return {};
}

// The names joined by ", ", each between `quote`s.
std::string nameList(const VarDump& vars, std::string_view quote = {}) {
    // With x and y this gives x, y and, with a double quote as `quote`, "x", "y". Without
    // variables it is empty, and callers must drop any comma they would put next to it.
    std::string list;
    for (unsigned index = 0; index < vars.getSize(); ++index) {
        if (index != 0)
            list += ", ";
        list += quote;
        list += vars.getVar(index);
        list += quote;
    }
    return list;
}

std::string jsonNumber(const Statistics::Value& value) {
    if (const auto* count = std::get_if<std::int64_t>(&value))
        return std::to_string(*count);
    if (const auto* seconds = std::get_if<double>(&value)) {
        char digits[32];
        // to_chars writes the shortest digits that read back as the same double, with a '.' in any
        // locale. It adds no terminating null, so the string is cut at the returned end.
        const auto end = std::to_chars(digits, digits + sizeof digits, *seconds).ptr;
        return std::string(digits, end);
    }
    // Reached when the value is neither kind of number; jsonStatistics takes strings out before
    // calling.
    return {};
}

// A JSON string of the text: quotes, backslashes and control bytes escaped.
std::string jsonString(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (isControlByte(c)) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned char>(c));
            quoted += escape;
        } else {
            quoted += c;
        }
    }
    return quoted + '"';
}

std::string jsonStatistics(const Statistics& statistics) {
    std::string text = "{";
    // Serves twice: it chooses the separator before an entry, and after the loop it tells whether
    // there was one, so that no entries give {} on one line. The indents assume the object sits
    // one level deep, where frameOf puts it.
    bool first = true;
    for (const auto& [name, value] : statistics.entries()) {
        text += first ? "\n    " : ",\n    ";
        first = false;
        text += jsonString(name) + ": ";
        if (const auto* words = std::get_if<std::string>(&value))
            text += jsonString(*words);
        else
            text += jsonNumber(value);
    }
    return text + (first ? "}" : "\n  }");
}

}  // namespace

const char* const outputFormatNames = "plain, input, json, singular, m2 or sympy";

std::optional<OutputFormat> outputFormatNamed(std::string_view name) {
    for (const auto& [known, format] : formats)
        if (name == known)
            return format;
    return std::nullopt;
}

OrderNames orderNames(const MonomialOrder& order, unsigned variables) {
    // An enumerator's value is the row in both arrays below, with no range check: the kinds must
    // stay numbered 0 to 2 in the order lexicographic, graded lexicographic, graded reverse
    // lexicographic.
    const auto index = [](MonomialOrder::Kind kind) { return static_cast<std::size_t>(kind); };
    static constexpr std::array<std::string_view, 3> singular{"lp", "Dp", "dp"};
    static constexpr std::array<std::string_view, 3> m2{"Lex", "GLex", "GRevLex"};
    OrderNames names;
    names.input = order.name();
    if (order.isPlain()) {
        names.singular = singular[index(order.plainKind())];
        names.m2 = m2[index(order.plainKind())];
        // SymPy's name for a plain order is the one the input file uses.
        names.sympy = names.input;
        return names;
    }
    // A product of blocks: Singular's (dp(2),lp(3)), Macaulay2's {GRevLex => 2, Lex => 3}.
    names.singular.push_back('(');  // not = "(": GCC 12 warns falsely (-Wrestrict)
    names.m2.push_back('{');
    bool first = true;
    for (const MonomialOrder::Block& block : order.blocks(variables)) {
        const std::string count = std::to_string(block.count);
        names.singular.append(first ? "" : ",")
            .append(singular[index(block.kind)])
            .append("(")
            .append(count)
            .append(")");
        names.m2.append(first ? "" : ", ").append(m2[index(block.kind)]).append(" => ").append(count);
        first = false;
    }
    names.singular += ")";
    names.m2 += "}";
    // names.sympy is still empty here, which is how requireWritableOrder recognises a product of
    // blocks.
    return names;
}

void requireWritableOrder(OutputFormat format, const OrderNames& names) {
    if (format == OutputFormat::sympy && names.sympy.empty())
        throw std::runtime_error("--format sympy: SymPy's groebner takes lex, grlex or grevlex, "
                                 "not the order " + names.input);
}

void requireWritableNames(OutputFormat format, const VarDump& vars) {
    // Only Singular is refused an empty variable list; frameOf has its own spelling of it for
    // Macaulay2 and SymPy.
    if ((format == OutputFormat::singular) && vars.getSize() == 0)
        throw std::runtime_error("--format singular: a Singular ring needs a variable");
    for (unsigned index = 0; index < vars.getSize(); ++index) {
        const std::string& name = vars.getVar(index);
        if (const auto reason = refusal(format, name))
            throw std::runtime_error("--format " + formatName(format) + ": the variable `" +
                                     quotedPiece(name) + "` cannot be written: " + *reason);
    }
}

namespace detail {

// basisSize is needed ahead of the polynomials because the input format states the count first and
// because an empty basis closes its brackets on the same line. The views open, close and separator
// point at string literals, so they outlive the returned frame.
FormatFrame frameOf(OutputFormat format, const VarDump& vars, const OutputRing& ring,
                    std::size_t basisSize) {
    const std::string modulus = std::to_string(ring.modulus);
    const bool empty = basisSize == 0;
    FormatFrame frame;
    // Given to the three algebra languages; the other formats keep the default notation of
    // FormatFrame.
    const VarDump::Notation ordinary{" + ", " - ", "*", "^"};
    switch (format) {
    case OutputFormat::plain:
    case OutputFormat::input:
        // For the order lex, variables x and y and three polynomials this is lex, 2, x, y, 3, each
        // on its own line. writeBasis prints plain without a frame, so in practice this serves
        // input.
        frame.before = std::string(ring.order.input) + '\n' + std::to_string(vars.getSize()) + '\n';
        for (unsigned index = 0; index < vars.getSize(); ++index)
            frame.before += vars.getVar(index) + '\n';
        frame.before += std::to_string(basisSize) + '\n';
        frame.close = "\n";
        break;
    case OutputFormat::json:
        frame.before = "{\n  \"variables\": [" + nameList(vars, "\"") + "],\n  \"order\": " +
                       jsonString(ring.order.input) + ",\n  \"modulus\": " +
                       (ring.modulus == 0 ? std::string("null") : modulus) +
                       ",\n  \"basis\": [";
        frame.open = "\n    \"";
        frame.close = "\"";
        frame.separator = ",";
        frame.after = empty ? "]" : "\n  ]";
        // The comma is written together with the optional member, so the object is valid with and
        // without statistics.
        if (ring.statistics != nullptr)
            frame.after += ",\n  \"statistics\": " + jsonStatistics(*ring.statistics);
        frame.after += "\n}\n";
        break;
    case OutputFormat::singular:
        // Modulus 7 with x, y and lp gives "ring R = 7, (x, y), lp;". For an empty basis the "="
        // is left out too, and "ideal G;" declares the zero ideal.
        frame.before = "ring R = " + (ring.modulus == 0 ? std::string("0") : modulus) + ", (" +
                       nameList(vars) + "), " + std::string(ring.order.singular) + ";\nideal G" +
                       (empty ? "" : " =\n");
        frame.notation = ordinary;
        frame.open = "  ";
        frame.separator = ",\n";
        frame.after = ";\n";
        break;
    case OutputFormat::m2:
        // The comma after the names goes when there are none: QQ[MonomialOrder => Lex].
        frame.before = "R = " + (ring.modulus == 0 ? std::string("QQ") : "ZZ/" + modulus) + "[" +
                       nameList(vars) + (vars.getSize() == 0 ? "" : ", ") +
                       "MonomialOrder => " + std::string(ring.order.m2) + "];\nG = {" +
                       (empty ? "" : "\n");
        frame.notation = ordinary;
        frame.open = "  ";
        frame.separator = ",\n";
        // The separator ends each line but the last, so the closing text starts with the missing
        // newline unless the basis is empty.
        frame.after = empty ? "};\n" : "\n};\n";
        break;
    case OutputFormat::sympy:
        frame.before = "from sympy import symbols\n\n";
        // The trailing commas matter for one variable: symbols('x,') returns a tuple, which "x, ="
        // unpacks. Without variables the assignment is omitted.
        if (vars.getSize() > 0)
            frame.before += nameList(vars) + ", = symbols('" + nameList(vars) + ",')\n";
        frame.before += std::string("G = [") + (empty ? "" : "\n");
        frame.notation = ordinary;
        // In Python ^ is exclusive or, so powers need **.
        frame.notation.power = "**";
        frame.open = "    ";
        frame.separator = ",\n";
        // A Python tuple of one needs its comma, (x,), while () and (x, y) do not.
        frame.after = std::string(empty ? "]\n" : "\n]\n") + "gens = (" + nameList(vars) +
                      (vars.getSize() == 1 ? ",)\n" : ")\n") + "order = '" +
                      std::string(ring.order.sympy) + "'\nmodulus = " +
                      (ring.modulus == 0 ? std::string("None") : modulus) + "\n";
        break;
    }
    return frame;
}

}  // namespace detail

}  // namespace groebner
