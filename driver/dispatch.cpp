#include "driver/dispatch.h"

#include <array>
#include <string_view>
#include <utility>

#include "driver/run.h"
#include "text/header.h"
#include "text/input_error.h"
#include "text/utf8.h"

namespace groebner {

OrderLine readOrder(LineReader& input, bool strict) {
    static const std::array<std::pair<std::string_view, MonomialOrder>, 3> orders{{
        {"lex", MonomialOrder::lex},
        {"grlex", MonomialOrder::grlex},
        {"grevlex", MonomialOrder::grevlex},
    }};
    // Only the start of the line is kept: enough to know the order, a block
    // order of many thousands of blocks among it, and to echo.
    constexpr std::size_t keptBytes = std::size_t{1} << 20;
    const std::string_view named = "lex, grlex or grevlex, or blocks such as grevlex(2),lex(3)";
    if (!input.next(keptBytes))
        throw InputError("the file is empty: its first line names the order, " +
                         std::string(named));
    OrderLine line;
    const std::string_view text = strict ? std::string_view(input.text()) : orderLineRead(input.text());
    for (const auto& [name, order] : orders) {
        if (!input.cut() && text == name) {
            line.order = order;
            return line;
        }
    }
    if (!input.cut() && text.find('(') != std::string::npos) {
        std::vector<MonomialOrder::Block> blocks;
        try {
            blocks = parseBlockOrder(text);
        } catch (const TextError& error) {
            input.fail(error.column(), error.what());
        }
        for (const auto& block : blocks)
            line.blockVariables += block.count;
        line.text = input.text();
        line.order = MonomialOrder::ofBlocks(std::move(blocks));
        return line;
    }
    // A short line is quoted, so that a blank at its end shows; the echo
    // below the message shows a long one.
    constexpr std::size_t quotedBytes = 16;
    if (input.cut())
        input.fail(1, "the first line is longer than " + std::to_string(keptBytes) +
                          " bytes: it names the order, " + std::string(named));
    const std::string quoted =
        input.text().size() <= quotedBytes ? " \"" + shownText(input.text()) + "\"" : "";
    input.fail(1, "unknown monomial order" + quoted + ": the first line names the order, " +
                      std::string(named));
}

void OrderLine::run(LineReader& input, VarDump& vars, RunContext& context) const {
    groebner::run(input, vars, context, order);
}

void OrderLine::checkVariables(const VarDump& vars) const {
    if (blockVariables == 0 || blockVariables == vars.getSize())
        return;
    throw InputError(1, 1, text,
                     "the blocks of the order cover " + std::to_string(blockVariables) +
                         (blockVariables == 1 ? " variable" : " variables") + ", but " +
                         std::to_string(vars.getSize()) +
                         (vars.getSize() == 1 ? " is declared" : " are declared"));
}

}  // namespace groebner
