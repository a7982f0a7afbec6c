#pragma once
// The questions about the ideal I of the input that a run may answer instead
// of writing its basis: the invariants of Q[x]/I (--invariants), the normal
// forms of the polynomials of a file (--reduce FILE), and whether a file holds
// a Gröbner basis of I (--verify FILE).

#include <gmpxx.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "algebra/gmpint.h"
#include "algebra/hilbert_series.h"
#include "algebra/orders.h"
#include "algebra/polynom.h"
#include "algebra/progress.h"
#include "algebra/statistics.h"
#include "driver/division.h"
#include "driver/solver_options.h"
#include "solver/modular_system.h"
#include "driver/options.h"
#include "driver/output.h"
#include "driver/question_file.h"
#include "f4/f4.h"
#include "groebner/groebner.h"
#include "modular/parallel.h"
#include "modular/prime_sequence.h"
#include "text/var_dump.h"

namespace groebner {

// The exit status of --verify when the file is no Gröbner basis of I.
inline constexpr int notABasisStatus = 3;

inline bool asksAQuestion(const Options& options) {
    return options.invariants || !options.reducePath.empty() || !options.verifyPath.empty();
}

// The same polynomials under another order.
template <class Target, class Order>
std::vector<Polynom<GMPint, Target>> underOrder(const std::vector<Polynom<GMPint, Order>>& polys) {
    std::vector<Polynom<GMPint, Target>> result(polys.size());
    for (std::size_t k = 0; k < polys.size(); ++k)
        for (const auto& [monomial, coefficient] : polys[k].getTerms())
            result[k].addNom(monomial, coefficient);
    return result;
}

// The leading monomials of a basis as exponent vectors, `variables` entries each.
template <class Order>
std::vector<std::uint32_t> leadingExponents(const std::vector<Polynom<GMPint, Order>>& basis,
                                            unsigned variables) {
    std::vector<std::uint32_t> exponents;
    for (const auto& element : basis) {
        exponents.resize(exponents.size() + variables, 0);
        for (const auto& [index, exponent] : element.leadingMonomial().getExponents())
            exponents[exponents.size() - variables + index] = exponent;
    }
    return exponents;
}

inline std::vector<std::uint32_t> leadingExponents(const std::vector<f4::ModularPolynomial>& basis,
                                                   unsigned variables) {
    std::vector<std::uint32_t> exponents;
    for (const auto& element : basis)
        exponents.insert(exponents.end(), element.exponents.begin(),
                         element.exponents.begin() + variables);
    return exponents;
}

// The leading monomials of the grevlex basis of the ideal modulo random
// primes (from --seed, else the system's entropy), once two primes agree: all but finitely many primes
// give those of I. The first two primes run at once on two threads when
// there are two; on one thread F4 records its trace at the first prime and
// replays it at the second, which costs a fraction of a run.
inline std::vector<std::uint32_t> probableLeadingExponents(
    const std::vector<Polynom<GMPint, grevlexC>>& polynomials, unsigned variables,
    const Options& options, Progress& progress, Statistics& statistics) {
    constexpr std::size_t mostPrimes = 8;
    const std::uint64_t seed = options.seed ? *options.seed : modular::entropySeed();
    statistics.text("seed of the primes", std::to_string(seed));
    modular::PrimeSequence sequence(seed);
    std::vector<std::uint32_t> primes;
    for (std::size_t k = 0; k < mostPrimes; ++k)
        primes.push_back(sequence.next());
    std::vector<std::vector<std::uint32_t>> seen(mostPrimes);
    f4::Trace trace;
    const bool parallel = modular::threadCount(options.threads) >= 2;
    // The progress and the statistics are those of the first prime alone.
    const auto run = [&](std::size_t index) {
        Progress quiet;
        Statistics ignored;
        Progress& shown = index == 0 ? progress : quiet;
        Statistics& counted = index == 0 ? statistics : ignored;
        if (options.engine == Engine::buchberger) {
            seen[index] = leadingExponents(
                referenceBasisModulo(polynomials, primes[index], shown, counted), variables);
            return;
        }
        const f4::ModularSystem system = toModularSystem(polynomials, variables, primes[index]);
        f4::RunHooks hooks;
        hooks.progress = &shown;
        hooks.statistics = &counted;
        std::optional<std::vector<f4::ModularPolynomial>> basis;
        if (!parallel && index == 1)
            basis = f4::replayTrace(trace, system, hooks);
        if (!basis) {
            hooks.record = !parallel && index == 0 ? &trace : nullptr;
            basis = f4::groebnerBasis(system, hooks);
        }
        seen[index] = leadingExponents(*basis, variables);
    };
    modular::parallelFor(2, parallel ? 2 : 1, [&](std::size_t index, unsigned) {
        run(index);
        return true;
    });
    for (std::size_t index = 1; index < mostPrimes; ++index) {
        if (index >= 2)
            run(index);
        for (std::size_t earlier = 0; earlier < index; ++earlier)
            if (seen[earlier] == seen[index]) {
                statistics.set("primes", static_cast<std::int64_t>(index + 1));
                return seen[index];
            }
    }
    throw std::runtime_error("no two of " + std::to_string(mostPrimes) +
                             " primes agree on the leading monomials");
}

// "1 +2t -t^3": a polynomial in t, ascending, in the input syntax.
inline std::string ascendingText(const std::vector<mpz_class>& coefficients) {
    std::string text;
    for (std::size_t k = 0; k < coefficients.size(); ++k) {
        const mpz_class& c = coefficients[k];
        if (c == 0)
            continue;
        if (!text.empty())
            text += c > 0 ? " +" : " ";
        if (k == 0 || (c != 1 && c != -1))
            text += c.get_str();
        else if (c == -1)
            text += '-';
        if (k >= 1)
            text += 't';
        if (k >= 2)
            text += '^' + std::to_string(k);
    }
    return text.empty() ? "0" : text;
}

// The series as the reduced fraction P(t)/(1 -t)^d.
inline std::string seriesText(const HilbertInvariants& invariants) {
    const std::string numerator = ascendingText(invariants.numerator);
    if (invariants.dimension <= 0)
        return numerator;
    std::string text = invariants.numerator.size() > 1 ? "(" + numerator + ")" : numerator;
    text += "/(1 -t)";
    if (invariants.dimension > 1)
        text += '^' + std::to_string(invariants.dimension);
    return text;
}

// The Hilbert polynomial in s, through the writer of polynomials.
inline std::string hilbertPolynomialText(const std::vector<mpq_class>& coefficients) {
    VarDump names;
    names.addVar("s");
    Polynom<mpq_class, grlexC> polynomial;
    for (std::size_t k = 0; k < coefficients.size(); ++k) {
        Monom power;
        if (k > 0)
            power[0] = static_cast<std::uint32_t>(k);
        polynomial.addNom(std::move(power), coefficients[k]);
    }
    return names.Polynomtostr(polynomial);
}

inline std::string invariantsText(const HilbertInvariants& invariants, bool proven) {
    std::string text = "dimension: " + std::to_string(invariants.dimension) + '\n';
    text += "degree: " + invariants.degree.get_str() + '\n';
    text += "solutions: " +
            (invariants.dimension > 0 ? std::string("infinite") : invariants.degree.get_str()) +
            '\n';
    text += "hilbert series: " + seriesText(invariants) + '\n';
    text += "hilbert polynomial: " + hilbertPolynomialText(invariants.polynomial) + '\n';
    if (!proven)
        text += "proof: none\n";
    return text;
}

inline void writeText(const std::string& path, const std::string& text) {
    writeOutput(path, [&](std::FILE* output) { std::fputs(text.c_str(), output); });
}

// The invariants come from the leading monomials of the grevlex basis,
// whatever order the input names: proven from the proven basis; from primes
// alone with --probabilistic; over Z/P exact.
template <class Order>
void answerInvariants(const std::vector<Polynom<GMPint, Order>>& polynomials, unsigned variables,
                      const Options& options, Progress& progress, Statistics& statistics) {
    bool fromPrimes = options.probabilistic && !options.modulus;
    std::vector<std::uint32_t> leading;
    unsigned width = variables;
    if (variables == 0) {
        // The ring is the field: I is 0 or the unit ideal, whose invariants
        // do not depend on the variables; with none, exponent vectors are
        // empty and could not tell the two apart.
        for (const auto& polynomial : polynomials)
            if (!polynomial.isNull() &&
                (!options.modulus || polynomial.leadingCoef().residue(*options.modulus) != 0))
                width = 1;
        leading.assign(width, 0);
        fromPrimes = false;
    } else {
        const auto grevlex = underOrder<grevlexC>(polynomials);
        // An input that is a Gröbner basis already (one polynomial, or
        // pairwise coprime leading monomials) is proven at no cost; one that
        // the modular engine leaves to the exact route (too many variables
        // for F4's dense exponents, say) takes that route here too.
        std::vector<std::uint32_t> used;
        const modular::InputShape shape = inputShape(grevlex, used);
        if (shape.polynomials <= 1 || shape.coprimeLeadingMonomials ||
            (options.engine == Engine::f4 && modular::exactRouteReason(shape)))
            fromPrimes = false;
        if (fromPrimes) {
            try {
                leading = probableLeadingExponents(grevlex, variables, options, progress,
                                                   statistics);
            } catch (const std::overflow_error& error) {
                // F4 packs exponents into machine words; the engine choice
                // below takes the exact route then, and proves.
                statistics.text("exact route", error.what());
                fromPrimes = false;
            }
        }
        if (!fromPrimes) {
            Options proven = options;
            proven.probabilistic = false;
            leading = leadingExponents(
                computeBasis<grevlexC>(grevlex, variables, proven, progress, statistics),
                variables);
        }
    }
    progress.finish();
    const auto started = std::chrono::steady_clock::now();
    const HilbertInvariants invariants = hilbertInvariants(leading, width);
    statistics.seconds("hilbert series time", secondsSince(started));
    writeText("-", invariantsText(invariants, !fromPrimes));
}

// The normal form of every polynomial of the file modulo the reduced basis
// under the input's order, one line each.
template <class Order>
void answerReduce(const std::vector<Polynom<GMPint, Order>>& polynomials, VarDump& vars,
                  const Options& options, Progress& progress, Statistics& statistics) {
    const auto lines = readQuestionFile<Order>(options.reducePath, vars, syntaxOf(options));
    const auto variables = static_cast<unsigned>(vars.getSize());
    const auto basis = computeBasis<Order>(polynomials, variables, options, progress, statistics);
    progress.finish();
    Division<Order> division(basis, variables, options.modulus);
    std::string text;
    for (const auto& line : lines)
        text += vars.Polynomtostr(division.remainder(line.polynomial, line.denominator)) + '\n';
    writeText(options.outputPath, text);
}

// Whether the file holds a Gröbner basis of I under the input's order. The
// reduced basis G of I is unique, so the file's H is one exactly when H lies
// in I (every element reduces to 0 by G) and LM(H) generates LT(I) = <LM(G)>
// (every LM(g) is a multiple of some LM(h)). G is always proven here: a
// probable G could pass a wrong H. When H fails, the reason is sought among
// the input polynomials and the S-polynomials of H, one of which does not
// reduce to 0 by H by Buchberger's criterion.
template <class Order>
int answerVerify(const std::vector<Polynom<GMPint, Order>>& polynomials, VarDump& vars,
                 const Options& options, Progress& progress, Statistics& statistics) {
    auto lines = readQuestionFile<Order>(options.verifyPath, vars, syntaxOf(options));
    const std::string name = displayName(options.verifyPath, "<stdin>");
    const auto variables = static_cast<unsigned>(vars.getSize());
    Options proven = options;
    proven.probabilistic = false;
    const auto basis = computeBasis<Order>(polynomials, variables, proven, progress, statistics);
    progress.finish();

    // Over Z/P the file's polynomials stand for their images.
    std::vector<Polynom<GMPint, Order>> claimed;
    std::vector<std::size_t> lineOf;
    for (const auto& line : lines) {
        auto element = line.polynomial;
        if (options.modulus) {
            const PrimeField field(*options.modulus);
            element = residuesAsIntegers(reduceModulo(element));
        }
        if (element.isNull())
            continue;
        claimed.push_back(std::move(element));
        lineOf.push_back(line.number);
    }
    const auto no = [&](const std::string& reason) {
        writeText("-", "no: " + name + " is not a Gröbner basis of the ideal: " + reason + '\n');
        return notABasisStatus;
    };

    Division<Order> byBasis(basis, variables, options.modulus);
    for (std::size_t k = 0; k < claimed.size(); ++k)
        if (!byBasis.reducesToZero(claimed[k]))
            return no("its line " + std::to_string(lineOf[k]) + " is not in the ideal");

    bool leadingIdeal = true;
    for (const auto& element : basis) {
        bool multiple = false;
        for (std::size_t k = 0; k < claimed.size() && !multiple; ++k)
            multiple = element.leadingMonomial().divisible(claimed[k].leadingMonomial());
        leadingIdeal = leadingIdeal && multiple;
    }
    if (leadingIdeal) {
        bool normalForm = lines.size() == basis.size();
        for (std::size_t k = 0; k < basis.size() && normalForm; ++k)
            normalForm = lines[k].text == vars.Polynomtostr(basis[k]);
        writeText("-", normalForm ? "yes: " + name +
                                        " is the reduced Gröbner basis of the ideal, in "
                                        "normal form\n"
                                  : "yes: " + name +
                                        " is a Gröbner basis of the ideal, not reduced or not "
                                        "in normal form\n");
        return 0;
    }

    Division<Order> byClaimed(claimed, variables, options.modulus);
    for (std::size_t k = 0; k < polynomials.size(); ++k)
        if (!byClaimed.reducesToZero(polynomials[k]))
            return no("input polynomial " + std::to_string(k + 1) + " does not reduce to 0 by it");
    for (std::size_t i = 0; i < claimed.size(); ++i)
        for (std::size_t j = i + 1; j < claimed.size(); ++j) {
            if (coprime(claimed[i].leadingMonomial(), claimed[j].leadingMonomial()))
                continue;  // Buchberger's first criterion: reduces to 0
            if (!byClaimed.reducesToZero(S(claimed[i], claimed[j])))
                return no("the S-polynomial of its lines " + std::to_string(lineOf[i]) +
                          " and " + std::to_string(lineOf[j]) + " does not reduce to 0 by it");
        }
    // Unreachable by Buchberger's criterion; kept as the plain statement.
    return no("its leading monomials do not generate the leading ideal");
}

// Answers the question the options ask; the exit status.
template <class Order>
int answerQuestion(const std::vector<Polynom<GMPint, Order>>& polynomials, VarDump& vars,
                   const Options& options, Progress& progress, Statistics& statistics) {
    const auto variables = static_cast<unsigned>(vars.getSize());
    if (options.invariants) {
        answerInvariants(polynomials, variables, options, progress, statistics);
        return 0;
    }
    if (!options.reducePath.empty()) {
        answerReduce(polynomials, vars, options, progress, statistics);
        return 0;
    }
    return answerVerify(polynomials, vars, options, progress, statistics);
}

}  // namespace groebner
