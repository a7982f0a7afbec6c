#pragma once
// Warnings of reading the input: the run goes on and the exit status stays as
// it is. The reader hands each to a sink; the driver prints them, or not.

#include <cstddef>
#include <functional>
#include <string>

namespace groebner {

struct InputWarning {
    std::size_t line = 0;    // from 1; 0 when no line applies
    std::size_t column = 0;  // from 1
    std::string lineText;    // the line, for the echo under the message
    std::string message;
};

using WarningSink = std::function<void(const InputWarning&)>;

}  // namespace groebner
