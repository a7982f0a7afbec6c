// solve: the certified solutions over Q of a system with finitely many, from
// the proven bases that solve/ asks for, computed by the library's engines.

#include <gmpxx.h>

#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "solve/solve.h"
#include "solver/engine.h"
#include "solver/exact_form.h"
#include "solver/library_call.h"
#include "solver/plain_form.h"
#include "solver/solver.h"

namespace groebner::solver {

// Checks the options first, so that an invalid call throws InvalidInput before any computation
// starts. The work then runs inside cancellable: the system goes to solve/ in exact form, together
// with two callbacks that compute a lex or a grevlex basis when asked, and the answer is copied
// into the library's own types.
Solutions solve(const System& system, const SolveOptions& solveOptions, const Options& options) {
    checkOptions(system, options);
    if (options.modulus)
        throw InvalidInput("solutions are over Q: no modulus");
    // Both ends are allowed: 1 and 100000 pass, 0 and 100001 throw.
    constexpr unsigned mostDigits = 100000;
    if (solveOptions.digits < 1 || solveOptions.digits > mostDigits)
        throw InvalidInput("digits: " + std::to_string(solveOptions.digits) + " is not from 1 to " +
                           std::to_string(mostDigits));
    Solutions result;
    result.cancelled = !cancellable(options, [&](const Options& options) {
        Reports reports(options);
        const auto variables = static_cast<unsigned>(system.variables);
        // The identity list of the variables, {0, 1, 2} for three: each keeps its own index in the
        // exact form.
        std::vector<std::uint32_t> all(variables);
        std::iota(all.begin(), all.end(), 0U);
        const MonomLess order = orderOf(system);
        const auto input =
            toExactForm(integerPolynomials(system.polynomials, order, variables, 0),
                        order.monomialOrder(), all)
                .system.polynomials;
        // The reduced basis under the order from the chosen engine, proven
        // unless the run is probabilistic. Each basis computed has its figures
        // under a heading of its own ("grevlex basis", "lex basis 2"), so that
        // those of several neither add up nor read as one computation's.
        std::size_t computed[2] = {0, 0};
        const auto basisUnder = [&](const ::groebner::MonomialOrder& under, const char* name,
                                    std::size_t& count) {
            // under and name are captured by value because they are parameters of basisUnder,
            // which has returned by the time solve/ calls this. The count is reached by reference:
            // it is an element of computed, which outlives the calls.
            return [&, under, name](const std::vector<modular::IntegerPolynomial>& basisInput,
                                    unsigned variableCount) {
                // Sized by the count passed with the request, not by the system's own number of
                // variables, so that the indices go with the polynomials of basisInput.
                std::vector<std::uint32_t> indices(variableCount);
                std::iota(indices.begin(), indices.end(), 0U);
                const MonomLess less(under);
                Statistics figures;
                const auto basis = computeBasis(fromExactForm(basisInput, less, indices), less,
                                                variableCount, options, reports.progress,
                                                figures);
                // Counted only after computeBasis returns: a basis that is cancelled or fails
                // takes no number and adds no figures.
                ++count;
                std::string heading = std::string(name) + " basis";
                if (count > 1)
                    heading.append(1, ' ').append(std::to_string(count));
                reports.statistics.addUnderHeading(heading, figures);
                return toExactForm(basis, under, std::move(indices)).system.polynomials;
            };
        };
        solve::Bases bases;
        bases.lex = basisUnder(::groebner::MonomialOrder::lex, "lex", computed[0]);
        bases.grevlex = basisUnder(::groebner::MonomialOrder::grevlex, "grevlex", computed[1]);
        solve::SolveRequest request;
        request.digits = solveOptions.digits;
        request.complex = solveOptions.complex;
        request.names = solveOptions.names;
        request.representationOnly = solveOptions.representationOnly;
        request.run = modularRun(options, reports.progress, reports.statistics);
        solve::Solutions solutions;
        try {
            solutions = solve::solve(input, variables, bases, request);
        } catch (const solve::InfinitelyManySolutions& error) {
            // The exceptions of solve/ are turned into this namespace's own of the same name, so
            // that callers need to catch only the library's types. Other exceptions pass these two
            // handlers by.
            throw InfinitelyManySolutions(error.what());
        } catch (const solve::NoRepresentation& error) {
            throw NoRepresentation(error.what());
        }
        reports.progress.finish();
        if (solutions.rational) {
            const auto decimals = [](const std::vector<mpz_class>& integers) {
                std::vector<std::string> text;
                for (const mpz_class& c : integers)
                    text.push_back(c.get_str());
                return text;
            };
            // emplace replaces any earlier value, so the numerators appended below start from an
            // empty list.
            RationalUnivariateRepresentation& rational = result.rational.emplace();
            rational.form = solutions.rational->form;
            rational.eliminant = decimals(solutions.rational->eliminant);
            for (const auto& numerator : solutions.rational->numerators)
                rational.numerators.push_back(decimals(numerator));
            rational.denominators = decimals(solutions.rational->denominators);
        }
        reports.statistics.text("solutions from", solutions.representation);
        // Read before the points are moved into result below: afterwards the vector's size would
        // no longer tell the number of solutions.
        reports.statistics.set("solutions written",
                               static_cast<std::int64_t>(solutions.certified.points.size()));
        reports.statistics.set("root precision in bits", solutions.certified.precisionBits);
        result.points = std::move(solutions.certified.points);
        result.representation = std::move(solutions.representation);
        result.precisionBits = solutions.certified.precisionBits;
    }, result.shortfall);
    // Whatever points were stored, a cancelled answer shows none.
    if (result.cancelled)
        result.points.clear();
    return result;
}

}  // namespace groebner::solver
