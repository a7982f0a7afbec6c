// Runs the F4 engine on input files over a prime and prints, per file, the
// basis size and the seconds of the run (and of a replay of its trace with a
// second prime), for timing against a peer. Not a test: it passes no verdict.
//
//   f4_solve [--prime P] [--replay] FILE...

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "f4/f4.h"
#include "tests/f4/modular_conversion.h"

using namespace groebner;

int main(int argc, char** argv) {
    std::uint32_t prime = 2147483647u;
    bool replay = false;
    std::vector<std::string> files;
    for (int k = 1; k < argc; ++k) {
        const std::string argument = argv[k];
        if (argument == "--prime" && k + 1 < argc)
            prime = static_cast<std::uint32_t>(std::strtoul(argv[++k], nullptr, 10));
        else if (argument == "--replay")
            replay = true;
        else
            files.push_back(argument);
    }
    for (const std::string& file : files) {
        const f4_test::ModularInput input = f4_test::readModularInput(file, prime);
        f4::Trace trace;
        f4::RunHooks hooks;
        if (replay)
            hooks.record = &trace;
        const auto start = std::chrono::steady_clock::now();
        const auto basis = f4::groebnerBasis(input.system, hooks);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("%s\t%zu\t%.3f", file.c_str(), basis.size(), seconds);
        if (replay) {
            const f4_test::ModularInput other = f4_test::readModularInput(file, 2147483629u);
            const auto again = std::chrono::steady_clock::now();
            const auto replayed = f4::replayTrace(trace, other.system);
            const double replaySeconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - again).count();
            std::printf("\treplay %s %.3f", replayed ? std::to_string(replayed->size()).c_str()
                                                     : "failed",
                        replaySeconds);
        }
        std::printf("\n");
    }
}
