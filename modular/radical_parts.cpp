#include "modular/radical_parts.h"

#include <flint/fmpz_mpoly.h>
#include <flint/nmod_poly.h>
#include <flint/ulong_extras.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "algebra/cancellation.h"
#include "algebra/statistics.h"
#include "f4/berlekamp_massey.h"
#include "f4/fglm_staircase.h"
#include "f4/quotient_ring.h"
#include "modular/exact_reducer.h"
#include "modular/flint_number.h"
#include "modular/flint_ring.h"
#include "modular/parallel.h"
#include "modular/prime_runner.h"
#include "modular/rational_lift.h"
#include "modular/univariate_representation.h"

namespace groebner::modular {

namespace {

constexpr std::size_t maxPrimes = 4096;
constexpr int maxRefusals = 3;
// Later primes whose radical has other leading monomials than the first's,
// when more of them disagree with it than agree: the first prime was unlucky.
constexpr std::size_t maxDisagreements = 3;

using Vector = std::vector<std::uint32_t>;  // an element of A, on the standard monomials

// What the first prime, which the runner computes alone, found: whether any
// variable's minimal polynomial has a multiple root, and the leading
// monomials of the radical's basis, which every other prime must share.
struct FirstPrime {
    bool done = false;
    bool radical = false;
    std::vector<f4::Exponents> leading;
    // The variables whose nilpotent s(x_v) made the nilradical grow there
    // (the others' lay in it already): the only ones computed afterwards.
    std::vector<unsigned> needed;
};

// The minimal polynomial of the sequence r(x_v^j), j < 2D, for a random
// functional r: a divisor of x_v's minimal polynomial on the quotient (1
// generates it, so p(x_v) = 0 there exactly when p(M_v) = 0), and that
// polynomial itself unless r is unlucky.
void minimalPolynomialOf(nmod_poly_struct* out, const f4::Quotient& ring, unsigned v,
                         std::mt19937_64& generator) {
    const std::size_t D = ring.dimension;
    const std::uint32_t prime = ring.modulus();
    Vector row(D), next(D);
    for (auto& r : row)
        r = static_cast<std::uint32_t>(1 + generator() % (prime - 1));
    std::vector<mp_limb_t> sequence(2 * D);
    for (std::size_t j = 0; j < 2 * D; ++j) {
        sequence[j] = row[0];
        if (j + 1 == 2 * D)
            break;
        checkCancelled();
        ring.multiplyRow(v, row.data(), next.data());
        row.swap(next);
    }
    f4::BerlekampMassey massey(prime);
    nmod_berlekamp_massey_add_points(massey.state, sequence.data(), static_cast<slong>(2 * D));
    nmod_berlekamp_massey_reduce(massey.state);
    nmod_poly_make_monic(out, nmod_berlekamp_massey_V_poly(massey.state));
}

// The squarefree part f / gcd(f, f') (right for the residues of an integer
// polynomial modulo all but finitely many primes; the proof catches the rest).
void squarefreePart(nmod_poly_struct* out, const nmod_poly_struct* f, std::uint32_t prime) {
    ModularUnivariate derivative(prime), gcd(prime);
    nmod_poly_derivative(derivative.get(), f);
    nmod_poly_gcd(gcd.get(), f, derivative.get());
    nmod_poly_div(out, f, gcd.get());
}

// s(x_v) in A, by Horner's rule.
Vector valueAt(const f4::Quotient& ring, unsigned v, const nmod_poly_struct* s) {
    const std::size_t D = ring.dimension;
    f4::Accumulator accumulator(D, ring.modulus());
    Vector value(D, 0), product(D);
    for (slong k = nmod_poly_degree(s); k >= 0; --k) {
        ring.multiply(v, value.data(), product.data(), accumulator);
        value.swap(product);
        value[0] = static_cast<std::uint32_t>(
            n_addmod(value[0], nmod_poly_get_coeff_ui(s, k), ring.modulus()));
    }
    return value;
}

// A subspace of A in reduced echelon form: each row is monic at its pivot,
// its largest standard monomial, and zero at every other row's pivot.
class Echelon {
public:
    explicit Echelon(std::uint32_t prime) : prime_(prime) {}

    // w minus the rows' multiples that clear it at their pivots.
    void reduce(Vector& w) const {
        for (auto it = rows_.rbegin(); it != rows_.rend(); ++it) {
            const std::uint32_t c = w[it->first];
            if (c == 0)
                continue;
            subtractMultiple(w, c, it->second, it->first);
        }
    }

