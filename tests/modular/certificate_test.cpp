// The exact proof accepts the reduced basis and refuses wrong candidates;
// the pairs it reduces are those the criteria leave.

#include <gtest/gtest.h>

#include "../algebra/units_recorder.h"
#include "modular/certificate.h"
#include "modular/critical_pairs.h"
#include "modular/homogenization.h"
#include "modular/leading_monomial_vote.h"
#include "modular_support.h"

namespace groebner::modular_test {
namespace {

// Cyclic-4 homogenized (the last equation's 1 made homogeneous by t) for a
// request in the given order: grevlex, grlex (from lex) or homogenized grlex
// (from grlex), the last one proven in FLINT's ring with a degree variable.
template <class Order>
IntegerSystem cyclic4() {
    return modular::homogenize(system<Order>(
        4, {"x + y + z + w", "x*y + y*z + z*w + w*x", "x*y*z + y*z*w + z*w*x + w*x*y",
            "x*y*z*w - 1"}));
}

struct Wrong {
    const char* name;
    void (*spoil)(std::vector<IntegerPolynomial>& basis);
};

template <class Order>
void provesTheReducedBasisAndRefusesWrongCandidates() {
    const IntegerSystem input = cyclic4<Order>();
    const auto basis = referenceBasisOf(input);
    const auto leading = f4::leadingExponents(basis, input.variables);
    for (unsigned threads : {1u, 3u}) {
        algebra_test::UnitsRecorder progress;
        WorkState state;
        state.phase = "proof";
        const auto report = modular::certify(input, basis, leading, threads, progress, state);
        EXPECT_TRUE(report.proven) << report.refusal;
        EXPECT_EQ(report.pairsReduced, report.pairs);
        EXPECT_LT(report.pairs, basis.size() * (basis.size() - 1) / 2);
        // Each pair is reported, counted up to all of them, from every thread.
        const auto pairs = progress.seen("S-pairs");
        EXPECT_EQ(pairs.reports, report.pairs + 1);
        EXPECT_EQ(pairs.mostDone, report.pairs);
        EXPECT_EQ(pairs.total, report.pairs);
        EXPECT_EQ(pairs.phase, "proof");
    }
    const Wrong wrongs[] = {
        {"a coefficient off by one", [](auto& b) { b.back().coefficients.back() += 1; }},
        {"a missing element", [](auto& b) { b.erase(b.begin() + 1); }},
        {"an extra term",
         [](auto& b) {
             // 1 * t^d below every term of the last element
             auto& last = b.back();
             std::vector<std::uint32_t> monomial(5, 0);
             for (unsigned v = 0; v < 5; ++v)
                 monomial[4] += last.exponents[v];
             last.exponents.insert(last.exponents.end(), monomial.begin(), monomial.end());
             last.coefficients.emplace_back(1);
         }},
        {"a Groebner basis of the ideal that is not reduced",
         [](auto& b) {
             // last + t^k * first, homogeneous: a term that LM(first) divides
             const auto& first = b.front();
             auto& last = b.back();
             unsigned k = 0;
             for (unsigned v = 0; v < 5; ++v)
                 k += last.exponents[v] - first.exponents[v];
             auto exponents = last.exponents;
             auto coefficients = last.coefficients;
             for (std::size_t term = 0; term < first.termCount(); ++term) {
                 exponents.insert(exponents.end(), first.exponents.begin() + term * 5,
                                  first.exponents.begin() + (term + 1) * 5);
                 exponents.back() += k;
                 coefficients.push_back(first.coefficients[term]);
             }
             last.exponents = std::move(exponents);
             last.coefficients = std::move(coefficients);
         }},
    };
    for (const Wrong& wrong : wrongs) {
        auto candidate = basis;
        wrong.spoil(candidate);
        for (auto& element : candidate)
            modular::sortTerms(element, input.variables, input.order);
        const auto report =
            modular::certify(input, candidate, f4::leadingExponents(candidate, input.variables), 2);
        EXPECT_FALSE(report.proven) << wrong.name;
    }
    // Every coefficient of every element is in some matrix's reducer row or
    // S-polynomial half: each one wrong by one, or by the product of many
    // word-size primes (right modulo each of them and their products), is
    // refused. (An element of one term stays right when scaled.)
    mpz_class product = 1;
    for (std::uint32_t p = 2147483647u, count = 0; count < 12; --p)
        if (mpz_probab_prime_p(mpz_class(p).get_mpz_t(), 30)) {
            product *= p;
            ++count;
        }
    for (const mpz_class& offset : {mpz_class(1), product})
        for (std::size_t e = 0; e < basis.size(); ++e)
            for (std::size_t term = 0; term < basis[e].termCount() && basis[e].termCount() > 1;
                 ++term) {
                auto candidate = basis;
                candidate[e].coefficients[term] += offset;
                const auto report = modular::certify(input, candidate, leading, 1);
                EXPECT_FALSE(report.proven) << "element " << e << " term " << term;
            }
    // The rows are led by each element's first term: a candidate whose terms
    // are out of order is refused before any reduction.
    for (std::size_t e = 0; e < basis.size(); ++e)
        if (basis[e].termCount() > 2) {
            auto candidate = basis;
            auto& element = candidate[e];
            const std::size_t n = input.variables;
            std::swap_ranges(element.exponents.begin() + n, element.exponents.begin() + 2 * n,
                             element.exponents.begin() + 2 * n);
            std::swap(element.coefficients[1], element.coefficients[2]);
            const auto report = modular::certify(input, candidate, leading, 1);
            EXPECT_FALSE(report.proven);
            EXPECT_EQ(report.refusal, "the candidate's terms are not in descending order");
            break;
        }
    // A wrong leading monomial: (c) against the primes' leading monomials.
    auto otherLeading = leading;
    std::swap(otherLeading[0], otherLeading[1]);
    EXPECT_FALSE(modular::certify(input, basis, otherLeading, 1).proven);
}

TEST(Certificate, ProvesTheReducedBasisAndRefusesWrongCandidatesUnderGrevlex) {
    provesTheReducedBasisAndRefusesWrongCandidates<GrevlexLess>();
}
TEST(Certificate, ProvesTheReducedBasisAndRefusesWrongCandidatesUnderLexHomogenized) {
    provesTheReducedBasisAndRefusesWrongCandidates<LexLess>();
}
TEST(Certificate, ProvesTheReducedBasisAndRefusesWrongCandidatesUnderGrlexHomogenized) {
    provesTheReducedBasisAndRefusesWrongCandidates<GrlexLess>();
}

// Coefficients beyond a machine word take GMP's arithmetic instead of
// FLINT's: the same verdicts.
TEST(Certificate, ProvesAndRefusesCandidatesOfWideCoefficients) {
    const IntegerSystem input = modular::homogenize(system<GrevlexLess>(
        3, {"x^2 + 123456789012345678901*y*z - 3*z", "y^2 - 98765432109876543210*x*z + 1",
            "z^2 + x*y - 5*x"}));
    const auto basis = referenceBasisOf(input);
    const auto leading = f4::leadingExponents(basis, input.variables);
    bool wide = false;
    for (const auto& element : basis)
        for (const auto& c : element.coefficients)
            wide = wide || !mpz_fits_slong_p(c.get_mpz_t());
    ASSERT_TRUE(wide);
    EXPECT_TRUE(modular::certify(input, basis, leading, 1).proven);
    for (std::size_t e = 0; e < basis.size(); ++e)
        if (basis[e].termCount() > 1) {
            auto candidate = basis;
            candidate[e].coefficients.back() += 1;
            EXPECT_FALSE(modular::certify(input, candidate, leading, 2).proven) << e;
        }
}

// Coefficients within a word take 128-bit words first, and FLINT's integers
// for a check whose values or factors leave the words' bounds (one of this
// candidate's 11 checks does): the same verdicts. Each tail coefficient off
// by one or by 2^61, which keeps the candidate within words, is refused.
TEST(Certificate, ProvesAndRefusesCandidatesWhoseValuesOutgrowWords) {
    const IntegerSystem input = modular::homogenize(system<GrevlexLess>(
        3, {"x^2 + 10007*y*z - 3*z", "y^2 - 20011*x*z + 1", "z^2 + x*y - 5*x"}));
    const auto basis = referenceBasisOf(input);
    const auto leading = f4::leadingExponents(basis, input.variables);
    for (const auto& element : basis)
        for (const auto& c : element.coefficients)
            ASSERT_TRUE(mpz_fits_slong_p(mpz_class(c + (mpz_class(1) << 61)).get_mpz_t()));
    EXPECT_TRUE(modular::certify(input, basis, leading, 1).proven);
    for (const mpz_class& offset : {mpz_class(1), mpz_class(mpz_class(1) << 61)})
        for (std::size_t e = 0; e < basis.size(); ++e)
            for (std::size_t term = 1; term < basis[e].termCount(); ++term) {
                auto candidate = basis;
                candidate[e].coefficients[term] += offset;
                EXPECT_FALSE(modular::certify(input, candidate, leading, 1).proven)
                    << "element " << e << " term " << term << " offset " << offset;
            }
}

// x*y - 1, y - z - 1, z - (p - 1) has the basis {1} modulo p, which would
// pass (a), (b) and (c) on the inhomogeneous input: the proof refuses any
// input that is not homogeneous. Homogenized, the primes' leading monomials
// differ and the engine finds the basis over Q.
TEST(Certificate, HomogenizationKeepsAPrimeFromProvingTheUnitIdeal) {
    const IntegerSystem input =
        system<GrevlexLess>(3, {"x*y - 1", "y - z - 1", "z - 2147483646"});
    IntegerPolynomial one;
    one.exponents = {0, 0, 0};
    one.coefficients = {1};
    EXPECT_FALSE(modular::certify(input, {one}, {0, 0, 0}, 1).proven);

    const auto expected = referenceBasisOf(input);
    modular::ModularRun run;
    const auto basis = modular::modularBasis(input, standIn(), run);
    ASSERT_TRUE(basis);
    EXPECT_EQ(show(*basis, 3), show(expected, 3));
}

}  // namespace
}  // namespace groebner::modular_test
