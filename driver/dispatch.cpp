#include "driver/dispatch.h"

#include <array>
#include <string_view>
#include <utility>

#include "algebra/orders.h"
#include "driver/run.h"

namespace groebner {

Run readOrder(LineReader& input) {
    static constexpr std::array<std::pair<std::string_view, Run>, 3> orders{{
        {"lex", &run<lexC>},
        {"grlex", &run<grlexC>},
        {"grevlex", &run<grevlexC>},
    }};
    if (!input.next())
        throw InputError(
            "the file is empty: its first line names the order, lex, grlex or grevlex");
    for (const auto& [name, runUnder] : orders) {
        if (input.text() == name)
            return runUnder;
    }
    input.fail(1, "unknown monomial order \"" + input.text() +
                      "\": the first line names the order, lex, grlex or grevlex");
}

}  // namespace groebner
