#pragma once
// The command line: `groebner [OPTION]... [INPUT [OUTPUT]]` turned into the
// Options of one run, or into the text to print and the exit status when the
// command line asks for no run (help, version) or is wrong.

#include <optional>
#include <string>

#include "driver/options.h"

namespace groebner {

// The exit status of a command line that cannot be run.
constexpr int usageErrorStatus = 2;

struct CommandLine {
    std::optional<Options> run;  // set when the command line asks for a run
    std::string text;            // otherwise printed: on stdout for status 0, else stderr
    int status = 0;
};

CommandLine parseCommandLine(int argc, const char* const* argv);

}  // namespace groebner
