#pragma once
// The library's public interface: a polynomial system as plain data in, its
// reduced Gröbner basis out, with the options of one computation and a way to
// stop it. The library chooses the route (modular with proof, change of order,
// exact fallback) as the command line does, and keeps no global state: several
// computations may run at once in one process.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "algebra/progress.h"
#include "algebra/statistics.h"

namespace groebner::modular {
class Farm;
}

namespace groebner::solver {

enum class OrderKind { lex, grlex, grevlex };

// A monomial order as a list of blocks of consecutive variables, the first
// block the greatest; each block compares its variables by its kind, and a
// later block breaks ties. The counts add up to the number of variables.
struct OrderBlock {
    OrderKind kind = OrderKind::grevlex;
    std::size_t variables = 0;

    bool operator==(const OrderBlock&) const = default;
};
using MonomialOrder = std::vector<OrderBlock>;

// A variable of a term and its exponent; variables count from 0, the first
// the greatest.
struct Power {
    std::uint32_t variable = 0;
    std::uint32_t exponent = 0;

    bool operator==(const Power&) const = default;
};

// A term: the powers of the variables it holds, in ascending order of
// variable (a variable left out has exponent 0; on input an exponent 0 may be
// given and counts for nothing), and the coefficient in decimal: an integer
// ("-12") or a fraction ("3/4", "-7/3"). A term takes memory for the
// variables it holds, not for all of the system's.
struct Term {
    std::vector<Power> powers;
    std::string coefficient;

    bool operator==(const Term&) const = default;
};

// A polynomial as its terms; on input in any order (like terms add up), on
// output from the greatest monomial down. No terms: the zero polynomial.
using Polynomial = std::vector<Term>;

struct System {
    std::size_t variables = 0;
    MonomialOrder order;
    std::vector<Polynomial> polynomials;
    // When given, one non-negative weight per variable, their sum at most
    // 2^32 - 1: the weighted degree is compared first and the blocks of
    // `order` break its ties.
    std::vector<std::uint32_t> weights = {};  // "= {}": a client's brace list may leave it out
};

enum class Engine {
    modular,   // F4 modulo primes, lifted to Q and proven; the reference engine where it suits better
    reference  // the fraction-free Buchberger engine
};

struct Options {
    std::optional<std::uint32_t> modulus;  // compute over Z/modulus, a prime below 2^31
    unsigned threads = 0;                  // threads of the modular engine; 0: the machine's cores
    bool probabilistic = false;            // skip the proof of a modular result
    // The seed of the modular engine's random primes; by default one from the
    // system's entropy. The proven result is the same for every seed.
    std::optional<std::uint64_t> seed;
    Engine engine = Engine::modular;
    // Receives the engines' reports while they run, on the computing thread.
    Progress* progress = nullptr;
    // Receives the figures of the run: route, primes, pairs, times.
    Statistics* statistics = nullptr;
    // Asked about every 10 ms, from a thread of the library, whether to stop;
    // once it says so the computation ends within about 0.1 s and the result
    // is Outcome::cancelled. It must be safe to call from another thread.
    std::function<bool()> cancel;
    // Where the modular engine's primes and proof run; null: on `threads`
    // threads of this process. A farm of processes (the MPI program's) keeps
    // the result the same.
    modular::Farm* farm = nullptr;
};

enum class Outcome { basis, cancelled };

// The threads a question went without, which it still answered in full.
// Of the pool that fell shortest in its last computation to fall short, the
// threads asked for and those started (asked == 0: every thread started);
// and the threads of its last computation that ran out of memory on several
// and was repeated on the calling thread alone (0: none was).
struct ThreadShortfall {
    unsigned asked = 0;
    unsigned started = 0;
    unsigned rerunFrom = 0;

