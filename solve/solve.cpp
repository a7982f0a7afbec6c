#include "solve/solve.h"

#include <chrono>
#include <cstdint>
#include <optional>

#include "f4/fglm_staircase.h"
#include "modular/fglm_route.h"
#include "modular/radical_parts.h"
#include "modular/univariate_representation.h"
#include "solve/representation.h"

namespace groebner::solve {

namespace {

using modular::IntegerPolynomial;

constexpr int maxForms = 12;
constexpr int formsBeforeRadical = 3;
// Attempts at the rational univariate representation, each from a fresh
// first prime, before the lex route serves instead (representationOf).
constexpr std::size_t maxFirstPrimes = 4;

// The polynomials with every exponent vector moved to a new place:
// variable v becomes variable place[v] of `variables`.
std::vector<IntegerPolynomial> renamed(const std::vector<IntegerPolynomial>& polynomials,
                                       unsigned from, unsigned variables,
                                       const std::vector<unsigned>& place) {
    std::vector<IntegerPolynomial> result;
    for (const auto& polynomial : polynomials) {
        IntegerPolynomial moved;
        moved.coefficients = polynomial.coefficients;
        moved.exponents.assign(polynomial.termCount() * variables, 0);
        for (std::size_t term = 0; term < polynomial.termCount(); ++term)
            for (unsigned v = 0; v < from; ++v)
                moved.exponents[term * variables + place[v]] =
                    polynomial.exponents[term * from + v];
        result.push_back(std::move(moved));
    }
    return result;
}

// c(x_variable) as a polynomial in `variables` variables.
IntegerPolynomial univariateIn(const Univariate& c, unsigned variable, unsigned variables) {
    IntegerPolynomial result;
    for (std::size_t degree = c.size(); degree-- > 0;) {
        if (c[degree] == 0)
            continue;
        result.exponents.resize(result.exponents.size() + variables, 0);
        result.exponents[result.exponents.size() - variables + variable] =
            static_cast<std::uint32_t>(degree);
        result.coefficients.push_back(c[degree]);
    }
    return result;
}

// Generators of the radical of a zero-dimensional ideal: by Seidenberg's
// lemma, an ideal that holds a squarefree polynomial in each variable alone
// is radical, and adding the squarefree part of the generator of each
// elimination ideal I ∩ Q[x_i] (from the lex basis with x_i last; the
// given basis for the last variable) keeps the zeros as they are.
std::vector<IntegerPolynomial> radicalGenerators(const std::vector<IntegerPolynomial>& polynomials,
                                                 const std::vector<IntegerPolynomial>& basis,
                                                 unsigned variables, const LexBasis& lexBasis) {
    std::vector<IntegerPolynomial> generators = polynomials;
    for (unsigned i = 0; i < variables; ++i) {
        std::vector<unsigned> place(variables);
        for (unsigned v = 0; v < variables; ++v)
            place[v] = v < i ? v : v == i ? variables - 1 : v - 1;
        const auto permuted =
            i + 1 == variables
                ? basis
                : lexBasis(renamed(polynomials, variables, variables, place), variables);
        if (const auto eliminant = lastVariableEliminant(permuted, variables))
            generators.push_back(univariateIn(squarefreePart(*eliminant), i, variables));
    }
    return generators;
}

std::string variableName(const SolveRequest& request, unsigned v) {
    if (v < request.names.size())
        return request.names[v];
    std::string name = std::to_string(v + 1);
    name.insert(name.begin(), 'x');  // not "x" + ...: GCC 12 warns falsely (-Wrestrict)
    return name;
}

std::string formText(const std::vector<long>& c, const SolveRequest& request) {
    std::string text;
    for (unsigned v = 0; v < c.size(); ++v) {
        if (c[v] == 0)
            continue;
        text += text.empty() ? (c[v] < 0 ? "-" : "") : (c[v] < 0 ? " -" : " +");
        if (c[v] != 1 && c[v] != -1)
            text += std::to_string(c[v] < 0 ? -c[v] : c[v]) + "*";
        text += variableName(request, v);
    }
    return text;
}

Solutions solved(const UnivariateRepresentation& representation, const SolveRequest& request,
                 std::string words) {
    Solutions solutions;
    const auto start = std::chrono::steady_clock::now();
    solutions.certified = certifiedSolutions(representation, request.digits, request.complex);
    if (request.run.statistics)
        request.run.statistics->seconds("seconds isolating and refining the roots",
                                        secondsSince(start));
    solutions.representation = std::move(words) + ", eliminant of degree " +
                               std::to_string(representation.eliminant.size() - 1);
    return solutions;
}

// Through reduced lex bases, for a zero-dimensional ideal (not the unit
// ideal) that is not radical: the lex basis in shape position, or that of
// the ideal with a separating form as a new last variable, of the radical
// after a few forms.
Solutions solvedByLexBases(const std::vector<IntegerPolynomial>& polynomials, unsigned variables,
                           const LexBasis& lexBasis, const SolveRequest& request) {
    std::vector<IntegerPolynomial> basis = lexBasis(polynomials, variables);
    if (const auto representation = shapePosition(basis, variables, false))
        return solved(*representation, request, "the lex basis in shape position");

    // u = sum c_i x_i as a new last variable, J = I + <u - sum c_i x_i>. The
    // zeros of J are those of I, each with its value of u, so distinct zeros
    // of J are distinct solutions. When the reduced lex basis of J is in shape
    // position, {q(u), x_i - g_i(u)/c_i}, it generates J, and its zeros are
    // exactly the points (g_i(t)/c_i, t) for the distinct roots t of q,
    // whatever q's multiplicities: the shape is the certificate, nothing
    // about the form needs proving. By the shape lemma a radical ideal is in
    // shape position under every form that separates its zeros, and all but
    // finitely many forms do; an ideal with multiple points may be in shape
    // position under no form. So a form that fails is followed by the
    // radical (same zeros), then by other forms. A form fails to separate
    // rarely, so the radical, which costs a lex basis per variable, waits for
    // a few failures. J is formed from generators of low degree (the input),
    // which suit the grevlex basis that the change of order starts from,
    // not from the lex basis.
    std::vector<IntegerPolynomial> generators = polynomials;
    bool isRadical = false;
    std::vector<unsigned> place(variables);
    for (unsigned v = 0; v < variables; ++v)
        place[v] = v;
    for (int k = 0; k < maxForms; ++k) {
        const std::vector<long> c = modular::trialForm(variables, k + 1);
        auto system = renamed(generators, variables, variables + 1, place);
        IntegerPolynomial form;
        form.exponents.assign(static_cast<std::size_t>(variables + 1) * (variables + 1), 0);
        form.exponents[variables] = 1;  // u
        form.coefficients.push_back(1);
        for (unsigned v = 0; v < variables; ++v) {
            form.exponents[(v + 1) * (variables + 1) + v] = 1;
            form.coefficients.push_back(-c[v]);
        }
        system.push_back(std::move(form));
        if (const auto representation =
                shapePosition(lexBasis(system, variables + 1), variables + 1, true))
            return solved(*representation, request,
                          std::string(isRadical ? "the radical, " : "") +
                              "the separating form u = " + formText(c, request) +
                              " (the lex basis with u last in shape position)");
        if (!isRadical && k + 1 == formsBeforeRadical) {
            generators = radicalGenerators(polynomials, basis, variables, lexBasis);
            basis = lexBasis(generators, variables);
            isRadical = true;
            if (const auto representation = shapePosition(basis, variables, false))
                return solved(*representation, request,
                              "the lex basis of the radical in shape position");
        }
    }
    throw std::runtime_error("no separating linear form was found");
}

// The proven rational univariate representation as the solutions' exact
// representation: x_v = n_v(t) / (d_v q'(t)).
UnivariateRepresentation fromRational(const modular::RationalUnivariateRepresentation& rational) {
    UnivariateRepresentation representation;
    representation.eliminant = rational.eliminant;
    for (std::size_t v = 0; v < rational.numerators.size(); ++v)
        representation.coordinates.push_back(
            {rational.numerators[v], rational.denominators[v], true});
    return representation;
}

std::string rationalWords(const modular::RationalUnivariateRepresentation& rational,
                          const SolveRequest& request) {
    std::string words =
        "a rational univariate representation, the separating form u = " +
        formText(rational.form, request);
    if (rational.form == modular::trialForm(static_cast<unsigned>(rational.form.size()), 0))
        words += " (the lex basis in shape position)";
    return words;
}

// The standard monomials of a zero-dimensional ideal's Gröbner basis, when
// few enough for the quotient's dense multiplication.
std::optional<std::size_t> quotientDimension(const std::vector<IntegerPolynomial>& basis,
                                             unsigned variables) {
    std::vector<f4::Exponents> leading;
    for (const auto& element : basis)
        leading.emplace_back(element.exponents.begin(), element.exponents.begin() + variables);
    return f4::countStandardMonomials(variables, leading, modular::changeOfOrderLimit);
}

// One attempt at the proven representation of the distinct solutions, from
// the first prime that request.run says, and in `words` which it is: that
// of the ideal itself when it is radical, else that of its radical, each
// multiple point once.
std::optional<modular::RationalUnivariateRepresentation> representationFromFirstPrime(
    const std::vector<IntegerPolynomial>& polynomials, const modular::IntegerSystem& system,
    std::size_t D, const SolveRequest& request, const modular::ModularRun& run,
    std::string& words) {
    if (auto rational = modular::rationalUnivariateRepresentation(system, polynomials, D, run)) {
        words = rationalWords(*rational, request);
        return rational;
    }
    // The representation of the radical's points, proven against the
    // inputs (so they are solutions, as many as the bound) with the bound
    // on the distinct solutions as its degree (modular/radical_parts.h).
    const auto radical = modular::radicalOf(system, D, run);
    if (!radical)
        return std::nullopt;
    const modular::IntegerSystem radicalSystem{system.variables, f4::MonomialOrder::grevlex,
                                               radical->basis};
    auto rational =
        modular::rationalUnivariateRepresentation(radicalSystem, polynomials, radical->bound, run);
    if (rational)
        words = "the radical, " + rationalWords(*rational, request);
    return rational;
}

// The proven representation of the distinct solutions; nothing when every
// attempt failed. The first prime of an attempt decides for the others
// (the form, whether the ideal is radical, the radical's leading
// monomials); an unlucky one (solutions that merge modulo it: q, or a
// variable's minimal polynomial, with a multiple root there that it has not
// over Q) makes the attempt fail. Starting again from the next prime of the
// same seeded sequence is sound whatever the primes were: they only propose
// a representation, and what is returned has passed the exact proof against
// the inputs (with run.probabilistic, a further prime's check); a lucky
// first prime and proven result is reached after a restart or two but for
// a chance of about D^2 / 2^31 per restart. An attempt also fails when no
// form tried separates the solutions, which no prime mends: after
// maxFirstPrimes the caller takes the lex route instead.
std::optional<modular::RationalUnivariateRepresentation> representationOf(
    const std::vector<IntegerPolynomial>& polynomials, unsigned variables,
    const std::vector<IntegerPolynomial>& grevlex, std::size_t D, const SolveRequest& request,
    std::string& words) {
    const modular::IntegerSystem system{variables, f4::MonomialOrder::grevlex, grevlex};
    modular::ModularRun run = request.run;
    for (std::size_t attempt = 0; attempt < maxFirstPrimes; ++attempt) {
        run.primesPassedOver = request.run.primesPassedOver + attempt;
        if (attempt > 0 && run.statistics)
            run.statistics->count("restarts from a fresh first prime");
        if (auto rational =
                representationFromFirstPrime(polynomials, system, D, request, run, words))
            return rational;
    }
    return std::nullopt;
}

}  // namespace

Solutions solve(const std::vector<IntegerPolynomial>& polynomials, unsigned variables,
                const Bases& bases, const SolveRequest& request) {
    const std::vector<IntegerPolynomial> grevlex = bases.grevlex(polynomials, variables);
    const int dimensionOfIdeal = dimension(grevlex, variables);
    if (dimensionOfIdeal > 0)
        throw InfinitelyManySolutions(dimensionOfIdeal);
    if (dimensionOfIdeal < 0 || variables == 0) {
        Solutions none;
        none.representation = dimensionOfIdeal < 0 ? "the unit ideal: no solutions"
                                                   : "no variables: the one empty point";
        if (dimensionOfIdeal == 0)
            none.certified.points.emplace_back();
        return none;
    }
    const auto D = quotientDimension(grevlex, variables);
    if (!D) {
        if (request.representationOnly)
            throw NoRepresentation();
        return solvedByLexBases(polynomials, variables, bases.lex, request);
    }
    std::string words;
    auto rational = representationOf(polynomials, variables, grevlex, *D, request, words);
    if (!rational && !request.representationOnly)
        return solvedByLexBases(polynomials, variables, bases.lex, request);
    if (!rational)
        throw std::runtime_error("no rational univariate representation of the solutions passed "
                                 "the proof");
    if (!request.representationOnly)
        return solved(fromRational(*rational), request, std::move(words));
    Solutions representation;
    representation.representation = std::move(words);
    representation.rational = std::move(rational);
    return representation;
}

}  // namespace groebner::solve
