// quotient: I : J = {f : f·J ⊆ I}, the intersection of the I : g over the
// generators g of J (f·J ⊆ I exactly when f·g ∈ I for each), and
// I : g = (I ∩ <g>)/g: every element of I ∩ <g> is h·g with h in I : g, so
// the generators of I ∩ <g> divided exactly by g generate I : g.

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "algebra/gmpint.h"
#include "algebra/modint.h"
#include "algebra/modular_reduction.h"
#include "algebra/polynom.h"
#include "solver/library_call.h"
#include "solver/plain_form.h"
#include "solver/solver.h"

namespace groebner::solver {

namespace {

// q with dividend = q·divisor, which must hold: each step removes the
// dividend's leading term, the quotient of its leading term by divisor's.
template <class Coefficient>
Polynom<Coefficient> exactQuotient(Polynom<Coefficient> dividend,
                                   const Polynom<Coefficient>& divisor) {
    Polynom<Coefficient> quotient(dividend.order());
    while (!dividend.isNull()) {
        if (!dividend.leadingMonomial().divisible(divisor.leadingMonomial()))
            throw std::logic_error("quotient: the divisor does not divide");
        Monom monomial = dividend.leadingMonomial();
        monomial /= divisor.leadingMonomial();
        const Coefficient coefficient = dividend.leadingCoef() / divisor.leadingCoef();
        dividend -= divisor * monomial * coefficient;
        quotient.addNom(std::move(monomial), coefficient);
    }
    return quotient;
}

// The generators of I ∩ <g> divided by g. Over Q g is made primitive: the
// quotient of a primitive integer polynomial by it has integer coefficients
// (Gauss's lemma). Over Z/p the division is in the field's own arithmetic.
std::vector<Polynom<GMPint>> dividedBy(const std::vector<Polynom<GMPint>>& multiples,
                                       Polynom<GMPint> g, const Options& options) {
    std::vector<Polynom<GMPint>> quotients;
    quotients.reserve(multiples.size());
    if (options.modulus) {
        const PrimeScope field(*options.modulus);
        const auto divisor = reduceModulo(g);
        for (const auto& h : multiples)
            quotients.push_back(residuesAsIntegers(exactQuotient(reduceModulo(h), divisor)));
    } else {
        g.reduce();
        for (const auto& h : multiples)
            quotients.push_back(exactQuotient(h, g));
    }
    return quotients;
}

// Whether the polynomial is 0 in the field of the run.
bool vanishes(const Polynom<GMPint>& polynomial, const Options& options) {
    const auto& terms = polynomial.getTerms();
    return std::all_of(terms.begin(), terms.end(), [&](const auto& term) {
        return options.modulus && term.second.residue(*options.modulus) == 0;
    });
}

Result idealQuotient(const System& system, const std::vector<Polynomial>& divisors,
                     const Options& options) {
    checkOptions(system, options);
    if (!system.weights.empty())
        return underWeights(system, quotient(withoutWeights(system), divisors, options), options);
    const MonomLess order(engineOrder(system.order));
    std::optional<Result> result;
    for (const auto& g :
         integerPolynomials(divisors, order, system.variables, options.modulus.value_or(0))) {
        if (vanishes(g, options))
            continue;  // I : 0 is the whole ring
        const Result meet = intersect(system, {plainPolynomial(g)}, options);
        if (meet.outcome == Outcome::cancelled)
            return meet;
        System part = system;
        part.polynomials = plainPolynomials(dividedBy(
            integerPolynomials(meet.basis, order, system.variables, 0), g, options));
        // The quotients are a Gröbner basis already (LM(h·g) = LM(h)·LM(g));
        // the computation reduces them.
        Result reduced = reducedBasis(part, options);
        if (reduced.outcome == Outcome::cancelled)
            return reduced;
        if (result) {
            System previous = system;
            previous.polynomials = std::move(result->basis);
            reduced = intersect(previous, reduced.basis, options);
            if (reduced.outcome == Outcome::cancelled)
                return reduced;
        }
        result = std::move(reduced);
    }
    if (!result) {
        result.emplace();
        result->basis.push_back({Term{{}, "1"}});
    }
    return std::move(*result);
}

}  // namespace

Result quotient(const System& system, const std::vector<Polynomial>& divisors,
                const Options& options) {
    return collectShortfall([&] { return idealQuotient(system, divisors, options); });
}

}  // namespace groebner::solver
