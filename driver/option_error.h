#pragma once
// The errors in an option that show only once the input is read, both a wrong
// command line (exit status 2): a name that --eliminate gives but the input
// does not declare, and a fault in the polynomial text of --saturate (an
// InputError placed in that text, written under the option's name).

#include <stdexcept>
#include <string>

#include "text/input_error.h"

namespace groebner {

class OptionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class OptionTextError : public InputError {
public:
    OptionTextError(std::string option, InputError error)
        : InputError(std::move(error)), option_(std::move(option)) {}
    const std::string& option() const { return option_; }

private:
    std::string option_;
};

}  // namespace groebner
