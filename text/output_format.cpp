/*
 * Turns a format name, a monomial order, the variable names and the ring into the fixed text that
 * surrounds a basis in each output format. orderNames spells an order for the target systems,
 * requireWritableOrder and requireWritableNames throw when a format cannot hold the order or a
 * name, and detail::frameOf builds the text before, between and after the basis elements. frameOf
 * does no checking of its own, so both checks have to run before it. The functions share no
 * mutable state; they meet only in the constant name table and in the OrderNames passed along.
 */
#include "text/output_format.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <charconv>
#include <stdexcept>
#include <utility>
#include <variant>

#include "text/excerpt.h"
#include "text/foreign_names.h"
#include "text/utf8.h"

namespace groebner {

namespace {

// One table serves both directions: outputFormatNamed looks up by text, formatName by value. The
// size is part of the type, so a new format needs it raised as well; a count larger than the rows
// would leave an entry with an empty name.
constexpr std::array<std::pair<std::string_view, OutputFormat>, 7> formats{{
    {"plain", OutputFormat::plain},
    {"input", OutputFormat::input},
    {"json", OutputFormat::json},
    {"singular", OutputFormat::singular},
    {"m2", OutputFormat::m2},
    {"sympy", OutputFormat::sympy},
    {"rur", OutputFormat::rur},
}};

// Range tests on purpose independent of the locale: a byte of a multi-byte character is simply no
// letter, whatever the sign of char.
bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// An ASCII letter, then letters, digits and the characters of `more`.
bool isIdentifier(std::string_view name, std::string_view more) {
    // An empty name is refused here, before front() would read from it. With `more` = "_", x_1
    // passes, while _x and 1x fail on their first character.
    if (name.empty() || !isAsciiLetter(name.front()))
        return false;
    for (const char c : name)
        if (!isAsciiLetter(c) && !isAsciiDigit(c) && more.find(c) == std::string_view::npos)
            return false;
    return true;
}

bool isValidUtf8(std::string_view text) {
    // Validity is tested at p before the step by characterLength, so p moves only past characters
    // already found good. Empty text counts as valid.
    for (std::size_t p = 0; p < text.size(); p += characterLength(text, p))
        if (!isValidCharacter(text, p))
            return false;
    return true;
}

bool isOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Why the name cannot stand in the format, or nothing when it can.
std::optional<std::string> refusal(OutputFormat format, std::string_view name) {
    // Each reason is the tail of the message in requireWritableNames, after "cannot be written: ".
    // Formats without a case of their own fall to the default and accept any name.
    switch (format) {
    case OutputFormat::json:
        if (!isValidUtf8(name))
            return "a JSON text is UTF-8, and the name is not";
        return std::nullopt;
    case OutputFormat::singular:
        if (!isIdentifier(name, "_"))
            return "Singular takes names of ASCII letters, digits and '_', beginning with a "
                   "letter";
        // Case matters: r and g remain usable, as the text defines only the capitals.
        if (name == "R" || name == "G")
            return "the text names its ring R and its ideal G";
        if (isSingularName(name))
            return "Singular keeps the name for its own";
        return std::nullopt;
    case OutputFormat::m2:
        // The prime is allowed and the underscore is not, the reverse of Singular: x' passes here
        // and x_1 is refused, since _ is the subscript operator in Macaulay2.
        if (!isIdentifier(name, "'"))
            return "Macaulay2 takes names of ASCII letters, digits and ', beginning with a "
                   "letter";
        if (isMacaulay2Keyword(name))
            return "it is a keyword of Macaulay2";
        if (isOneOf(name, {"R", "G", "QQ", "ZZ", "MonomialOrder", "Lex", "GLex", "GRevLex",
                           "Weights"}))
            return "the text names its ring R and its list G, and uses QQ, ZZ, MonomialOrder, "
                   "Lex, GLex, GRevLex and Weights";
        return std::nullopt;
    case OutputFormat::sympy:
        if (!isIdentifier(name, "_") || isPythonKeyword(name))
            return "Python takes names of ASCII letters, digits and '_', beginning with a "
                   "letter, other than its keywords";
        if (isOneOf(name, {"G", "gens", "order", "modulus"}))
            return "the text names its basis G, and its gens, order and modulus";
        return std::nullopt;
    default: return std::nullopt;
    }
}

// Reverse lookup for error messages; a value absent from the table gives an empty string.
std::string formatName(OutputFormat format) {
    for (const auto& [name, value] : formats)
        if (value == format)
            return std::string(name);
    return {};
}

// The names joined by ", ", each between `quote`s.
std::string nameList(const VarDump& vars, std::string_view quote = {}) {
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

// Integers are written exactly and doubles in the shortest form that reads back to the same value,
// with a point whatever the locale. Any other alternative gives empty text, so jsonStatistics has
// to deal with strings first.
std::string jsonNumber(const Statistics::Value& value) {
    if (const auto* count = std::get_if<std::int64_t>(&value))
        return std::to_string(*count);
    if (const auto* seconds = std::get_if<double>(&value)) {
        // The longest shortest-form double takes 24 characters, as in -1.7976931348623157e+308, so
        // to_chars cannot run out of room.
        char digits[32];
        const auto end = std::to_chars(digits, digits + sizeof digits, *seconds).ptr;
        return std::string(digits, end);
    }
    return {};
}

}  // namespace

// Returns the text with its surrounding quotes. Bytes that are neither quote, backslash nor
// control pass through unchanged, so the result is UTF-8 only if the input was.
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

namespace {

// Builds the object nested one level deep in the JSON text, hence the four-space entries and
// two-space closing brace. `first` still being true at the end means there were no entries, and
// the result is {} on one line.
std::string jsonStatistics(const Statistics& statistics) {
    std::string text = "{";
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

// Written by hand, so it has to be kept in step with the `formats` table.
const char* const outputFormatNames = "plain, input, json, singular, m2, sympy or rur";

// The match is exact and case-sensitive: "json" is found, "JSON" gives nullopt.
std::optional<OutputFormat> outputFormatNamed(std::string_view name) {
    for (const auto& [known, format] : formats)
        if (name == known)
            return format;
    return std::nullopt;
}

namespace {

// Weights, then the order that breaks their ties: Singular's
// (a(1,2,1),dp), Macaulay2's {Weights => {1,2,1}, GRevLex => 3}. SymPy's
// groebner takes no such order.
OrderNames weightedOrderNames(const MonomialOrder& order, unsigned variables) {
    const std::string weights = order.weightList();
    // orderNames calls this function for an order with weights, and this calls it back for the
    // rest; the recursion ends because the weights are dropped first.
    const OrderNames tie = orderNames(order.withoutWeights(), variables);
    // Strips the outer bracket of a block order so that its parts join the weights in one list:
    // (dp(2),lp(1)) becomes dp(2),lp(1), and a plain dp stays as it is. front() needs non-empty
    // text, which orderNames gives for both spellings.
    const auto inside = [](const std::string& text, char open) {
        return text.front() == open ? text.substr(1, text.size() - 2) : text;
    };
    OrderNames names;
    names.input = order.name();
    names.singular = "(a(" + weights + ")," + inside(tie.singular, '(') + ")";
    std::string m2Tie = inside(tie.m2, '{');
    // A plain tie-break arrives as a bare word and needs its variable count: GRevLex with 3
    // variables becomes GRevLex => 3. GLex cannot stand inside a list, so it becomes Weights =>
    // 3:1, Lex => 3. Block orders already carry their counts.
    if (order.withoutWeights().isPlain())
        m2Tie = order.withoutWeights().plainKind() == MonomialOrder::Kind::grlex
                    ? "Weights => " + std::to_string(variables) + ":1, Lex => " +
                          std::to_string(variables)
                    : m2Tie + " => " + std::to_string(variables);
    names.m2 = "{Weights => {" + weights + "}, " + m2Tie + "}";
    return names;
}

}  // namespace

OrderNames orderNames(const MonomialOrder& order, unsigned variables) {
    const auto index = [](MonomialOrder::Kind kind) { return static_cast<std::size_t>(kind); };
    // Kind's numeric value indexes both arrays, so their entries must stay in the order of its
    // enumerators.
    static constexpr std::array<std::string_view, 3> singular{"lp", "Dp", "dp"};
    static constexpr std::array<std::string_view, 3> m2{"Lex", "GLex", "GRevLex"};
    OrderNames names;
    names.input = order.name();
    if (!order.weights().empty())
        return weightedOrderNames(order, variables);
    if (order.isPlain()) {
        names.singular = singular[index(order.plainKind())];
        names.m2 = m2[index(order.plainKind())];
        // Only a plain order fills this field. Block and weighted orders leave it empty, which
        // requireWritableOrder takes as the sign that SymPy has no such order.
        names.sympy = names.input;
        return names;
    }
    // A product of blocks: Singular's (dp(2),lp(3)), Macaulay2's {GRevLex => 2, Lex => 3}.
    names.singular.push_back('(');  // not = "(": GCC 12 warns falsely (-Wrestrict)
    names.m2.push_back('{');
    bool first = true;
    // A grevlex block of 2 and a grlex block of 3 give (dp(2),Dp(3)) and {GRevLex => 2, Weights =>
    // 3:1, Lex => 3}.
    for (const MonomialOrder::Block& block : order.blocks(variables)) {
        const std::string count = std::to_string(block.count);
        names.singular.append(first ? "" : ",")
            .append(singular[index(block.kind)])
            .append("(")
            .append(count)
            .append(")");
        // Macaulay2 takes GLex alone but not as a block: its documented equal,
        // a weight of 1 on each of the block's variables, then Lex.
        names.m2.append(first ? "" : ", ");
        if (block.kind == MonomialOrder::Kind::grlex)
            names.m2.append("Weights => ").append(count).append(":1, Lex => ").append(count);
        else
            names.m2.append(m2[index(block.kind)]).append(" => ").append(count);
        first = false;
    }
    names.singular += ")";
    names.m2 += "}";
    return names;
}

void requireWritableOrder(OutputFormat format, const OrderNames& names) {
    if (format == OutputFormat::sympy && names.sympy.empty())
        throw std::runtime_error("--format sympy: SymPy's groebner takes lex, grlex or grevlex, "
                                 "not the order " + names.input);
}

// Stops at the first name the format refuses, and names it in the exception. With no variables the
// loop accepts everything, so Singular's need for one is tested beforehand.
void requireWritableNames(OutputFormat format, const VarDump& vars) {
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

FormatFrame frameOf(OutputFormat format, const VarDump& vars, const OutputRing& ring,
                    std::size_t basisSize) {
    // A modulus of 0 stands for the rationals, and each format spells it differently: null in
    // JSON, 0 in Singular, QQ in Macaulay2, None in SymPy.
    const std::string modulus = std::to_string(ring.modulus);
    // An empty basis drops the line breaks inside the brackets, giving [] or {}; in Singular the =
    // goes too, leaving the bare declaration ideal G;.
    const bool empty = basisSize == 0;
    FormatFrame frame;
    const VarDump::Notation ordinary{" + ", " - ", "*", "^"};
    switch (format) {
    case OutputFormat::plain:
    case OutputFormat::input:
    case OutputFormat::rur:  // never a basis: only --solve writes it
        // The header is the order, the number of variables, one name per line and the size of the
        // basis. Each element then ends its own line through `close`, so no separator is set.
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
        // The line break belongs to `open`, not to the separator, so the comma stays at the end of
        // the previous element's line.
        frame.open = "\n    \"";
        frame.close = "\"";
        frame.separator = ",";
        frame.after = empty ? "]" : "\n  ]";
        // Statistics are optional: a null pointer leaves the key out altogether.
        if (ring.statistics != nullptr)
            frame.after += ",\n  \"statistics\": " + jsonStatistics(*ring.statistics);
        frame.after += "\n}\n";
        break;
    case OutputFormat::singular:
        // For modulus 7, variables x and y and grevlex this reads ring R = 7, (x, y), dp; and then
        // ideal G =.
        frame.before = "ring R = " + (ring.modulus == 0 ? std::string("0") : modulus) + ", (" +
                       nameList(vars) + "), " + std::string(ring.order.singular) + ";\nideal G" +
                       (empty ? "" : " =\n");
        frame.notation = ordinary;
        frame.open = "  ";
        frame.separator = ",\n";
        frame.after = ";\n";
        break;
    case OutputFormat::m2:
        // The variables are new symbols in a dictionary searched first, so
        // that a name Macaulay2 gives a value of its own (pi, end, gb) is the
        // variable here.
        if (vars.getSize() > 0)
            frame.before = "dictionaryPath = prepend(new Dictionary, dictionaryPath);\n"
                           "scan({" + nameList(vars, "\"") +
                           "}, name -> getGlobalSymbol(first dictionaryPath, name));\n";
        // Appended, because the dictionary lines may already be there. The comma before
        // MonomialOrder is written only after a variable: R = ZZ/7[x, y, MonomialOrder =>
        // GRevLex]; but R = QQ[MonomialOrder => GRevLex]; without any.
        frame.before += "R = " + (ring.modulus == 0 ? std::string("QQ") : "ZZ/" + modulus) + "[" +
                       nameList(vars) + (vars.getSize() == 0 ? "" : ", ") +
                       "MonomialOrder => " + std::string(ring.order.m2) + "];\nG = {" +
                       (empty ? "" : "\n");
        frame.notation = ordinary;
        frame.open = "  ";
        frame.separator = ",\n";
        frame.after = empty ? "};\n" : "\n};\n";
        frame.one = "1_R";  // a bare 1 would make G a list of integers
        break;
    case OutputFormat::sympy:
        // The trailing commas in the symbols line make one variable work like several: x, =
        // symbols('x,') gets a tuple of one and unpacks it.
        frame.before = "from sympy import symbols\n\n";
        if (vars.getSize() > 0)
            frame.before += nameList(vars) + ", = symbols('" + nameList(vars) + ",')\n";
        frame.before += std::string("G = [") + (empty ? "" : "\n");
        frame.notation = ordinary;
        // In Python ^ is exclusive or, so powers need **.
        frame.notation.power = "**";
        frame.open = "    ";
        frame.separator = ",\n";
        // Python reads (x) as x itself, so a single variable gets a comma, (x,), to stay a tuple;
        // none gives ().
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
