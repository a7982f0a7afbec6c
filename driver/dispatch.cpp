/*
 * Turns the first input line into an OrderLine: a monomial order plus the variable counts it
 * implies. readOrder takes an optional weights prefix off the line and hands the rest to
 * unweightedOrder, which also serves a line without weights. The variable names come later in the
 * input, so the counts are only recorded here, and checkVariables compares them once the table is
 * filled. run then passes the order on to the computation.
 */
#include "driver/dispatch.h"

#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "driver/run.h"
#include "text/header.h"
#include "text/input_error.h"
#include "text/utf8.h"

namespace groebner {

namespace {

// The order without weights that starts at `start` of line 1 (a name or
// blocks), or nothing when it is neither; errors at their column of line 1.
std::optional<MonomialOrder> unweightedOrder(LineReader& input, std::string_view text,
                                             std::size_t start, OrderLine& line) {
    static const std::array<std::pair<std::string_view, MonomialOrder>, 3> orders{{
        {"lex", MonomialOrder::lex},
        {"grlex", MonomialOrder::grlex},
        {"grevlex", MonomialOrder::grevlex},
    }};
    const std::string_view rest = text.substr(start);
    for (const auto& [name, order] : orders)
        if (rest == name)
            return order;
    // Without a parenthesis the text is no attempt at blocks, so the caller words the error:
    // "lexx" gives nullopt, while "lex(" goes to the block parser and gets its error and column.
    if (rest.find('(') == std::string::npos)
        return std::nullopt;
    std::vector<MonomialOrder::Block> blocks;
    try {
        blocks = parseBlockOrder(rest);
    } catch (const TextError& error) {
        // The parser counts columns from the start of `rest`, so the offset is added back: after
        // "weights(1,2,1)," start is 15, and column 1 of the rest is column 16 of the line.
        input.fail(start + error.column(), error.what());
    }
    // For "grevlex(2),lex(3)" the sum is 5, the variable count that checkVariables will demand.
    for (const auto& block : blocks)
        line.blockVariables += block.count;
    return MonomialOrder::ofBlocks(std::move(blocks));
}

}  // namespace

OrderLine readOrder(LineReader& input, bool strict) {
    // Only the start of the line is kept: enough to know the order, a block
    // order of many thousands of blocks among it, and to echo.
    constexpr std::size_t keptBytes = std::size_t{1} << 20;
    const std::string_view named =
        "lex, grlex or grevlex, or blocks such as grevlex(2),lex(3), either after weights "
        "such as weights(1,2,1)";
    if (!input.next(keptBytes))
        throw InputError("the file is empty: its first line names the order, " +
                         std::string(named));
    OrderLine line;
    const std::string_view text = strict ? std::string_view(input.text()) : orderLineRead(input.text());
    // A copy of the line as read, before orderLineRead; checkVariables still quotes it after the
    // reader has moved on to later lines.
    line.text = input.text();
    if (!input.cut() && text.starts_with("weights(")) {
        std::vector<std::uint32_t> weights;
        std::size_t start = 0;
        try {
            start = parseWeights(text, weights);
        } catch (const TextError& error) {
            input.fail(error.column(), error.what());
        }
        const auto tie = unweightedOrder(input, text, start, line);
        if (!tie)
            input.fail(start + 1, "expected the order that breaks the ties of the weights, "
                                  "lex, grlex, grevlex or blocks such as grevlex(2),lex(3), found " +
                                      describeCharacterAt(text, start));
        // The size must be taken before the next statement moves the weights away.
        line.weightVariables = weights.size();
        line.order = MonomialOrder::weighted(std::move(weights), *tie);
        return line;
    }
    // A cut line is not parsed, since its kept start could pass for a complete order; it goes on
    // to the length error.
    if (!input.cut())
        if (const auto order = unweightedOrder(input, text, 0, line)) {
            line.order = *order;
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
    // The qualification is needed: a plain `run` would find this member function instead of the
    // free one.
    groebner::run(input, vars, context, order);
}

void OrderLine::checkVariables(const VarDump& vars) const {
    // Weights and blocks are checked independently, as a line may have both:
    // "weights(1,2,1),grevlex(2),lex(1)" needs three variables on either count. A count of 0 sets
    // no condition.
    if (weightVariables != 0 && weightVariables != vars.getSize())
        throw InputError(1, 1, text,
                         "the order has " + std::to_string(weightVariables) +
                             (weightVariables == 1 ? " weight" : " weights") + ", but " +
                             std::to_string(vars.getSize()) +
                             (vars.getSize() == 1 ? " variable is declared" : " variables are declared"));
    if (blockVariables == 0 || blockVariables == vars.getSize())
        return;
    throw InputError(1, 1, text,
                     "the blocks of the order cover " + std::to_string(blockVariables) +
                         (blockVariables == 1 ? " variable" : " variables") + ", but " +
                         std::to_string(vars.getSize()) +
                         (vars.getSize() == 1 ? " is declared" : " are declared"));
}

}  // namespace groebner
