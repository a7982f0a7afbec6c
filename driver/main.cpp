// groebner: reads polynomials from the file "input" in the current directory
// and writes the reduced Gröbner basis of the ideal they generate to the file
// "output" there. Exit status 0 when "output" was written, 1 on any error, with
// a message on standard error and "output" untouched.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <stdexcept>
#include <string>

#include "algebra/modint.h"
#include "driver/dispatch.h"
#include "driver/gmp_memory.h"
#include "driver/options.h"
#include "text/header.h"
#include "driver/replace_file.h"
#include "text/input_error.h"
#include "text/line_reader.h"
#include "text/var_dump.h"

namespace {

constexpr const char* inputPath = "input";
constexpr const char* outputPath = "output";

std::FILE* openInput() {
    std::FILE* stream = std::fopen(inputPath, "r");
    if (stream == nullptr)
        throw groebner::InputError(std::string("cannot open the file: ") + std::strerror(errno));
    return stream;
}

void report(const std::string& text) { std::fputs(text.c_str(), stderr); }

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A minimal reading of the options that select the engine and the field:
// --engine buchberger|f4 and --modulus P.
groebner::Options parseOptions(int argc, char** argv) {
    groebner::Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (i + 1 == argc)
            throw UsageError("option " + name + " needs a value");
        const std::string value = argv[++i];
        if (name == "--engine" && (value == "buchberger" || value == "f4")) {
            options.engine =
                value == "f4" ? groebner::Engine::f4 : groebner::Engine::buchberger;
        } else if (name == "--modulus") {
            const bool digits = !value.empty() && value.size() <= 10 &&
                                value.find_first_not_of("0123456789") == std::string::npos;
            const unsigned long long p = digits ? std::stoull(value) : 0;
            if (!groebner::PrimeField::isSupported(p))
                throw UsageError("--modulus wants a prime from 2 to 2147483647, not \"" + value +
                                 "\"");
            options.modulus = static_cast<std::uint32_t>(p);
        } else {
            throw UsageError("unknown option " + name + " " + value);
        }
    }
    if (options.engine == groebner::Engine::f4 && !options.modulus)
        throw UsageError("--engine f4 computes over Z/p only, so far: give --modulus P");
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace groebner;
    installGmpMemoryFunctions();
    Options options;
    try {
        options = parseOptions(argc, argv);
    } catch (const UsageError& error) {
        report(std::string("groebner: usage error: ") + error.what() + '\n');
        return 2;
    }
    try {
        LineReader input(openInput());
        const Run run = readOrder(input);
        VarDump vars;
        readVariableNames(input, vars);
        run(input, vars, options, [](const InputWarning&) {});
        return 0;
    } catch (const InputError& error) {
        report(formatDiagnostic(inputPath, error));
    } catch (const OutputError& error) {
        report(std::string(outputPath) + ": error: " + error.what() + '\n');
    } catch (const std::bad_alloc&) {
        report("groebner: error: out of memory\n");
    } catch (const std::exception& error) {
        report(std::string("groebner: error: ") + error.what() + '\n');
    }
    return 1;
}
