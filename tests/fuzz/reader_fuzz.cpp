// The whole reader on arbitrary bytes, in ordinary notation as the program
// reads by default: either it reports an input error, or the polynomials it
// gives, written out in the canonical form with every name declared, read
// back under the strict canonical grammar to the same table and the same
// polynomials, and that second text writes out unchanged; each polynomial
// written in the ordinary notation of other programs reads back the same.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "algebra/monomial_order.h"
#include "algebra/orders.h"
#include "driver/gmp_memory.h"
#include "text/header.h"
#include "text/input_error.h"
#include "text/line_reader.h"
#include "text/ordinary_notation.h"
#include "text/var_dump.h"

namespace {

using namespace groebner;

struct Reading {
    VarDump vars;
    std::vector<Polynom<GMPint>> polynomials;
};

// Reads the text after its order line. Throws an InputError on malformed text.
Reading readAfterOrder(LineReader& input, const MonomLess& order, Syntax syntax) {
    Reading reading;
    readVariableNames(input, reading.vars);
    reading.polynomials =
        readPolynomials(input, reading.vars, order, [](const InputWarning&) {}, syntax);
    return reading;
}

std::string written(std::string_view orderName, const Reading& reading) {
    std::string text(orderName);
    text += '\n' + std::to_string(reading.vars.getSize()) + '\n';
    for (unsigned index = 0; index < reading.vars.getSize(); ++index)
        text += reading.vars.getVar(index) + '\n';
    text += std::to_string(reading.polynomials.size()) + '\n';
    for (const auto& polynomial : reading.polynomials)
        text += reading.vars.Polynomtostr(polynomial) + '\n';
    return text;
}

LineReader readerOver(const std::string& text) {
    std::FILE* stream = std::tmpfile();
    if (stream == nullptr)
        std::abort();
    std::fwrite(text.data(), 1, text.size(), stream);
    std::rewind(stream);
    return LineReader(stream);
}

[[noreturn]] void mismatch(const char* what, const std::string& first, const std::string& second) {
    std::fprintf(stderr, "round trip changes the %s\n--- first:\n%s\n--- second:\n%s\n", what,
                 first.c_str(), second.c_str());
    std::abort();
}

void checkRoundTrip(std::string_view orderName, const MonomLess& order, LineReader& input) {
    Reading first;
    try {
        first = readAfterOrder(input, order, Syntax::ordinary);
    } catch (const InputError&) {
        return;  // a reported error is a valid outcome
    }
    const std::string text = written(orderName, first);
    LineReader again = readerOver(text);
    if (!again.next() || again.text() != orderName)
        mismatch("order line", text, again.text());
    Reading second;
    try {
        second = readAfterOrder(again, order, Syntax::canonical);
    } catch (const InputError& error) {
        mismatch("acceptance", text, error.what());
    }
    if (second.vars.getSize() != first.vars.getSize())
        mismatch("variable table", text, written(orderName, second));
    if (second.polynomials != first.polynomials)
        mismatch("polynomials", text, written(orderName, second));
    if (written(orderName, second) != text)
        mismatch("text", text, written(orderName, second));
    const VarDump::Notation ordinary{" + ", " - ", "*", "**"};
    for (unsigned index = 0; index < first.vars.getSize(); ++index)
        if (!ordinary::standsAsOneName(first.vars.getVar(index)))
            return;  // such a name has no ordinary notation
    for (const auto& polynomial : first.polynomials) {
        const std::string line = first.vars.Polynomtostr(polynomial, ordinary);
        try {
            if (!(readOrdinaryNotation<GMPint>(line, second.vars, order) == polynomial))
                mismatch("polynomial in ordinary notation", line, "");
        } catch (const TextError& error) {
            mismatch("acceptance in ordinary notation", line, error.what());
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool installed = (installGmpMemoryFunctions(), true);
    (void)installed;
    LineReader input = readerOver(std::string(reinterpret_cast<const char*>(data), size));
    try {
        if (!input.next())
            return 0;
    } catch (const InputError&) {
        return 0;
    }
    const std::string orderName = input.text();
    if (orderName == "lex")
        checkRoundTrip(orderName, MonomialOrder::lex, input);
    else if (orderName == "grlex")
        checkRoundTrip(orderName, MonomialOrder::grlex, input);
    else if (orderName == "grevlex")
        checkRoundTrip(orderName, MonomialOrder::grevlex, input);
    return 0;
}