    // Adds a reduced nonzero vector as a row, keeping the form reduced.
    std::size_t add(Vector w) {
        std::size_t pivot = w.size();
        while (w[pivot - 1] == 0)
            --pivot;
        --pivot;
        const std::uint64_t inverse = n_invmod(w[pivot], prime_);
        for (auto& c : w)
            c = static_cast<std::uint32_t>(c * inverse % prime_);
        for (auto& [other, row] : rows_) {
            const std::uint32_t c = row[pivot];
            if (c != 0)
                subtractMultiple(row, c, w, pivot);
        }
        rows_.emplace(pivot, std::move(w));
        return pivot;
    }

    bool isPivot(std::size_t s) const { return rows_.count(s) != 0; }
    const Vector& row(std::size_t pivot) const { return rows_.at(pivot); }

private:
    // w -= c row on the entries up to `last` (row's support).
    void subtractMultiple(Vector& w, std::uint32_t c, const Vector& row, std::size_t last) const {
        const std::uint64_t negated = prime_ - c;
        for (std::size_t s = 0; s <= last; ++s)
            if (row[s] != 0)
                w[s] = static_cast<std::uint32_t>((w[s] + negated * row[s]) % prime_);
    }

    std::uint32_t prime_;
    std::map<std::size_t, Vector> rows_;
};

// Adds to the ideal of A (a subspace in reduced echelon form) the ideal
// that the vector generates: the smallest subspace holding both that every
// multiplication by a variable keeps. Whether the ideal grew.
bool addToIdeal(Echelon& ideal, const f4::Quotient& ring, unsigned variables, Vector generator) {
    f4::Accumulator accumulator(ring.dimension, ring.modulus());
    std::vector<Vector> queue{std::move(generator)};
    bool grew = false;
    while (!queue.empty()) {
        Vector w = std::move(queue.back());
        queue.pop_back();
        ideal.reduce(w);
        if (std::all_of(w.begin(), w.end(), [](std::uint32_t c) { return c == 0; }))
            continue;
        checkCancelled();
        for (unsigned v = 0; v < variables; ++v) {
            Vector product(ring.dimension);
            ring.multiply(v, w.data(), product.data(), accumulator);
            queue.push_back(std::move(product));
        }
        ideal.add(std::move(w));
        grew = true;
    }
    return grew;
}

bool divides(const std::uint32_t* a, const std::uint32_t* b, unsigned variables) {
    for (unsigned v = 0; v < variables; ++v)
        if (a[v] > b[v])
            return false;
    return true;
}

// The reduced monic basis of I + N, ascending, from the monic reduced basis
// of I and the ideal N of A = k[x]/I in reduced echelon form. Its leading
// monomials are the minimal ones among I's and N's pivots (every element of
// I + N is an element of I plus its normal form, which lies in N), and its
// elements are the rows at the minimal pivots, and I's elements whose
// leading monomial no pivot divides with their tails reduced by the rows.
std::vector<f4::ModularPolynomial> basisOfSum(const f4::ModularSystem& monic,
                                              const f4::Quotient& ring, const Echelon& ideal) {
    const unsigned n = monic.variables;
    const std::size_t D = ring.dimension;
    std::map<std::vector<std::uint32_t>, std::size_t> index;
    for (std::size_t s = 0; s < D; ++s)
        index.emplace(std::vector<std::uint32_t>(ring.standardMonomial(s),
                                                 ring.standardMonomial(s) + n),
                      s);
    std::vector<std::size_t> pivots;
    for (std::size_t s = 0; s < D; ++s)
        if (ideal.isPivot(s))
            pivots.push_back(s);
    const auto dividedByPivot = [&](const std::uint32_t* m, std::size_t except) {
        for (const std::size_t p : pivots)
            if (p != except && divides(ring.standardMonomial(p), m, n))
                return true;
        return false;
    };
    const auto element = [&](const std::uint32_t* lead, const Vector& tail) {
        f4::ModularPolynomial p;
        p.exponents.assign(lead, lead + n);
        p.coefficients.push_back(1);
        for (std::size_t s = D; s-- > 0;) {
            if (tail[s] == 0 || ideal.isPivot(s))
                continue;
            p.exponents.insert(p.exponents.end(), ring.standardMonomial(s),
                               ring.standardMonomial(s) + n);
            p.coefficients.push_back(tail[s]);
        }
        return p;
    };
    std::vector<f4::ModularPolynomial> basis;
    for (const std::size_t p : pivots)
        if (!dividedByPivot(ring.standardMonomial(p), p)) {
            Vector tail = ideal.row(p);
            tail[p] = 0;
            basis.push_back(element(ring.standardMonomial(p), tail));
        }
    for (const auto& g : monic.polynomials) {
        if (dividedByPivot(g.exponents.data(), D))
            continue;
        Vector tail(D, 0);
        for (std::size_t term = 1; term < g.termCount(); ++term) {
            const std::uint32_t* m = g.exponents.data() + term * n;
            tail[index.at(std::vector<std::uint32_t>(m, m + n))] = g.coefficients[term];
        }
        ideal.reduce(tail);
        basis.push_back(element(g.exponents.data(), tail));
    }
    std::sort(basis.begin(), basis.end(), [&](const auto& a, const auto& b) {
        return monic.order.compare(a.exponents.data(), b.exponents.data(), n) < 0;
    });
    return basis;
}

// Modulo each prime: the reduced basis of the radical; nothing for a prime
// whose quotient or radical has other leading monomials than the first's.
PrimeBasis radicalPerPrime(std::shared_ptr<FirstPrime> first, std::size_t dimension) {
    return [first, dimension](const f4::ModularSystem& image) {
        std::vector<f4::ModularPolynomial> none;
        const auto ring = quotientOf(image, dimension);
        if (!ring)
            return none;
        const unsigned n = image.variables;
        std::mt19937_64 generator(0x72616469u ^ image.prime);
        ModularUnivariate minimal(image.prime), part(image.prime);
        Echelon nilradical(image.prime);
        const auto addNilpotentOf = [&](unsigned v) {
            minimalPolynomialOf(minimal.get(), *ring, v, generator);
            squarefreePart(part.get(), minimal.get(), image.prime);
            return nmod_poly_degree(part.get()) < nmod_poly_degree(minimal.get()) &&
                   addToIdeal(nilradical, *ring, n, valueAt(*ring, v, part.get()));
        };
        if (!first->done) {
            for (unsigned v = n; v-- > 0;)
                if (addNilpotentOf(v))
                    first->needed.push_back(v);
            if (first->needed.empty()) {
                first->done = first->radical = true;
                return none;
            }
        } else {
            for (const unsigned v : first->needed)
                addNilpotentOf(v);
        }
        const f4::ModularSystem monic = f4::monic(image);
        auto basis = basisOfSum(monic, *ring, nilradical);
        if (!first->done) {
            first->leading = f4::leadingMonomials(basis, n);
            first->done = true;
        }
        return basis;  // the consumer compares its leading monomials with the first's
    };
}

// The polynomials of I's reduced basis in FLINT's form, for exact
// reductions on up to `threads` threads.
class ExactBasis {
public:
    ExactBasis(const IntegerSystem& basis, unsigned threads)
        : ring_(basis.variables, basis.order), reducers_(threads) {
        for (const auto& element : basis.polynomials) {
            elements_.emplace_back(ring_, element);
            std::uint64_t degree = 0;
            for (unsigned v = 0; v < basis.variables; ++v)
                degree += element.exponents[v];
            degrees_.push_back(degree);
        }
    }

