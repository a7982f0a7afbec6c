// verify: whether claimed polynomials are a Gröbner basis of the system's
// ideal, and the reduced one, against the proven reduced basis.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "algebra/modint.h"
#include "algebra/modular_reduction.h"
#include "groebner/groebner.h"
#include "solver/division.h"
#include "solver/engine.h"
#include "solver/library_call.h"
#include "solver/plain_form.h"
#include "solver/solver.h"

namespace groebner {

namespace {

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

VerifyAnswer verificationOf(const std::vector<Polynom<GMPint>>& polynomials,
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
            const PrimeScope field(*options.modulus);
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

}  // namespace

namespace solver {

namespace {

std::string reasonOf(const Verification& verification) {
    const auto place = [](std::size_t position) { return std::to_string(position + 1); };
    switch (verification.verdict) {
    case Verdict::reducedBasis:
    case Verdict::basis:
        return "";
    case Verdict::notInIdeal:
        return "claimed polynomial " + place(verification.first) + " is not in the ideal";
    case Verdict::inputNotReduced:
        return "polynomial " + place(verification.first) +
               " of the system does not reduce to 0 by the claimed ones";
    case Verdict::sPolynomialNotReduced:
        return "the S-polynomial of claimed polynomials " + place(verification.first) + " and " +
               place(verification.second) + " does not reduce to 0 by the claimed ones";
    case Verdict::leadingMonomialsShort:
        break;
    }
    return "the claimed leading monomials do not generate the leading ideal";
}

}  // namespace

Verification verify(const System& system, const std::vector<Polynomial>& claimed,
                    const Options& options) {
    checkOptions(system, options);
    Verification result;
    result.cancelled = !cancellable(options, [&](const Options& options) {
        const MonomLess order = orderOf(system);
        const std::uint32_t modulus = options.modulus.value_or(0);
        Reports reports(options);
        // A claimed polynomial with fractions is a multiple of its integer
        // form: the same up to a constant factor.
        const auto claimedIntegers =
            integerPolynomials(claimed, order, system.variables, modulus);
        const auto answer = verificationOf(
            integerPolynomials(system.polynomials, order, system.variables, modulus), order,
            claimedIntegers, static_cast<unsigned>(system.variables), options, reports.progress,
            reports.statistics);
        result.verdict = answer.verdict;
        result.first = answer.first;
        result.second = answer.second;
        result.basis = plainPolynomials(answer.basis);
    }, result.shortfall);
    if (result.cancelled)
        result.basis.clear();
    else
        result.reason = reasonOf(result);
    return result;
}

}  // namespace solver

}  // namespace groebner
