#pragma once
// Polynombasis: the indexed list of polynomials the engine works on. Every
// element is non-zero, primitive and distinct from the others; positions are
// stable while the reference completion runs, since it only appends.
// pComp orders polynomials by their leading monomials, under their order.

#include <algorithm>
#include <utility>
#include <vector>

#include "algebra/polynom.h"
#include "algebra/progress.h"
#include "algebra/statistics.h"

namespace groebner {

template <class Coef>
struct pComp {
    bool operator()(const Polynom<Coef>& a, const Polynom<Coef>& b) const {
        return a.order()(a.LM(), b.LM());
    }
};

template <class Coef>
class Polynombasis {
public:
    using Element = Polynom<Coef>;

    Polynombasis() = default;

    // Appends the primitive form of p unless it is zero or already held.
    void addPolynom(const Element& p) {
        Element primitive(p);
        primitive.reduce();
        if (primitive.isNull() || holdsPrimitive(primitive))
            return;
        polys.push_back(std::move(primitive));
    }

    // Puts a primitive polynomial, distinct from every element, at a position;
    // the later ones move down.
    void insert(unsigned position, Element primitive) {
        polys.insert(polys.begin() + position, std::move(primitive));
    }

    // Whether p equals an element up to a non-zero constant factor.
    bool contains(const Element& p) const {
        Element primitive(p);
        primitive.reduce();
        return holdsPrimitive(primitive);
    }

    const Element& operator[](unsigned position) const { return polys[position]; }

    // Drops an element; the later ones move up. For a reducer set that loses
    // its redundant elements (groebner/sugar_completion.h); the reference
    // completion never removes.
    void remove(unsigned position) { polys.erase(polys.begin() + position); }
    unsigned getSize() const { return static_cast<unsigned>(polys.size()); }
    // The elements, in their positions, for a caller that keeps them.
    const std::vector<Element>& elements() const { return polys; }

    // Ascending by leading monomial.
    void sort() { std::sort(polys.begin(), polys.end(), pComp<Coef>()); }

    // Interreduction in place; defined in groebner/interreduction.h. Reports
    // its progress once per division.
    void reduce(Progress& progress = noProgress());

    // The reduced Gröbner basis of the ideal, sorted; defined in
    // groebner/completion.h. Reports its progress, and its figures when given
    // a record for them; neither changes the result.
    Polynombasis makeBasis(Progress& progress = noProgress(),
                           Statistics* statistics = nullptr) const;

private:
    bool holdsPrimitive(const Element& primitive) const {
        return std::find(polys.begin(), polys.end(), primitive) != polys.end();
    }

    std::vector<Element> polys;
};

}  // namespace groebner
