// Runs the F4 engine on input files over a prime and prints, per file, the
// basis size and the seconds of the run (and of a replay of its trace with a
// second prime), for timing against a peer. Not a test: it passes no verdict.
//
//   f4_solve [--prime P] [--replay] [--verbose] [--checksum] [--singular-script] FILE...

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

#include "f4/f4.h"
#include "text/output_format.h"
#include "bench/modular_input.h"

using namespace groebner;

namespace {

// Prints a line per matrix to stderr with --verbose.
class PrintProgress : public Progress {
protected:
    void report(const WorkState& state) override {
        std::fprintf(stderr, "degree %u basis %zu pairs done %zu pending %zu\n", state.degree,
                     state.basisSize, state.pairsDone, state.pairsPending);
    }
};

// A Singular script computing the same basis over the same prime, for
// timing the peer on identical input.
void printSingularScript(const f4::ModularSystem& system) {
    std::printf("ring r = %u, (", system.prime);
    for (unsigned v = 0; v < system.variables; ++v)
        std::printf("%sx%u", v ? "," : "", v);
    std::printf("), %s;\noption(redSB); option(redTail);\nideal i =\n",
                orderNames(system.order, system.variables).singular.c_str());
    for (std::size_t k = 0; k < system.polynomials.size(); ++k) {
        const f4::ModularPolynomial& p = system.polynomials[k];
        std::printf("  ");
        for (std::size_t t = 0; t < p.termCount(); ++t) {
            std::printf("%s%u", t ? " + " : "", p.coefficients[t]);
            for (unsigned v = 0; v < system.variables; ++v)
                if (const unsigned e = p.exponents[t * system.variables + v])
                    std::printf("*x%u^%u", v, e);
        }
        if (p.isZero())
            std::printf("0");
        std::printf("%s\n", k + 1 < system.polynomials.size() ? "," : ";");
    }
    std::printf("ideal g = std(i);\nsize(g);\nquit;\n");
}

// An FNV-1a hash of every exponent and coefficient, to compare two builds'
// results without printing them.
std::uint64_t fingerprint(const std::vector<f4::ModularPolynomial>& basis) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    const auto mix = [&hash](std::uint32_t word) { hash = (hash ^ word) * 0x100000001b3ull; };
    for (const f4::ModularPolynomial& p : basis) {
        mix(static_cast<std::uint32_t>(p.termCount()));
        for (std::uint32_t e : p.exponents)
            mix(e);
        for (std::uint32_t c : p.coefficients)
            mix(c);
    }
    return hash;
}

}  // namespace

int main(int argc, char** argv) {
    std::uint32_t prime = 2147483647u;
    bool replay = false;
    bool verbose = false;
    bool singular = false;
    bool checksum = false;
    std::vector<std::string> files;
    for (int k = 1; k < argc; ++k) {
        const std::string argument = argv[k];
        if (argument == "--prime" && k + 1 < argc)
            prime = static_cast<std::uint32_t>(std::strtoul(argv[++k], nullptr, 10));
        else if (argument == "--singular-script")
            singular = true;
        else if (argument == "--checksum")
            checksum = true;
        else if (argument == "--verbose")
            verbose = true;
        else if (argument == "--replay")
            replay = true;
        else
            files.push_back(argument);
    }
    for (const std::string& file : files) {
        const bench::ModularInput input = bench::readModularInput(file, prime);
        if (singular) {
            printSingularScript(input.system);
            continue;
        }
        f4::Trace trace;
        f4::RunHooks hooks;
        PrintProgress progress;
        if (replay)
            hooks.record = &trace;
        Statistics statistics;
        if (verbose) {
            hooks.progress = &progress;
            hooks.statistics = &statistics;
        }
        const auto start = std::chrono::steady_clock::now();
        const auto basis = f4::groebnerBasis(input.system, hooks);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("%s\t%zu\t%.3f", file.c_str(), basis.size(), seconds);
        if (checksum)
            std::printf("\t%016llx", static_cast<unsigned long long>(fingerprint(basis)));
        if (replay) {
            const bench::ModularInput other = bench::readModularInput(file, 2147483629u);
            const auto again = std::chrono::steady_clock::now();
            const auto replayed = f4::replayTrace(trace, other.system);
            const double replaySeconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - again).count();
            std::printf("\treplay %s %.3f", replayed ? std::to_string(replayed->size()).c_str()
                                                     : "failed",
                        replaySeconds);
        }
        std::printf("\n");
        for (const auto& [name, value] : statistics.entries())
            if (const auto* number = std::get_if<std::int64_t>(&value))
                std::fprintf(stderr, "%s: %lld\n", name.c_str(), static_cast<long long>(*number));
            else if (const auto* seconds = std::get_if<double>(&value))
                std::fprintf(stderr, "%s: %.3f\n", name.c_str(), *seconds);
    }
}
