// groebner: reads polynomials from the file "input" in the current directory
// and writes the reduced Gröbner basis of the ideal they generate to the file
// "output" there. Exit status 0 when "output" was written, 1 on any error, with
// a message on standard error and "output" untouched.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>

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

}  // namespace

int main() {
    using namespace groebner;
    installGmpMemoryFunctions();
    try {
        checkReplaceable(outputPath);  // before the work that a bad output would lose
        LineReader input(openInput());
        const Run run = readOrder(input);
        VarDump vars;
        readVariableNames(input, vars);
        Options options;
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
