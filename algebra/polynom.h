#pragma once
// Polynom: a polynomial, the map from monomial to non-zero coefficient, sorted
// ascending under the monomial order it holds; the leading term is the last
// entry. The polynomials that meet in one computation hold the same order.

#include <chrono>
#include <iterator>
#include <map>
#include <utility>

#include "algebra/map_merge.h"
#include "algebra/monom.h"
#include "algebra/orders.h"

namespace groebner {

template <class Coef>
class Polynombasis;

template <class Coef>
class Polynom {
public:
    using Terms = std::map<Monom, Coef, MonomLess>;

    // The zero polynomial under the order.
    explicit Polynom(MonomLess order) : terms(std::move(order)) {}
    // A zero polynomial without an order: it takes one when assigned, or when
    // a polynomial is added to it or subtracted from it.
    Polynom() = default;

    // The order of the terms.
    MonomLess order() const { return terms.key_comp(); }

    // Adds c·m, merging with an equal monomial and dropping a cancelled term.
    void addNom(Monom m, const Coef& c) {
        auto found = terms.find(m);
        if (found == terms.end()) {
            if (c != 0)
                terms.emplace(std::move(m), c);
            return;
        }
        Coef sum = found->second + c;
        if (sum == 0)
            terms.erase(found);
        else
            found->second = std::move(sum);
    }

    // Adds c·m, c non-zero, for an m below every monomial held: the term goes
    // to the front without a search, so a polynomial is built from its terms
    // in descending order at constant cost per term.
    void prependSmallest(Monom m, const Coef& c) {
        terms.emplace_hint(terms.begin(), std::move(m), c);
    }

    // As addNom; without a search when m is below every monomial held, so that
    // terms given in descending order cost a constant each.
    void addTerm(Monom m, const Coef& c) {
        if (c != 0 && (terms.empty() || terms.key_comp()(m, terms.begin()->first)))
            prependSmallest(std::move(m), c);
        else
            addNom(std::move(m), c);
    }

    bool isNull() const { return terms.empty(); }

    // Leading monomial; the constant monomial for the zero polynomial.
    Monom LM() const { return terms.empty() ? Monom() : leadingMonomial(); }

    // Leading coefficient; 1 for the zero polynomial.
    Coef LC() const {
        if (!terms.empty())
            return leadingCoef();
        Coef one;
        one = 1;
        return one;
    }

    // The leading monomial and coefficient without a copy, for the engine's
    // inner loops; only on a non-zero polynomial.
    const Monom& leadingMonomial() const { return std::prev(terms.end())->first; }
    const Coef& leadingCoef() const { return std::prev(terms.end())->second; }

    // Terms from the smallest monomial to the greatest.
    const Terms& getTerms() const { return terms; }

    // Shifts every term by t. The order is compatible with multiplication, so
    // the terms keep their sequence: the nodes are moved, in order, into a new
    // map with the end as hint, without any search or reallocation.
    Polynom& operator*=(const Monom& t) {
        if (t.getPower() == 0)
            return *this;
        Terms shifted(terms.key_comp());
        while (!terms.empty()) {
            auto node = terms.extract(terms.begin());
            node.key() *= t;
            shifted.insert(shifted.end(), std::move(node));
        }
        terms = std::move(shifted);
        return *this;
    }

    Polynom& operator*=(const Coef& c) {
        if (c == 0) {
            terms.clear();
            return *this;
        }
        for (auto& term : terms)
            term.second *= c;
        return *this;
    }

    // A zero polynomial takes q's order, which it may lack.
    Polynom& operator+=(const Polynom& q) {
        if (terms.empty())
            terms = Terms(q.terms.key_comp());
        MapAdd(terms, q.terms);
        return *this;
    }

    Polynom& operator-=(const Polynom& q) {
        if (terms.empty())
            terms = Terms(q.terms.key_comp());
        MapSub(terms, q.terms);
        return *this;
    }

    Polynom operator*(const Monom& t) const {
        Polynom product(*this);
        return product *= t;
    }

    Polynom operator*(const Coef& c) const {
        Polynom product(*this);
        return product *= c;
    }

    Polynom operator-(const Polynom& q) const {
        Polynom difference(*this);
        return difference -= q;
    }

    // Exact equality: same monomials with the same coefficients.
    bool operator==(const Polynom& q) const {
        if (terms.size() != q.terms.size())
            return false;
        for (auto mine = terms.begin(), theirs = q.terms.begin(); mine != terms.end();
             ++mine, ++theirs) {
            if (!(mine->first == theirs->first) || mine->second != theirs->second)
                return false;
        }
        return true;
    }

    // Primitive form: coefficients divided by their gcd, leading coefficient
    // positive.
    void reduce() {
        if (terms.empty())
            return;
        const bool negative = leadingCoef() < 0;
        Coef g = leadingCoef();
        for (const auto& term : terms) {
            if (g == 1)
                break;  // the gcd cannot get any smaller
            g = gcd(g, term.second);
        }
        if (negative)
            g *= -1L;
        if (g == 1)
            return;
        for (auto& term : terms)
            term.second /= g;
    }

    // Fully reduced, fraction-free remainder on division by the basis,
    // divisors tried in position order. Defined with the basis. Given a
    // deadline, throws PastDeadline once it has passed.
    Polynom getRemainder(Polynombasis<Coef>& basis,
                         const std::chrono::steady_clock::time_point* deadline = nullptr) const;

private:
    Terms terms;
};

}  // namespace groebner