    // Whether every polynomial has a power h^m, m <= `largest`, that
    // reduces to 0.
    bool powersInIdeal(const std::vector<const IntegerPolynomial*>& polynomials,
                       unsigned largest) {
        const auto threads = static_cast<unsigned>(reducers_.size());
        return parallelFor(polynomials.size(), threads, [&](std::size_t k, unsigned worker) {
            if (!reducers_[worker])
                reducers_[worker] = std::make_unique<ExactReducer>(ring_, elements_, degrees_);
            const FlintPolynomial base(ring_, *polynomials[k]);
            FlintPolynomial power(ring_);
            for (unsigned m = 1; m <= largest; ++m) {
                checkCancelled();
                fmpz_mpoly_pow_ui(power.get(), base.get(), m, ring_.context());
                if (reducers_[worker]->reducesToZero(power.get(), UINT64_MAX))
                    return true;
            }
            return false;
        });
    }

private:
    FlintRing ring_;
    std::vector<FlintPolynomial> elements_;
    std::vector<std::uint64_t> degrees_;
    std::vector<std::unique_ptr<ExactReducer>> reducers_;
};

// The elements of H whose leading monomial no leading monomial of I's basis
// divides: with I's basis, which vanishes at the solutions of I, they have
// leading monomials that generate those of H, so that the count of standard
// monomials stays and only they need a proof.
std::vector<const IntegerPolynomial*> newElements(const std::vector<IntegerPolynomial>& radical,
                                                  const IntegerSystem& basis) {
    const unsigned n = basis.variables;
    std::vector<const IntegerPolynomial*> found;
    for (const auto& h : radical) {
        bool divided = false;
        for (const auto& g : basis.polynomials)
            divided = divided || divides(g.exponents.data(), h.exponents.data(), n);
        if (!divided)
            found.push_back(&h);
    }
    return found;
}

std::optional<std::size_t> standardCount(const std::vector<IntegerPolynomial>& basis,
                                         unsigned variables) {
    std::vector<f4::Exponents> leading;
    for (const auto& element : basis)
        leading.emplace_back(element.exponents.begin(), element.exponents.begin() + variables);
    return f4::countStandardMonomials(variables, leading);
}

}  // namespace

std::optional<Radical> radicalOf(const IntegerSystem& grevlexBasis, std::size_t dimension,
                                 const ModularRun& run) {
    const unsigned n = grevlexBasis.variables;
    auto first = std::make_shared<FirstPrime>();
    PrimeRunner runner(grevlexBasis, radicalPerPrime(first, dimension), threadCount(run.threads),
                       run.seed, run.primesPassedOver);
    RationalLift lift(n, grevlexBasis.order);
    ExactBasis exact(grevlexBasis, threadCount(run.threads));
    double proofSeconds = 0;
    const auto start = std::chrono::steady_clock::now();
    std::optional<std::size_t> refusedRevision;
    int refusals = 0;
    std::size_t agreeing = 0, disagreeing = 0;
    for (std::size_t primes = 1; primes <= maxPrimes; ++primes) {
        const PrimeResult image = runner.next();
        if (first->radical)
            return std::nullopt;
        if (image.basis.empty())
            continue;
        // The first prime decided the leading monomials for every other; an
        // unlucky one (points that merge modulo it, so that its nilradical
        // is not the image of the one over Q) is outvoted by the next primes.
        if (f4::leadingMonomials(image.basis, n) != first->leading) {
            if (++disagreeing >= maxDisagreements && disagreeing > agreeing) {
                if (run.statistics)
                    run.statistics->text("last refusal of the radical",
                                         "later primes disagree with the first prime");
                return std::nullopt;
            }
            continue;
        }
        ++agreeing;
        lift.add(image.basis, image.prime);
        if (!lift.stable() || lift.revision() == refusedRevision)
            continue;
        Radical radical{lift.integerBasis(), 0};
        const auto bound = standardCount(radical.basis, n);
        if (run.statistics) {
            run.statistics->set("primes in the radical", static_cast<std::int64_t>(primes));
            run.statistics->seconds("seconds lifting the radical",
                                    secondsSince(start) - proofSeconds);
        }
        bool proven = bound.has_value() && *bound < dimension;
        if (proven && run.probabilistic) {
            const PrimeResult check = runner.fresh();
            proven = agreesModulo(radical.basis, check.basis, check.prime, n);
        } else if (proven) {
            runner.pause();
            // A nilpotent element of an algebra of dimension D has h^D = 0;
            // one of the radical's, in a local factor of dimension at most
            // D - bound + 1, already that power.
            const auto proofStart = std::chrono::steady_clock::now();
            proven = exact.powersInIdeal(newElements(radical.basis, grevlexBasis),
                                         static_cast<unsigned>(dimension - *bound + 1));
            proofSeconds += secondsSince(proofStart);
            if (run.statistics)
                run.statistics->seconds("seconds proving the radical", proofSeconds);
        }
        if (proven) {
            radical.bound = *bound;
            return radical;
        }
        if (run.statistics)
            run.statistics->text("last refusal of the radical",
                                 "an element has no power in the ideal");
        refusedRevision = lift.revision();
        if (++refusals == maxRefusals)
            break;
    }
    return std::nullopt;
}

}  // namespace groebner::modular
