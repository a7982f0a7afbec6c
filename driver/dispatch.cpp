#include "driver/dispatch.h"

#include <array>
#include <string_view>
#include <utility>

#include "algebra/orders.h"
#include "driver/run.h"
#include "text/utf8.h"

namespace groebner {

Run readOrder(LineReader& input) {
    static constexpr std::array<std::pair<std::string_view, Run>, 3> orders{{
        {"lex", &run<lexC>},
        {"grlex", &run<grlexC>},
        {"grevlex", &run<grevlexC>},
    }};
    // Only the start of the line is kept: enough to know the order, and to echo.
    constexpr std::size_t keptBytes = 1024;
    if (!input.next(keptBytes))
        throw InputError(
            "the file is empty: its first line names the order, lex, grlex or grevlex");
    for (const auto& [name, runUnder] : orders) {
        if (!input.cut() && input.text() == name)
            return runUnder;
    }
    // A short line is quoted, so that a blank at its end shows; the echo
    // below the message shows a long one.
    constexpr std::size_t quotedBytes = 16;
    const std::string quoted =
        input.text().size() <= quotedBytes ? " \"" + shownText(input.text()) + "\"" : "";
    input.fail(1, "unknown monomial order" + quoted +
                      ": the first line names the order, lex, grlex or grevlex");
}

}  // namespace groebner
