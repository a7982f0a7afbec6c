#pragma once
// The questions about the ideal I of a system that the library answers
// besides its basis: the invariants of Q[x]/I, the normal forms of
// polynomials modulo I, and whether a list of polynomials is a Gröbner basis
// of I.

#include <gmpxx.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "algebra/gmpint.h"
#include "algebra/hilbert_series.h"
#include "algebra/modint.h"
#include "algebra/modular_reduction.h"
#include "algebra/polynom.h"
#include "algebra/progress.h"
#include "algebra/statistics.h"
#include "f4/f4.h"
#include "groebner/groebner.h"
#include "modular/parallel.h"
#include "modular/prime_sequence.h"
#include "solver/division.h"
#include "solver/engine.h"
#include "solver/exact_form.h"
#include "solver/modular_system.h"
#include "solver/solver.h"

namespace groebner {

// The same polynomials under another order.
inline std::vector<Polynom<GMPint>> underOrder(const std::vector<Polynom<GMPint>>& polys,
                                               const MonomLess& target) {
    std::vector<Polynom<GMPint>> result(polys.size(), Polynom<GMPint>(target));
    for (std::size_t k = 0; k < polys.size(); ++k)
        for (const auto& [monomial, coefficient] : polys[k].getTerms())
            result[k].addNom(monomial, coefficient);
    return result;
}

// The leading monomials of a basis as exponent vectors, `variables` entries each.
inline std::vector<std::uint32_t> leadingExponents(const std::vector<Polynom<GMPint>>& basis,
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
// primes (from the seed, else the system's entropy), once two primes agree: all but finitely many primes
// give those of I. The first two primes run at once on two threads when
// there are two; on one thread F4 records its trace at the first prime and
// replays it at the second, which costs a fraction of a run.
inline std::vector<std::uint32_t> probableLeadingExponents(
    const std::vector<Polynom<GMPint>>& polynomials, unsigned variables,
    const solver::Options& options, Progress& progress, Statistics& statistics) {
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
        if (options.engine == solver::Engine::reference) {
            seen[index] = leadingExponents(
                referenceBasisModulo(polynomials, primes[index], shown, counted), variables);
            return;
        }
        const f4::ModularSystem system =
            toModularSystem(polynomials, MonomialOrder::grevlex, variables, primes[index]);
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

// The invariants come from the leading monomials of the grevlex basis,
// whatever order the system names: proven from the proven basis; from primes
// alone when probabilistic; over Z/P exact.
struct InvariantsAnswer {
    HilbertInvariants invariants;
    bool proven = true;
};

inline InvariantsAnswer invariantsOf(const std::vector<Polynom<GMPint>>& polynomials,
                              unsigned variables, const solver::Options& options,
                              Progress& progress, Statistics& statistics) {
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
        const auto grevlex = underOrder(polynomials, MonomialOrder::grevlex);
        // An input that is a Gröbner basis already (one polynomial, or
        // pairwise coprime leading monomials) is proven at no cost; one that
        // the modular engine leaves to the exact route (too many variables
        // for F4's dense exponents, say) takes that route here too.
        std::vector<std::uint32_t> used;
        const modular::InputShape shape = inputShape(grevlex, used);
        if (shape.polynomials <= 1 || shape.coprimeLeadingMonomials ||
            (options.engine == solver::Engine::modular &&
             modular::exactRouteReason(shape, /*homogenized=*/false)))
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
            solver::Options proven = options;
            proven.probabilistic = false;
            leading = leadingExponents(computeBasis(grevlex, MonomialOrder::grevlex, variables,
                                                    proven, progress, statistics),
                                       variables);
        }
    }
    progress.finish();
    const auto started = std::chrono::steady_clock::now();
    InvariantsAnswer answer{hilbertInvariants(leading, width), !fromPrimes};
    statistics.seconds("hilbert series time", secondsSince(started));
    return answer;
}

// The normal form of every polynomial/denominator of `dividends` modulo the
// reduced basis under the system's order.
inline std::vector<Polynom<mpq_class>> normalFormsOf(
    const std::vector<Polynom<GMPint>>& polynomials, const MonomLess& order,
    const std::vector<std::pair<Polynom<GMPint>, GMPint>>& dividends, unsigned variables,
    const solver::Options& options, Progress& progress, Statistics& statistics) {
    const auto basis = computeBasis(polynomials, order, variables, options, progress, statistics);
    progress.finish();
    Division division(basis, order, variables, options.modulus);
    std::vector<Polynom<mpq_class>> forms;
    forms.reserve(dividends.size());
    for (const auto& [polynomial, denominator] : dividends)
        forms.push_back(division.remainder(polynomial, denominator));
    return forms;
}

// Whether the claimed polynomials H are a Gröbner basis of I under the
// system's order. The reduced basis G of I is unique, so H is one exactly
// when H lies in I (every element reduces to 0 by G) and LM(H) generates
// LT(I) = <LM(G)> (every LM(g) is a multiple of some LM(h)). G is always
// proven here: a probable G could pass a wrong H. When H fails, the reason is
// sought among the system's polynomials and the S-polynomials of H, one of
// which does not reduce to 0 by H by Buchberger's criterion. Positions count
// from 0 over `claimed`, zero polynomials included.
struct VerifyAnswer {
    solver::Verdict verdict = solver::Verdict::basis;
    std::size_t first = 0;
    std::size_t second = 0;
    std::vector<Polynom<GMPint>> basis;  // G
};

inline VerifyAnswer verificationOf(const std::vector<Polynom<GMPint>>& polynomials,
                                   const MonomLess& order,
                                   const std::vector<Polynom<GMPint>>& claimedAsGiven,
                                   unsigned variables, const solver::Options& options,
                                   Progress& progress, Statistics& statistics) {
    solver::Options proven = options;
    proven.probabilistic = false;
    VerifyAnswer answer;
    answer.basis = computeBasis(polynomials, order, variables, proven, progress, statistics);
    const auto& basis = answer.basis;
    progress.finish();

    // Over Z/P the claimed polynomials stand for their images.
    std::vector<Polynom<GMPint>> claimed;
    std::vector<std::size_t> positionOf;
    bool equalsBasis = claimedAsGiven.size() == basis.size();
    for (std::size_t position = 0; position < claimedAsGiven.size(); ++position) {
        auto element = claimedAsGiven[position];
        if (options.modulus) {
            const PrimeField field(*options.modulus);
            element = residuesAsIntegers(reduceModulo(element));
        }
        equalsBasis = equalsBasis && element == basis[position];
        if (element.isNull())
            continue;
        claimed.push_back(std::move(element));
        positionOf.push_back(position);
    }
    const auto no = [&](solver::Verdict verdict, std::size_t first, std::size_t second = 0) {
        answer.verdict = verdict;
        answer.first = first;
        answer.second = second;
        return answer;
    };

    Division byBasis(basis, order, variables, options.modulus);
    for (std::size_t k = 0; k < claimed.size(); ++k)
        if (!byBasis.reducesToZero(claimed[k]))
            return no(solver::Verdict::notInIdeal, positionOf[k]);

    bool leadingIdeal = true;
    for (const auto& element : basis) {
        bool multiple = false;
        for (std::size_t k = 0; k < claimed.size() && !multiple; ++k)
            multiple = element.leadingMonomial().divisible(claimed[k].leadingMonomial());
        leadingIdeal = leadingIdeal && multiple;
    }
    if (leadingIdeal) {
        answer.verdict = equalsBasis ? solver::Verdict::reducedBasis : solver::Verdict::basis;
        return answer;
    }

    Division byClaimed(claimed, order, variables, options.modulus);
    for (std::size_t k = 0; k < polynomials.size(); ++k)
        if (!byClaimed.reducesToZero(polynomials[k]))
            return no(solver::Verdict::inputNotReduced, k);
    for (std::size_t i = 0; i < claimed.size(); ++i)
        for (std::size_t j = i + 1; j < claimed.size(); ++j) {
            if (coprime(claimed[i].leadingMonomial(), claimed[j].leadingMonomial()))
                continue;  // Buchberger's first criterion: reduces to 0
            if (!byClaimed.reducesToZero(S(claimed[i], claimed[j])))
                return no(solver::Verdict::sPolynomialNotReduced, positionOf[i], positionOf[j]);
        }
    // Unreachable by Buchberger's criterion; kept as the plain statement.
    return no(solver::Verdict::leadingMonomialsShort, 0);
}

}  // namespace groebner
