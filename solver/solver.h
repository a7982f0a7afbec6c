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

namespace groebner::solver {

enum class OrderKind { lex, grlex, grevlex };

// A monomial order as a list of blocks of consecutive variables, the first
// block the greatest; each block compares its variables by its kind, and a
// later block breaks ties. The counts add up to the number of variables.
// Within the library an order is one block for now.
struct OrderBlock {
    OrderKind kind = OrderKind::grevlex;
    std::size_t variables = 0;

    bool operator==(const OrderBlock&) const = default;
};
using MonomialOrder = std::vector<OrderBlock>;

// A term: one exponent per variable, the first variable the greatest, and the
// coefficient in decimal: an integer ("-12") or a fraction ("3/4", "-7/3").
struct Term {
    std::vector<std::uint32_t> exponents;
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
};

enum class Outcome { basis, cancelled };

struct Result {
    Outcome outcome = Outcome::basis;
    // The reduced Gröbner basis, sorted ascending by leading monomial; over Q
    // each element primitive (integer coefficients without common factor, the
    // leading one positive), over Z/p monic with coefficients 0 .. p-1.
    std::vector<Polynomial> basis;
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

}  // namespace groebner::solver
