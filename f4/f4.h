#pragma once
// The F4 engine: reduced Gröbner bases over Z/p, p a prime below 2^31.

#include <cstddef>
#include <optional>
#include <vector>

#include "algebra/progress.h"
#include "algebra/statistics.h"
#include "f4/modular_polynomial.h"
#include "f4/trace.h"

namespace groebner::f4 {

struct RunHooks {
    Progress* progress = nullptr;
    Statistics* statistics = nullptr;
    Trace* record = nullptr;  // when set, the run records its trace here
    // Threads of the linear algebra; the result is the same for every count.
    unsigned threads = 1;
    // A matrix of fewer rows times columns than this stays on one thread,
    // where starting threads would cost more than they save (the tests
    // lower it to send small systems through the threaded path).
    std::size_t parallelFrom = std::size_t{1} << 20;
};

// The reduced Gröbner basis over Z/p of the ideal that system.polynomials
// generate, every element monic, sorted ascending by leading monomial; each
// element's terms descending. Throws std::overflow_error when a degree
// outgrows 32-bit exponents. No global state: several primes may run at once
// on different threads.
std::vector<ModularPolynomial> groebnerBasis(const ModularSystem& system,
                                             const RunHooks& hooks = {});

// The reduced Gröbner basis of the ideal that basis.polynomials generate,
// given that they already are a Gröbner basis of it under basis.order: no
// S-pair is formed; the elements whose leading monomial another's divides are
// dropped and the others' tails reduced by the rest. The result as
// groebnerBasis gives it. On an input that is no Gröbner basis the result is
// a reduced set of the ideal's elements but not its basis.
std::vector<ModularPolynomial> reduceGroebnerBasis(const ModularSystem& basis,
                                                   const RunHooks& hooks = {});

// The same computation for another prime (same variables, order and input
// monomials), following a recorded trace. std::nullopt when the replay fails:
// an input's leading monomial differs, a monomial falls outside the trace, or
// a row that gave an element reduces to zero or to another leading monomial.
// The trace is only read. Of the hooks only threads and parallelFrom count.
std::optional<std::vector<ModularPolynomial>> replayTrace(const Trace& trace,
                                                          const ModularSystem& system,
                                                          const RunHooks& hooks = {});

// The replay that reduces every row of the recorded run, those that reduced
// to zero included, and fails unless these reduce to zero for this prime too.
// When it succeeds, its result is the reduced Gröbner basis modulo this prime
// even when the trace was recorded at an unlucky prime: every pair that F4
// formed over that prime, unless a criterion on leading monomials (the same
// here) discarded it, has its S-polynomial reduced to zero by multiples of
// the elements with leading monomials at most its own, or has given an
// element of the ideal, for this prime; Buchberger's criterion then holds at
// the end. (Reducer rows that F4 run for this prime would not need, where a
// tail term vanishes here, only enlarge the span by multiples of elements.)
// It costs the linear algebra of the full run, without its symbolic
// preprocessing and pair handling.
std::optional<std::vector<ModularPolynomial>> replayEveryRow(const Trace& trace,
                                                             const ModularSystem& system,
                                                             const RunHooks& hooks = {});

}  // namespace groebner::f4
