#include "driver/program.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <variant>

#include <flint/flint.h>

#include "driver/command_line.h"
#include "driver/dispatch.h"
#include "driver/gmp_memory.h"
#include "driver/interrupt.h"
#include "driver/memory_use.h"
#include "driver/option_error.h"
#include "driver/options.h"
#include "driver/out_of_memory.h"
#include "driver/output.h"
#include "driver/question_file.h"
#include "driver/replace_file.h"  // OutputError
#include "driver/run.h"
#include "driver/statistics_report.h"
#include "driver/status_line.h"
#include "text/header.h"
#include "text/input_error.h"
#include "text/line_reader.h"
#include "text/var_dump.h"
#include "text/warning.h"

namespace {

using namespace groebner;

std::FILE* openInput(const std::string& path) {
    if (path == "-")
        return stdin;
    std::FILE* stream = std::fopen(path.c_str(), "r");
    if (stream == nullptr)
        throw InputError(std::string("cannot open the file: ") + std::strerror(errno));
    return stream;
}

void report(const std::string& text) { std::fputs(text.c_str(), stderr); }

// How long a run goes before its status line appears: half a second, so that
// quick runs print none; GROEBNER_STATUS_DELAY gives another time in seconds
// (the tests set 0).
StatusLine::Clock::duration statusDelay() {
    const char* given = std::getenv("GROEBNER_STATUS_DELAY");
    char* end = nullptr;
    const double seconds = given != nullptr ? std::strtod(given, &end) : 0;
    if (given == nullptr || end == given || *end != '\0' || !(seconds >= 0 && seconds < 1e6))
        return std::chrono::milliseconds(500);
    return std::chrono::duration_cast<StatusLine::Clock::duration>(
        std::chrono::duration<double>(seconds));
}

// The status line is shown on a terminal, or wherever --progress asks.
std::unique_ptr<Progress> progressFor(const Options& options) {
    if (!options.quiet && (options.progress || isatty(STDERR_FILENO)))
        return std::make_unique<StatusLine>(stderr, statusDelay(), std::chrono::milliseconds(200),
                                            std::chrono::milliseconds(100));
    return std::make_unique<Progress>();
}

// After a written basis the statistics may not fail the run: without memory
// for them they are left out, with a word.
void reportStatistics(Statistics& statistics,
                      std::chrono::steady_clock::time_point started) {
    try {
        statistics.seconds("total time", secondsSince(started));
        statistics.text("peak memory", formatBytes(peakResidentBytes()));
        report(formatStatistics(statistics));
    } catch (const std::bad_alloc&) {
        report("groebner: warning: out of memory for the statistics\n");
    }
}

// "groebner: 4 polynomials written to output (0.01 s)"; like the statistics,
// it may not fail a run whose answer is written.
void announceWritten(const std::string& what, const std::string& path, double seconds) {
    std::fprintf(stderr, "groebner: %s written to %s (%.2f s)\n", what.c_str(), path.c_str(),
                 seconds);
}

// What runProgram returns when SIGINT stopped the computation.
constexpr int interruptedStatus = -1;

// Whether the run had several threads, as far as its statistics tell.
bool severalThreads(const Statistics& statistics) {
    for (const auto& [name, value] : statistics.entries()) {
        const auto* number = std::get_if<std::int64_t>(&value);
        if ((name == "threads" && number != nullptr && *number > 1) ||
            name == "rerun on one thread")
            return true;
    }
    return false;
}

// What the library had to give up on, said once each: a run repeated on one
// thread for want of memory, threads that could not be started.
void warnOfShortages(const solver::ThreadShortfall& shortfall) {
    for (const std::string& warning : solver::shortfallWarnings(shortfall))
        report("groebner: warning: " + warning + '\n');
}

int runAndReport(const Options& options) {
    const std::string inputName = displayName(options.inputPath, "<stdin>");
    const auto readingStarted = std::chrono::steady_clock::now();
    Statistics statistics;
    try {
        const std::string written = writtenPath(options);
        if (written != "-")
            checkOutput(written);  // before the work a bad output would lose
        std::string answer;
        int status = 0;
        solver::ThreadShortfall shortfall;
        {
            const WarningSink warn = [&](const InputWarning& warning) {
                if (!options.quiet)
                    report(formatWarning(inputName, warning));
            };
            const std::unique_ptr<Progress> progress = progressFor(options);
            LineReader input(openInput(options.inputPath));
            const OrderLine order = readOrder(input, options.strict);
            VarDump vars;
            if (options.modulus)
                vars.requireDenominatorsPrimeTo(*options.modulus);
            readVariableNames(input, vars, warn, options.strict);
            order.checkVariables(vars);
            RunContext context{options, warn, *progress, statistics, readingStarted};
            order.run(input, vars, context);
            answer = context.written;
            status = context.exitStatus;
            shortfall = context.shortfall;
        }
        if (!options.quiet)
            warnOfShortages(shortfall);
        if (options.verbose)
            reportStatistics(statistics, readingStarted);
        // On a terminal, where the answer went when it is not on the screen.
        if (!answer.empty() && written != "-" && !options.quiet && isatty(STDERR_FILENO))
            announceWritten(answer, written, secondsSince(readingStarted));
        return status;
    } catch (const NotInIdeal& error) {
        report(formatDiagnostic(error.fileName(), error));
        return notABasisStatus;
    } catch (const QuestionFileError& error) {
        report(formatDiagnostic(error.fileName(), error));
    } catch (const Interrupted&) {
        report("groebner: interrupted; nothing written\n");
        return interruptedStatus;
    } catch (const OptionError& error) {
        report(std::string("groebner: ") + error.what() + " (see groebner --help)\n");
        return usageErrorStatus;
    } catch (const OptionTextError& error) {
        report(formatDiagnostic(error.option(), error));
        return usageErrorStatus;
    } catch (const InputError& error) {
        report(formatDiagnostic(inputName, error));
    } catch (const OutputError& error) {
        report(displayName(writtenPath(options), "<stdout>") + ": error: " + error.what() + '\n');
    } catch (const std::bad_alloc&) {
        reportOutOfMemory(severalThreads(statistics));
    } catch (const std::exception& error) {
        report(std::string("groebner: error: ") + error.what() + '\n');
    }
    return 1;
}

// The run, and exit status 1 when memory runs out even for the message of an
// error.
int runProgram(const Options& options) {
    try {
        return runAndReport(options);
    } catch (const std::bad_alloc&) {
        reportOutOfMemory(false);
        return 1;
    }
}

// The command line, or exit status 1 when memory runs out while it is read.
std::optional<CommandLine> commandLine(int argc, char** argv) {
    try {
        return parseCommandLine(argc, argv);
    } catch (const std::bad_alloc&) {
        reportOutOfMemory(false);
        return std::nullopt;
    }
}

}  // namespace

namespace groebner {

int groebnerMain(int argc, char** argv, modular::Farm* farm) {
    reserveMainStack();
    installGmpMemoryFunctions();
    installFlintMemoryFunctions();
    const std::optional<CommandLine> parsed = commandLine(argc, argv);
    if (!parsed)
        return 1;
    const CommandLine& command = *parsed;
    if (!command.run) {
        if (command.status != 0) {
            report(command.text);
            return command.status;
        }
        // The help or the version, which a full disk or a closed pipe may refuse.
        if (std::fputs(command.text.c_str(), stdout) == EOF || std::fflush(stdout) != 0) {
            report(std::string("<stdout>: error: cannot write the output: ") +
                   std::strerror(errno) + '\n');
            return 1;
        }
        return 0;
    }
    boundAllocatorArenas(command.run->threads);
    Options options = *command.run;
    options.farm = farm;
    const int status = runProgram(options);
    flint_cleanup_master();  // FLINT's caches of this thread, so that nothing is left behind
    if (status == interruptedStatus)
        endByInterrupt();
    return status;
}

}  // namespace groebner
