#pragma once
// Options: what the command line asks of one run.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "text/output_format.h"

namespace groebner::modular {
class Farm;
}

namespace groebner {

enum class Engine { buchberger, f4 };

struct Options {
    std::string inputPath = "input";    // "-" is standard input
    std::string outputPath = "output";  // "-" is standard output
    bool outputGiven = false;           // OUTPUT on the command line, not the default
    Engine engine = Engine::f4;  // the modular engine over Q unless --modulus
    std::optional<std::uint32_t> modulus;  // compute over Z/modulus, a prime
    unsigned threads = 0;                  // 0: the machine's cores
    bool probabilistic = false;            // skip the proof of a modular result
    std::optional<std::uint64_t> seed;     // of the random primes; else from entropy
    bool verbose = false;
    bool quiet = false;
    bool progress = false;  // even when standard error is not a terminal
    bool strict = false;    // the canonical syntax alone, and warnings as errors
    OutputFormat format = OutputFormat::plain;
    // A question answered instead of writing the basis; at most one.
    bool invariants = false;  // dimension, degree, ... on standard output
    std::string reducePath;   // the normal forms of this file's polynomials
    std::string verifyPath;   // whether this file holds a Gröbner basis
    bool solve = false;     // write the solutions instead of the basis
    bool complex = false;   // with solve: all complex solutions
    unsigned digits = 15;   // with solve: significant digits of each coordinate
    // --eliminate: the names of the variables to eliminate, distinct.
    std::vector<std::string> eliminate;
    // --saturate: the polynomial to saturate by, as written.
    std::optional<std::string> saturate;
    // Not from the command line: the MPI program's farm of processes, which
    // the modular engine then runs on (null: this process's threads).
    modular::Farm* farm = nullptr;

    bool operator==(const Options&) const = default;
};

// Where the run writes: OUTPUT; the answers of --invariants and --verify go
// to standard output unless OUTPUT is given.
inline std::string writtenPath(const Options& options) {
    const bool answersOnScreen = options.invariants || !options.verifyPath.empty();
    return answersOnScreen && !options.outputGiven ? "-" : options.outputPath;
}

}  // namespace groebner
