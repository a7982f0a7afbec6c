#pragma once
// Options: what the command line asks of one run.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace groebner {

enum class Engine { buchberger, f4 };

struct Options {
    std::string inputPath = "input";    // "-" is standard input
    std::string outputPath = "output";  // "-" is standard output
    Engine engine = Engine::f4;  // the modular engine over Q unless --modulus
    std::optional<std::uint32_t> modulus;  // compute over Z/modulus, a prime
    unsigned threads = 0;                  // 0: the machine's cores
    bool probabilistic = false;            // skip the proof of a modular result
    bool verbose = false;
    bool quiet = false;
    bool progress = false;  // even when standard error is not a terminal
    // --eliminate: the names of the variables to eliminate, distinct.
    std::vector<std::string> eliminate;
    // --saturate: the polynomial to saturate by, as written.
    std::optional<std::string> saturate;

    bool operator==(const Options&) const = default;
};

}  // namespace groebner