    // Takes what a later computation went without over this one's.
    void update(const ThreadShortfall& later) {
        if (later.asked != 0) {
            asked = later.asked;
            started = later.started;
        }
        if (later.rerunFrom != 0)
            rerunFrom = later.rerunFrom;
    }
};

// The shortfall in words, a sentence each, the rerun first: "out of memory on
// 4 threads; the run was repeated on one thread", "2 threads could not be
// started; the run went on with fewer". None when nothing fell short.
std::vector<std::string> shortfallWarnings(const ThreadShortfall& shortfall);

struct Result {
    Outcome outcome = Outcome::basis;
    // The reduced Gröbner basis, sorted ascending by leading monomial; over Q
    // each element primitive (integer coefficients without common factor, the
    // leading one positive), over Z/p monic with coefficients 0 .. p-1.
    std::vector<Polynomial> basis;
    ThreadShortfall shortfall = {};  // "= {}": brace lists may leave it out
};

// A system or options that the library cannot take: the message says what and
// where ("polynomial 2, term 1: ...").
class InvalidInput : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// The reduced Gröbner basis of the ideal that the polynomials generate.
// Throws InvalidInput for a bad system or options, std::bad_alloc when memory
// runs out.
Result reducedBasis(const System& system, const Options& options);

// The reduced Gröbner basis of the ideal's intersection with the ring of the
// variables not in `variables` (indices of the system's; at least one
// variable is kept), under the order that the system's order induces on the
// kept ones, in their own numbering: kept variable k, in sequence, is
// variable k of the result. With no variables named it is reducedBasis.
// Throws InvalidInput as reducedBasis does, and for a variable outside the
// system or none kept.
Result eliminate(const System& system, const std::vector<std::size_t>& variables,
                 const Options& options);

// The reduced Gröbner basis of the saturation I : f^∞ of the system's ideal
// I by f (terms as in System), the polynomials g with f^k·g in I for some k,
// under the system's order. Throws InvalidInput as reducedBasis does, and for
// an f that names a variable outside the system.
Result saturate(const System& system, const Polynomial& f, const Options& options);

// The invariants of Q[x]/I (over Z/p: of (Z/p)[x]/I) for the ideal I of the
// system, from the leading monomials of its grevlex basis whatever order the
// system names. Numbers in decimal, fractions as "n/d".
struct Invariants {
    bool cancelled = false;  // then nothing else is set
    // The Krull dimension; -1 for the unit ideal.
    int dimension = 0;
    // The degree (multiplicity); for dimension 0 the number of solutions over
    // the algebraic closure counted with multiplicity. 0 for the unit ideal.
    std::string degree;
    // The number of solutions when finitely many (the degree), else none.
    std::optional<std::string> solutions;
    // P(t), ascending, of the Hilbert series P(t)/(1 - t)^dimension; empty
    // for the unit ideal.
    std::vector<std::string> seriesNumerator;
    // The Hilbert polynomial in s, ascending coefficients: for large s the
    // dimension of the degree-s part of the leading ideal's quotient; empty
    // when that is 0.
    std::vector<std::string> hilbertPolynomial;
    // Whether hilbertPolynomial holds it: not above degree 32, where written
    // out in the powers of s it grows with the square of the degree (degree
    // 5000: 112 MB); the form below holds it then.
    bool hilbertPolynomialExpanded = true;
    // The Hilbert polynomial as the sum of c_j binomial(s + d - 1 - j,
    // d - 1 - j), d the dimension, j from 0: the c_j ascending; empty in
    // dimension 0 and -1.
    std::vector<std::string> hilbertBinomialCoefficients;
    // Whether the leading monomials come from a proven basis; with
    // Options::probabilistic over Q, from primes that agreed.
    bool proven = true;
    ThreadShortfall shortfall = {};
};

Invariants invariants(const System& system, const Options& options);

// The normal forms of `polynomials` (terms as in System, coefficients
// integers or fractions) modulo the ideal of the system, under its order:
// the remainders on division by its reduced basis, coefficients in lowest
// terms ("-3/4"), over Z/p residues 0 .. p-1.
struct NormalForms {
    bool cancelled = false;
    std::vector<Polynomial> forms;
    ThreadShortfall shortfall = {};
};

NormalForms normalForms(const System& system, const std::vector<Polynomial>& polynomials,
                        const Options& options);

enum class Verdict {
    // The claimed polynomials are the reduced basis: each up to a constant
    // factor, in any sequence, every element once, no zero among them.
    reducedBasis,
    basis,                  // a Gröbner basis, not that one
    notInIdeal,             // claimed polynomial `first` is not in the ideal
    inputNotReduced,        // system polynomial `first` does not reduce to 0 by the claim
    sPolynomialNotReduced,  // the S-polynomial of claimed `first` and `second` does not
    leadingMonomialsShort   // the leading monomials do not generate the leading ideal
};

// Whether the claimed polynomials are a Gröbner basis of the ideal of the
// system under its order, always against a proven basis (Options::
// probabilistic does not apply). Positions count from 0, zero polynomials
// included; over Z/p the claimed polynomials stand for their images.
struct Verification {
    bool cancelled = false;
    Verdict verdict = Verdict::basis;
    std::size_t first = 0;
    std::size_t second = 0;
    // The reason in words when the claim is no basis ("claimed polynomial 2
    // is not in the ideal", counting from 1); empty otherwise.
    std::string reason;
    // The reduced basis of the ideal, as reducedBasis gives it.
    std::vector<Polynomial> basis;
    ThreadShortfall shortfall = {};
};

Verification verify(const System& system, const std::vector<Polynomial>& claimed,
                    const Options& options);

// The reduced basis, as reducedBasis gives it, of I ∩ J, where J is the ideal
// of `other` (terms as in System, coefficients integers or fractions), by
// eliminating a new variable t from t·I + (1 - t)·J.
Result intersect(const System& system, const std::vector<Polynomial>& other,
                 const Options& options);

// The reduced basis of the ideal quotient I : J = {f : f·J ⊆ I}, J the ideal
// of `divisors`: the intersection of the I : g over its polynomials g, each
// (I ∩ <g>)/g. I : 0 is the whole ring.
Result quotient(const System& system, const std::vector<Polynomial>& divisors,
                const Options& options);

// The cofactors of polynomials of the ideal I of the system's polynomials
// f_1 .. f_m: for each polynomial p given (terms as in System, coefficients
// integers or fractions), c_1 .. c_m with p = Σ c_i·f_i, coefficients in
// lowest terms (over Z/p residues 0 .. p-1), the identity checked by
// multiplying out. They come from a Gröbner basis of the module of the rows
// (f_i, e_i); they are one choice among many (any syzygy of the f_i may be
// added), the one reduced modulo that module.
struct Lift {
    bool cancelled = false;
    // For each polynomial given, its cofactors of the system's polynomials
    // in sequence.
    std::vector<std::vector<Polynomial>> cofactors;
    // The first polynomial (from 0) that is not in I, by a proven basis;
    // then `cofactors` is empty.
    std::optional<std::size_t> notInIdeal;
    ThreadShortfall shortfall = {};
};

Lift lift(const System& system, const std::vector<Polynomial>& polynomials,
          const Options& options);

// The reduced basis of the radical of I, for an ideal with finitely many
// solutions (over the algebraic closure); throws InfinitelyManySolutions
// for any other (the zero ideal of a ring with variables among them).
Result radical(const System& system, const Options& options);

// The prime components of the ideal I of a system with finitely many
// solutions (over Z/p: primes over the prime field): the primes whose
// intersection is the radical of I, each as its reduced basis under the
// system's order with the number of its solutions over the algebraic
// closure, the degree of the prime. They are the components of the radical:
// the multiplicities of I's solutions are not given (their sum over the
// components is the number of distinct solutions). Sorted by the number of
// solutions, then by their bases' terms. Throws InfinitelyManySolutions for
// an ideal of positive dimension, NoSeparatingForm (over a small prime field
// alone) when no linear form tried separates the solutions. The unit ideal
// has none.
struct Component {
    std::vector<Polynomial> basis;
    std::string solutions;  // in decimal
};

struct Components {
    bool cancelled = false;
    std::vector<Component> components;
    ThreadShortfall shortfall = {};
};

class NoSeparatingForm : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

Components components(const System& system, const Options& options);

// The certified solutions over Q of a system with finitely many: every
// printed digit is certain.
struct SolveOptions {
    unsigned digits = 15;  // significant digits of each coordinate
    bool complex = false;  // all complex solutions, not only the real ones
    // The variables' names, for the description of the representation; by
    // default x1, x2, ...
    std::vector<std::string> names;
    // The proven rational univariate representation instead of the points.
    bool representationOnly = false;
};

// The solutions as the roots t of q with x_v = n_v(t) / (d_v q'(t)), for the
// linear form t = sum form[v] x_v, which takes a different value at each
// solution; integers in decimal, polynomials from degree 0 up.
struct RationalUnivariateRepresentation {
    std::vector<long> form;
    std::vector<std::string> eliminant;                // q, squarefree
    std::vector<std::vector<std::string>> numerators;  // n_v
    std::vector<std::string> denominators;             // d_v
};

struct Solutions {
    bool cancelled = false;
    // One point each, a coordinate a variable in decimal: "1.5", "-2.25e-3",
    // "0", complex ones also "1.5-2.25i". Sorted ascending (real part, then
    // imaginary part, coordinate by coordinate).
    std::vector<std::vector<std::string>> points;
    std::string representation;  // which exact representation served, in words
    long precisionBits = 0;      // of the last refinement
    // With SolveOptions::representationOnly, instead of the points.
    std::optional<RationalUnivariateRepresentation> rational;
    ThreadShortfall shortfall = {};
};

// A system with multiple solutions asked for its rational univariate
// representation, which it has not.
class NoRepresentation : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A system whose solutions are not finitely many.
class InfinitelyManySolutions : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws InfinitelyManySolutions, and InvalidInput over Z/p (solutions are
// over Q) as for a bad system.
Solutions solve(const System& system, const SolveOptions& solveOptions, const Options& options);

}  // namespace groebner::solver
