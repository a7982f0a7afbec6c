#pragma once
// Warnings of reading the input: the run goes on and the exit status stays as
// it is. The reader hands each to a sink; the driver prints them, or not.

#include <functional>
#include <string>

#include "text/excerpt.h"

namespace groebner {

struct InputWarning {
    Excerpt at;  // the line, column and echo; line 0 when no line applies
    std::string message;
};

using WarningSink = std::function<void(const InputWarning&)>;

}  // namespace groebner
