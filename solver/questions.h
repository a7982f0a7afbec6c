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
#include "modular/f4_prime_basis.h"
#include "modular/modular_engine.h"
#include "modular/parallel.h"
#include "modular/prime_runner.h"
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

// The reference engine modulo each prime of a runner, for a grevlex system
// in `variables` variables.
inline modular::PrimeBasis referencePrimeBasis(unsigned variables) {
    return modular::PrimeBasis([variables](const f4::ModularSystem& image) {
        std::vector<Polynom<GMPint>> polynomials;
        polynomials.reserve(image.polynomials.size());
        for (const f4::ModularPolynomial& polynomial : image.polynomials)
            polynomials.push_back(residuesAsIntegers(polynomial, MonomialOrder::grevlex, variables));
        Progress quiet;
        Statistics ignored;
        return toModularSystem(referenceBasisModulo(polynomials, image.prime, quiet, ignored),
                               MonomialOrder::grevlex, variables, image.prime)
            .polynomials;
    });
}

// The leading monomials of the grevlex basis of the ideal from primes alone,
// by the vote and the check prime of the modular engine (modular::
// probableLeadingMonomials), one exponent vector of `variables` entries after
// the other; nothing when no candidate passed.
inline std::optional<std::vector<std::uint32_t>> probableLeadingExponents(
    const std::vector<Polynom<GMPint>>& polynomials, unsigned variables,
    const solver::Options& options, Progress& progress, Statistics& statistics) {
    std::vector<std::uint32_t> used;
    inputShape(polynomials, used);
    const ExactForm form = toExactForm(polynomials, MonomialOrder::grevlex, std::move(used));
    const auto width = static_cast<unsigned>(form.variableOf.size());
    if (width == 0)
        return std::nullopt;
    modular::ModularRun run;
    run.threads = options.threads;
    run.probabilistic = true;
    run.seed = options.seed ? *options.seed : modular::entropySeed();
    run.progress = &progress;
    run.statistics = &statistics;
    statistics.text("seed of the primes", std::to_string(run.seed));
    statistics.set("threads", modular::threadCount(options.threads));
    std::optional<std::vector<std::uint32_t>> found;
    if (options.engine == solver::Engine::reference) {
        found = modular::probableLeadingMonomials(form.system, referencePrimeBasis(width), run);
    } else {
        modular::F4Primes primes(progress, modular::threadCount(options.threads));
        found = modular::probableLeadingMonomials(form.system, primes.primeBasis(), run);
        primes.report(statistics);
    }
    if (!found)
        return std::nullopt;
    // Back from the used variables to all of them.
    std::vector<std::uint32_t> leading;
    leading.reserve(found->size() / width * variables);
    for (std::size_t start = 0; start < found->size(); start += width) {
        leading.resize(leading.size() + variables, 0);
        for (unsigned v = 0; v < width; ++v)
            leading[leading.size() - variables + form.variableOf[v]] = (*found)[start + v];
    }
    return leading;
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
                if (auto probable = probableLeadingExponents(grevlex, variables, options,
                                                             progress, statistics))
                    leading = std::move(*probable);
                else
                    fromPrimes = false;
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

    // Over Z/P the claimed polynomials stand for their images. They are the
    // reduced basis when, each up to a constant factor (made primitive, or
    // monic over Z/P, as the basis is) and in any sequence, they are its
    // elements, each once: the elements' leading monomials are distinct.
    std::vector<Polynom<GMPint>> claimed;
    std::vector<std::size_t> positionOf;
    std::vector<bool> matched(basis.size(), false);
    bool equalsBasis = claimedAsGiven.size() == basis.size();
    for (std::size_t position = 0; position < claimedAsGiven.size(); ++position) {
        auto element = claimedAsGiven[position];
        auto scaled = element;
        if (options.modulus) {
            const PrimeField field(*options.modulus);
            auto image = reduceModulo(element);
            element = residuesAsIntegers(image);
            image.reduce();
            scaled = residuesAsIntegers(image);
        } else {
            scaled = element;
            scaled.reduce();
        }
        if (element.isNull()) {
            equalsBasis = false;
            continue;
        }
        const auto match = std::find_if(basis.begin(), basis.end(), [&](const auto& b) {
            return b.leadingMonomial() == scaled.leadingMonomial();
        });
        const auto index = static_cast<std::size_t>(match - basis.begin());
        equalsBasis = equalsBasis && match != basis.end() && !matched[index] && *match == scaled;
        if (match != basis.end())
            matched[index] = true;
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
