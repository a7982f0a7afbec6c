#pragma once
// The fraction-free S-polynomial and the fully reduced, fraction-free
// remainder of a polynomial on division by a basis.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <iterator>
#include <map>
#include <optional>
#include <utility>

#include "algebra/cancellation.h"
#include "algebra/monom.h"
#include "algebra/polynom.h"
#include "groebner/basis.h"

namespace groebner {

// S(f, g) = LC(g)·(L/LM(f))·f − LC(f)·(L/LM(g))·g with L = lcm(LM(f), LM(g)).
// The leading terms cancel; the result is not made primitive.
template <class Coef>
Polynom<Coef> S(const Polynom<Coef>& f, const Polynom<Coef>& g) {
    const Monom L = LCM(f.LM(), g.LM());
    Polynom<Coef> a = g * (L / g.LM());
    a *= f.LC();
    Polynom<Coef> b = f * (L / f.LM());
    b *= g.LC();
    b -= a;
    return b;
}

// A division given a deadline stopped there.
struct PastDeadline {};

// The exponent of a variable in a monomial, 0 when absent.
inline std::uint64_t exponentOf(const Monom& m, std::uint32_t variable) {
    const auto found = m.getExponents().find(variable);
    return found == m.getExponents().end() ? 0 : found->second;
}

// A run of a binomial L + t on a monomial m: the monomials m·(t/L)^j stay
// multiples of L for j < steps, and end = m·(t/L)^steps.
struct BinomialRun {
    std::uint64_t steps;
    Monom end;
};

// The longest run, when it has more than one step and its end fits the
// exponents and degrees of a monomial. Some exponent of t is below L's,
// since t < L, and bounds the run.
inline std::optional<BinomialRun> binomialRun(const Monom& m, const Monom& lead,
                                              const Monom& tail) {
    std::uint64_t more = UINT64_MAX;  // steps after the first
    for (const auto& [variable, exponent] : lead.getExponents()) {
        const std::uint64_t below = exponentOf(tail, variable);
        if (below < exponent)
            more = std::min(more, (exponentOf(m, variable) - exponent) / (exponent - below));
    }
    if (more == 0 || more == UINT64_MAX)
        return std::nullopt;
    const std::uint64_t steps = more + 1;
    // m + steps·(t − L), variable by variable; no exponent falls below t's.
    std::map<std::uint32_t, std::uint64_t> exponents;
    for (const auto& [variable, exponent] : m.getExponents())
        exponents[variable] += exponent;
    for (const auto& [variable, exponent] : tail.getExponents())
        exponents[variable] += steps * exponent;
    for (const auto& [variable, exponent] : lead.getExponents())
        exponents[variable] -= steps * exponent;
    BinomialRun run{steps, Monom()};
    std::uint64_t degree = 0;
    for (const auto& [variable, exponent] : exponents) {
        if (exponent > UINT32_MAX)
            return std::nullopt;
        degree += exponent;
        if (exponent != 0)
            run.end.appendVariable(variable, static_cast<std::uint32_t>(exponent));
    }
    if (degree > static_cast<std::uint64_t>(Monom::maxPower))
        return std::nullopt;
    return run;
}

// base^exponent, by squaring.
template <class Coef>
Coef power(Coef base, std::uint64_t exponent) {
    Coef result;
    result = 1L;
    while (exponent != 0) {
        if (exponent & 1)
            result *= base;
        exponent >>= 1;
        if (exponent != 0)
            base *= base;
    }
    return result;
}

// Division keeps C·f = h + r + p, where h is a combination of basis elements,
// r the remainder so far, p the working dividend and C the product of all
// scaling factors used. Each pass removes the leading term of p: it cancels
// against a multiple of the first basis element whose leading monomial divides
// it, or, when there is none, moves to r. Where the divisor's leading
// coefficient does not divide p's, p and r are scaled by LC(b)/gcd first, so
// no fraction ever appears. A binomial divisor aL + bt that reduces p's
// leading monomial m k times in a row (m, m·t/L, ... multiples of L) does
// so in one pass: a^k·m ≡ (−b)^k·m·(t/L)^k, with p and r scaled so that a^k
// divides the leading coefficient. The chain x^a·y^b → x^(a−3)·y^(b−4) of a
// binomial of degree thousands took as many passes before.
template <class Coef>
Polynom<Coef> Polynom<Coef>::getRemainder(
    Polynombasis<Coef>& basis, const std::chrono::steady_clock::time_point* deadline) const {
    Polynom p(*this);
    Polynom r(terms.key_comp());
    // The clock is read once every so many passes, which cost far more.
    constexpr unsigned passesPerLook = 64;
    unsigned passes = 0;
    while (!p.isNull()) {
        if (deadline != nullptr && ++passes % passesPerLook == 0 &&
            std::chrono::steady_clock::now() > *deadline)
            throw PastDeadline();
        const Polynom* divisor = nullptr;
        for (unsigned i = 0; i < basis.getSize() && divisor == nullptr; ++i) {
            if (p.leadingMonomial().divisible(basis[i].leadingMonomial()))
                divisor = &basis[i];
        }
        if (divisor == nullptr) {
            // Every term moved so far is greater than this one: insert at the front.
            r.terms.insert(r.terms.begin(), p.terms.extract(std::prev(p.terms.end())));
            continue;
        }
        checkCancelled();  // a division costs far more than the look
        const Coef& divisorCoef = divisor->leadingCoef();
        if (divisor->terms.size() == 2) {
            const auto& [tail, tailCoef] = *divisor->terms.begin();
            if (auto run = binomialRun(p.leadingMonomial(), divisor->leadingMonomial(), tail)) {
                const Coef leadPower = power(divisorCoef, run->steps);
                if (p.leadingCoef() % leadPower != 0) {
                    const Coef k = leadPower / gcd(leadPower, p.leadingCoef());
                    r *= k;
                    p *= k;
                }
                Coef coefficient = p.leadingCoef() / leadPower;
                coefficient *= power(-tailCoef, run->steps);
                p.terms.erase(std::prev(p.terms.end()));
                p.addNom(std::move(run->end), coefficient);
                continue;
            }
        }
        // A leading coefficient 1 divides every coefficient: no division.
        const bool unit = divisorCoef == 1;
        if (!unit && p.leadingCoef() % divisorCoef != 0) {
            const Coef k = divisorCoef / gcd(divisorCoef, p.leadingCoef());
            r *= k;
            p *= k;
        }
        // p -= factor·shift·divisor, term by term without a copy of the
        // divisor: the leading terms cancel exactly, since LC(divisor)
        // divides LC(p) now.
        const Monom shift = p.leadingMonomial() / divisor->leadingMonomial();
        const Coef factor = unit ? p.leadingCoef() : p.leadingCoef() / divisorCoef;
        const auto divisorLead = std::prev(divisor->terms.end());
        for (auto term = divisor->terms.begin(); term != divisorLead; ++term) {
            Coef product(term->second);
            product *= factor;
            p.addNom(term->first * shift, -product);
        }
        p.terms.erase(std::prev(p.terms.end()));
    }
    return r;
}

}  // namespace groebner
