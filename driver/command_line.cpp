/*
 * Turns the program's arguments into either a set of Options to run with or a text to print with
 * an exit status. CLI11 splits the line and fills flags and paths directly, while values with a
 * range or a fixed set of names arrive as strings and go through the small converters above
 * parseCommandLine. Those converters and the checks on combinations throw UsageError, which
 * parseCommandLine catches beside CLI11's own exceptions and words the same way. The checks run in
 * a fixed order, since later ones rely on what earlier ones have refused or folded together. The
 * input itself is not opened here, so whatever depends on its header is left to the run.
 */
#include "driver/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <memory>
#include <new>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "algebra/modint.h"

#ifndef GROEBNER_VERSION
#error "GROEBNER_VERSION is defined by the build, from the project version"
#endif

namespace groebner {

namespace {

// A wrong command line; the message completes "groebner: ".
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The upper bound that digitCount enforces and quotes in its message. The help text of --digits
// spells the same number out, so the two change together.
constexpr std::uint64_t maxDigits = 100000;

// A decimal number of digits alone, no sign or blank; nullopt otherwise or
// when it does not fit.
std::optional<std::uint64_t> decimal(std::string_view text) {
    // from_chars neither skips blanks nor takes a plus sign, and for an unsigned type it refuses a
    // minus too.
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end pointer must reach the end of the text: "12x" parses as 12 but stops at the x and is
    // refused. 18446744073709551616, one past the largest value, comes back as an error instead of
    // wrapping to 0.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The match is exact and case-sensitive. A new engine needs its name here, in the message and in
// the help text of --engine.
Engine engineNamed(const std::string& name) {
    if (name == "buchberger")
        return Engine::buchberger;
    if (name == "f4")
        return Engine::f4;
    throw UsageError("--engine: unknown engine '" + name + "': it is buchberger or f4");
}

// The narrowing to 32 bits relies on isSupported having turned down anything larger. Text that is
// no number and a number that is no prime get the same message.
std::uint32_t primeModulus(const std::string& text) {
    const auto value = decimal(text);
    // The test for a missing value comes first, so that *value is read only when decimal found a
    // number.
    if (!value || !PrimeScope::isSupported(*value))
        throw UsageError("--modulus: '" + text + "' is not a prime from 2 to 2147483647");
    return static_cast<std::uint32_t>(*value);
}

OutputFormat formatNamed(const std::string& name) {
    if (const auto format = outputFormatNamed(name))
        return *format;
    throw UsageError("--format: unknown format '" + name + "': it is " + outputFormatNames);
}

// Distinct names separated by commas, blanks allowed around each as line 1
// allows them after a comma (no name holds a blank), from one --eliminate or
// several, which arrive joined by line feeds; whether they are declared is
// known only once the input's header is read.
std::vector<std::string> eliminatedNames(const std::string& text) {
    std::vector<std::string> names;
    std::size_t start = 0;
    for (;;) {
        // Without a further separator find_first_of gives npos, which min turns into the length of
        // the text. The last name then ends there, and the same value ends the loop below.
        const std::size_t comma = std::min(text.find_first_of(",\n", start), text.size());
        std::string name = text.substr(start, comma - start);
        const std::size_t first = name.find_first_not_of(" \t");
        // For " b " the first and last non-blank are both at 1, so substr(1, 1) leaves "b". A
        // piece of blanks alone has no first non-blank and becomes the empty name refused next.
        name = first == std::string::npos
                   ? std::string()
                   : name.substr(first, name.find_last_not_of(" \t") - first + 1);
        // Reached by "a,,b", by a comma at either end and by an empty value. The message quotes
        // the text up to its first line feed, which keeps it on one line.
        if (name.empty())
            throw UsageError("--eliminate: '" + text.substr(0, text.find('\n')) +
                             "' holds an empty name: it is names separated by commas");
        // The comparison follows the trimming and spans repeated options, so "a, a" and
        // --eliminate a --eliminate a are both refused.
        if (std::find(names.begin(), names.end(), name) != names.end())
            throw UsageError("--eliminate: '" + name + "' is named twice");
        names.push_back(std::move(name));
        if (comma == text.size())
            return names;
        // After a trailing comma start equals the length of the text, which substr still accepts:
        // "a," yields "a" and then an empty name, hence an error.
        start = comma + 1;
    }
}

// Zero is refused rather than read as a request for the default; leaving the option out is what
// asks for that. The upper bound keeps the cast exact.
unsigned threadCount(const std::string& text) {
    const auto value = decimal(text);
    if (!value || *value < 1 || *value > 4096)
        throw UsageError("--threads: '" + text + "' is not a number of threads from 1 to 4096");
    return static_cast<unsigned>(*value);
}

// The range check precedes the cast, so a 64-bit number cannot shrink into a valid count.
unsigned digitCount(const std::string& text) {
    const auto value = decimal(text);
    if (!value || *value < 1 || *value > maxDigits)
        throw UsageError("--digits: '" + text + "' is not a number of digits from 1 to " +
                         std::to_string(maxDigits));
    return static_cast<unsigned>(*value);
}

// Every 64-bit value is a seed, 0 included, so no number can stand for "not given": the caller
// goes by the option's count.
std::uint64_t primeSeed(const std::string& text) {
    const auto value = decimal(text);
    if (!value)
        throw UsageError("--seed: '" + text + "' is not a number from 0 to 18446744073709551615");
    return *value;
}

// The formats an answer other than the basis takes: its plain text, and JSON
// for the questions. An input file has no line for a modulus: read back, the
// basis would be taken over Q.
void requireFormatFits(const Options& options, const std::string& name) {
    // At most one of these holds, because parseCommandLine has already refused two questions at
    // once. A non-empty path stands for a given option, which works because empty file names were
    // refused as well, and options.solve must already include --complex.
    const char* question = options.invariants         ? "--invariants"
                           : !options.reducePath.empty() ? "--reduce"
                           : !options.verifyPath.empty() ? "--verify"
                           : !options.liftPath.empty()   ? "--lift"
                           : options.components          ? "--components"
                           : options.solve               ? "--solve"
                                                         : nullptr;
    // The null test must come first, as a string_view cannot be made from a null pointer.
    if (options.format == OutputFormat::rur &&
        (question == nullptr || std::string_view(question) != "--solve"))
        throw UsageError("--format rur goes with --solve or --complex: it is the representation "
                         "of the solutions");
    // No question means that the answer is a basis, which takes the remaining formats; the input
    // format is refused just with a modulus.
    if (question == nullptr) {
        if (options.format == OutputFormat::input && options.modulus)
            throw UsageError("--format input cannot carry --modulus: an input file has no line "
                             "for the modulus, and read back it is taken over Q");
        return;
    }
    // The rur format gets this far only with --solve, so it needs no further test. JSON passes for
    // the other questions: --lift with json is accepted, --solve with json is not.
    if (options.format == OutputFormat::plain || options.format == OutputFormat::rur ||
        (options.format == OutputFormat::json && !options.solve))
        return;
    // The name is the user's own spelling of the format, passed along because options.format holds
    // just the enumerator.
    throw UsageError("--format " + name + " does not go with " + question + ": its answer is " +
                     (options.solve ? "written plain" : "written plain or as json"));
}

// The usage line first, as the manual page writes it, then the description;
// CLI11 would list the positionals one by one after the description.
class Formatter : public CLI::Formatter {
public:
    // CLI11 prints the description ahead of the usage line. It is emptied here because make_usage
    // writes it after that line; otherwise it would appear twice.
    std::string make_description(const CLI::App*) const override { return ""; }
    std::string make_usage(const CLI::App* app, std::string name) const override {
        return "Usage: " + name + " [OPTION]... [INPUT [OUTPUT]]\n" + app->get_description() +
               "\n";
    }
};

const char* const description =
    "Computes the reduced Gröbner basis of the ideal that the polynomials of INPUT\n"
    "generate, under the monomial order that INPUT names, and writes it to OUTPUT.";

// This text also serves as the end mark of a complete help: parseCommandLine searches the help for
// it word for word, so a formatter that rewrapped it would make --help fail.
const char* const footer =
    "INPUT defaults to ./input and OUTPUT to ./output; '-' reads standard input or\n"
    "writes standard output. OUTPUT is replaced only once the basis is complete.\n"
    "Exit status: 0 when the basis was written, 1 on an error in the input or\n"
    "the run, 2 on a wrong command line, 3 when --verify finds no Gröbner basis.\n"
    "The manual page describes the input format and every option: man groebner\n"
    "once installed, man -l man/groebner.1 in the source tree.";

// CLI11's words for a missing option value, "--threads: 1 required TEXT
// missing", become "--threads needs a value".
std::string describe(const CLI::ParseError& error) {
    const std::string what = error.what();
    const auto colon = what.find(':');
    // All three conditions are needed: other mismatches, such as too many values, keep CLI11's
    // words, and without a colon substr would return the whole message.
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr &&
        colon != std::string::npos && what.ends_with(" missing"))
        return what.substr(0, colon) + " needs a value";
    return what;
}

// What allow_extras() left over, in command-line order: unknown options, a
// third operand, and the "--" that ends the options, which CLI11 keeps too.
void rejectExtras(const std::vector<std::string>& extras) {
    // Set by the first "--"; from then on a leading dash no longer marks an option.
    bool operandsOnly = false;
    for (const std::string& extra : extras) {
        if (extra == "--" && !operandsOnly) {
            operandsOnly = true;
            continue;
        }
        // A lone "-" names a standard stream and so counts as an operand, hence the size test.
        // With the extras "--", "-x" the message is about too many operands, whereas "-x" alone is
        // an unknown option.
        if (!operandsOnly && extra.size() > 1 && extra[0] == '-')
            throw UsageError("unknown option '" + extra + "'");
        throw UsageError("too many operands: '" + extra + "' after INPUT and OUTPUT");
    }
}

}  // namespace

// A wrong command line does not throw to the caller: it comes back as a message and
// usageErrorStatus. A failed allocation does leave as std::bad_alloc.
CommandLine parseCommandLine(int argc, const char* const* argv) {
    CLI::App app(description, "groebner");
    const auto formatter = std::make_shared<Formatter>();
    formatter->label("Positionals", "Operands");
    app.formatter(formatter);
    app.footer(footer);
    // Keeps CLI11 from raising its own error for leftovers, so that rejectExtras can word them.
    app.allow_extras();
    app.set_version_flag("--version", "groebner " GROEBNER_VERSION, "Print the version and exit");
    app.get_help_ptr()->description("Print this help and exit");

    // CLI11 keeps references to these variables and writes to them during parse, so they must
    // outlive it. The engine and format start with their defaults because their converters run
    // whether or not the option was given.
    Options options;
    std::string engine = "f4";
    std::string modulus;
    std::string threads;
    std::string format = "plain";
    std::string digits;
    std::string seed;
    app.add_option("INPUT", options.inputPath, "The polynomials ('-': standard input)")
        ->type_name("");
    // The pointer is kept to tell an OUTPUT that was written out from the default path, even when
    // both are the same name.
    CLI::Option* const outputOption =
        app.add_option("OUTPUT", options.outputPath, "The basis ('-': standard output)")
            ->type_name("");
    app.add_flag("-v,--verbose", options.verbose, "Statistics of the run on standard error");
    app.add_flag("-q,--quiet", options.quiet, "No progress and no warnings");
    app.add_flag("--progress", options.progress,
                 "A status line even when standard error is not a terminal");
    app.add_option("--engine", engine, "f4 (the default: modular, proven) or buchberger")
        ->type_name("NAME");
    // Given or not, as the Option tells it: App::count looks the name up in a
    // noexcept function, where a failed allocation would end the program.
    CLI::Option* const modulusOption =
        app.add_option("--modulus", modulus, "Compute over Z/P, P a prime below 2^31")
            ->type_name("P");
    CLI::Option* const threadsOption =
        app.add_option("--threads", threads,
                       "Threads of the modular engine, 1 to 4096 (default: the processors\n"
                       "that the affinity mask and the cgroup quota allow)")
            ->type_name("N");
    app.add_flag("--probabilistic", options.probabilistic,
                 "Skip the proof that a modular result is the basis over Q");
    app.add_flag("--strict", options.strict,
                 "Read the canonical syntax alone; warnings about the input are errors");
    app.add_option("--format", format,
                   "The output: plain (the default), input, json, singular, m2, sympy or rur")
        ->type_name("FORMAT");
    app.add_flag("--invariants", options.invariants,
                 "Print the invariants of the ideal instead of the basis");
    CLI::Option* const reduceOption =
        app.add_option("--reduce", options.reducePath,
                       "Write the normal forms of FILE's polynomials instead")
            ->type_name("FILE");
    CLI::Option* const verifyOption =
        app.add_option("--verify", options.verifyPath,
                       "Decide whether FILE is a Gröbner basis (exit 0 or 3)")
            ->type_name("FILE");
    CLI::Option* const liftOption =
        app.add_option("--lift", options.liftPath,
                       "Write the cofactors of FILE's polynomials over the input's")
            ->type_name("FILE");
    app.add_flag("--components", options.components,
                 "Write the prime components of a zero-dimensional ideal instead");
    CLI::Option* const intersectOption =
        app.add_option("--intersect", options.intersectPath,
                       "The basis of the intersection with FILE's ideal")
            ->type_name("FILE");
    CLI::Option* const quotientOption =
        app.add_option("--quotient", options.quotientPath,
                       "The basis of the ideal quotient by FILE's ideal")
            ->type_name("FILE");
    app.add_flag("--radical", options.radical,
                 "The basis of the radical of a zero-dimensional ideal");
    app.add_flag("--solve", options.solve,
                 "Write the certified real solutions of a zero-dimensional system");
    app.add_flag("--complex", options.complex, "With --solve: all complex solutions");
    CLI::Option* const digitsOption =
        app.add_option("--digits", digits,
                       "With --solve: significant digits, 1 to 100000 (default 15)")
            ->type_name("N");
    CLI::Option* const seedOption =
        app.add_option("--seed", seed,
                       "Seed of the modular engine's random primes (default: entropy)")
            ->type_name("N");
    std::string eliminate;
    CLI::Option* const eliminateOption =
        app.add_option("--eliminate", eliminate,
                       "The basis of the ideal's elements free of these variables (a,b,...)")
            ->type_name("NAMES")
            ->multi_option_policy(CLI::MultiOptionPolicy::Join);
    std::string saturate;
    CLI::Option* const saturateOption =
        app.add_option("--saturate", saturate, "The basis of the saturation by this polynomial")
            ->type_name("POLY");

    CommandLine result;
    try {
        app.parse(argc, argv);
        // Leftovers are refused before any value is looked at, so a mistyped option is reported
        // ahead of a bad number.
        rejectExtras(app.remaining());
        options.engine = engineNamed(engine);
        options.format = formatNamed(format);
        if (modulusOption->count() != 0)
            options.modulus = primeModulus(modulus);
        if (threadsOption->count() != 0)
            options.threads = threadCount(threads);
        // An option given with an empty name has a count of 1 but leaves its path empty, and code
        // that tests the path, such as requireFormatFits, would take it as not given.
        if ((reduceOption->count() != 0 && options.reducePath.empty()) ||
            (verifyOption->count() != 0 && options.verifyPath.empty()) ||
            (liftOption->count() != 0 && options.liftPath.empty()))
            throw UsageError("the FILE of --reduce, --verify or --lift is an empty name");
        if ((intersectOption->count() != 0 && options.intersectPath.empty()) ||
            (quotientOption->count() != 0 && options.quotientPath.empty()))
            throw UsageError("the FILE of --intersect or --quotient is an empty name");
        // Counts and flags are summed: --intersect F --radical gives 1 + 1 = 2 and is refused.
        if (intersectOption->count() + quotientOption->count() + (options.radical ? 1 : 0) > 1)
            throw UsageError("--intersect, --quotient and --radical make one ideal at a time");
        // --complex implies --solve. This has to come before the question count, the --digits
        // check and requireFormatFits, which look at options.solve alone: --complex --invariants
        // then counts 2 questions.
        options.solve = options.solve || options.complex;
        if ((options.invariants ? 1 : 0) + reduceOption->count() + verifyOption->count() +
                liftOption->count() + (options.components ? 1 : 0) + (options.solve ? 1 : 0) >
            1)
            throw UsageError("--invariants, --reduce, --verify, --lift, --components and "
                             "--solve ask one question at a time");
        if (liftOption->count() != 0 &&
            (intersectOption->count() + quotientOption->count() + eliminateOption->count() +
                 saturateOption->count() + (options.radical ? 1 : 0) !=
             0))
            throw UsageError("--lift gives cofactors over the input's own polynomials: it takes "
                             "no --intersect, --quotient, --radical, --eliminate or --saturate");
        if (digitsOption->count() != 0) {
            // The number is checked first, so a malformed one is reported even when --solve is
            // missing too.
            options.digits = digitCount(digits);
            if (!options.solve)
                throw UsageError("--digits goes with --solve");
        }
        if (options.solve && options.modulus)
            throw UsageError("--solve finds solutions over Q, not with --modulus");
        options.outputGiven = outputOption->count() != 0;
        // Needs options.modulus and options.solve in their final state, so it follows both.
        requireFormatFits(options, format);
        if (seedOption->count() != 0)
            options.seed = primeSeed(seed);
        if (eliminateOption->count() != 0)
            options.eliminate = eliminatedNames(eliminate);
        // The polynomial is passed on as text, since its variables are known only from the input's
        // header.
        if (saturateOption->count() != 0)
            options.saturate = saturate;
        // The last step of the try block: a line refused anywhere above leaves result.run as it
        // was.
        result.run = options;
    } catch (const CLI::CallForHelp&) {
        // The help is written through string streams, which take a failed
        // allocation for an error of their own and stop writing: a part is
        // then left out. Written twice, a help cut short differs from the
        // other or lacks the footer, its end.
        result.text = app.help();
        // Thrown inside a handler, this bad_alloc is not caught by the handlers that follow and
        // reaches the caller.
        if (result.text.find(footer) == std::string::npos || app.help() != result.text)
            throw std::bad_alloc();
    } catch (const CLI::CallForVersion&) {
        result.text = "groebner " GROEBNER_VERSION "\n";
    } catch (const CLI::ParseError& error) {
        // CLI11's help and version requests derive from ParseError as well, so their handlers must
        // stand before this one, or --help would end as a usage error.
        result.text = "groebner: " + describe(error) + " (see groebner --help)\n";
        result.status = usageErrorStatus;
    } catch (const UsageError& error) {
        result.text = std::string("groebner: ") + error.what() + " (see groebner --help)\n";
        result.status = usageErrorStatus;
    }
    return result;
}

}  // namespace groebner
