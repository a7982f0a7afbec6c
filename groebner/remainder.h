#pragma once
// The fraction-free S-polynomial and the fully reduced, fraction-free
// remainder of a polynomial on division by a basis.

#include <iterator>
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

// Division keeps C·f = h + r + p, where h is a combination of basis elements,
// r the remainder so far, p the working dividend and C the product of all
// scaling factors used. Each pass removes the leading term of p: it cancels
// against a multiple of the first basis element whose leading monomial divides
// it, or, when there is none, moves to r. Where the divisor's leading
// coefficient does not divide p's, p and r are scaled by LC(b)/gcd first, so
// no fraction ever appears.
template <class Coef>
Polynom<Coef> Polynom<Coef>::getRemainder(Polynombasis<Coef>& basis) const {
    Polynom p(*this);
    Polynom r(terms.key_comp());
    while (!p.isNull()) {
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
