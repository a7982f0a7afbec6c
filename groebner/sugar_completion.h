#pragma once
// Sugar completion: Buchberger's algorithm on the reference engine's
// polynomials with the sugar strategy and Gebauer and Möller's update, which
// reduces by the non-redundant elements only. It is exact, over the
// coefficients it is given, so its result needs no proof; it is the route for
// inputs of few terms and very high degree, where F4's matrices would dwarf
// the input and the reference completion keeps far too many elements.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <set>
#include <vector>

#include "algebra/cancellation.h"
#include "algebra/monom.h"
#include "algebra/polynom.h"
#include "algebra/progress.h"
#include "algebra/statistics.h"
#include "groebner/basis.h"
#include "groebner/completion.h"
#include "groebner/interreduction.h"
#include "groebner/remainder.h"

namespace groebner {

// The completion's state: every element added (a pending pair may still name
// an element that a later one made redundant; a redundant element that no
// pending pair names is released), the sugar of each, the pending pairs, the
// active elements, and the reducer set.
//
// The reducer set holds the active elements and the binomials that a longer
// element made redundant, shortest first, so that a division takes the
// shortest divisor. Any element of the ideal may divide: the remainder stays
// a remainder, and is reduced with respect to the active elements, whose
// leading monomials divide every reducer's. A binomial divisor adds no term
// and runs through a chain of reductions in one pass (groebner/remainder.h),
// where a longer one with a leading coefficient that is not a unit scales
// the remainder at each step: `x^11*y^7 - x^8*y^3`, made redundant by
// `2x^10*y^5 + ...`, left 2,000-step chains whose coefficients grew to
// 5,000 bits, 5 s where the binomial takes 0.02 s.
//
// Gebauer and Möller's update is written here on the reference engine's
// sparse monomials. F4's update (f4/critical_pairs.h) works on indices into
// F4's table of packed exponent vectors, of a width fixed for the run, which
// the degrees of this route can exceed (and a table of its own would copy
// every leading monomial into a second form); the proof's
// (modular/critical_pairs.h) runs once over a finished list of dense exponent
// vectors. Neither takes these monomials, and the piece they share, the
// choice among the new pairs, is a few lines on each representation.
template <class Coef>
class SugarCompletion {
public:
    using Element = Polynom<Coef>;

    // Under the order of the polynomials it is given.
    SugarCompletion(const MonomLess& order, Progress& progress, CompletionCounts& counts)
        : progress_(progress), counts_(counts), pairs_(PairOrder{order}) {
        state_.phase = "completion";
    }

    // Adds an input polynomial: its primitive form, with its degree as sugar.
    void addInput(const Element& polynomial) {
        Element primitive(polynomial);
        primitive.reduce();
        if (primitive.isNull())
            return;
        for (const Element& element : elements_)
            if (element == primitive)
                return;
        std::int64_t degree = 0;
        for (const auto& term : primitive.getTerms())
            degree = std::max(degree, term.first.degree());
        insert(std::move(primitive), degree);
    }

    // Takes the pair of smallest sugar (then smallest lcm under the order);
    // a non-zero remainder joins the basis. False when no pair was left.
    // Given a deadline, throws PastDeadline once it has passed, and the pair
    // stays queued.
    bool step(const std::chrono::steady_clock::time_point* deadline = nullptr) {
        if (pairs_.empty())
            return false;
        checkCancelled();
        const Pair pair = *pairs_.begin();
        state_.degree =
            static_cast<std::uint32_t>(std::min<std::int64_t>(pair.lcm.degree(), UINT32_MAX));
        progress_.milestone(state_);
        Element remainder =
            S(elements_[pair.first], elements_[pair.second]).getRemainder(reducers_, deadline);
        pairs_.erase(pairs_.begin());
        forget(pair);
        ++state_.pairsDone;
        state_.pairsPending = pairs_.size();
        if (remainder.isNull()) {
            ++counts_.reducedToZero;
            return true;
        }
        remainder.reduce();
        ++counts_.added;
        insert(std::move(remainder), pair.sugar);
        return true;
    }

    // The active elements, a minimal Gröbner basis once step() returned false
    // if the inputs came greatest leading monomial first.
    Polynombasis<Coef> active() const {
        Polynombasis<Coef> basis;
        for (unsigned id : activeIds_)
            basis.insert(basis.getSize(), elements_[id]);
        return basis;
    }

private:
    struct Pair {
        std::int64_t sugar;
        Monom lcm;
        unsigned first;  // first < second
        unsigned second;
    };

    // Smallest sugar, then smallest lcm: by degree, then under the order
    // among equal degrees (which a graded order compares within the limit
    // of degrees), then the positions.
    struct PairOrder {
        MonomLess less;
        bool operator()(const Pair& a, const Pair& b) const {
            if (a.sugar != b.sugar)
                return a.sugar < b.sugar;
            const std::int64_t degreeA = a.lcm.degree(), degreeB = b.lcm.degree();
            if (degreeA != degreeB)
                return degreeA < degreeB;
            if (degreeA <= Monom::maxPower) {
                if (less(a.lcm, b.lcm))
                    return true;
                if (less(b.lcm, a.lcm))
                    return false;
            }
            return a.first != b.first ? a.first < b.first : a.second < b.second;
        }
    };

    // A possible new pair of the element being inserted.
    struct Candidate {
        unsigned partner;
        Monom lcm;
        bool coprime;
        bool dropped;
    };

    // Gebauer and Möller's update for the new element h at position `added`:
    // an old pair (i, j) goes when LM(h) divides its lcm and that lcm is
    // neither lcm(i, h) nor lcm(j, h) (the pairs with h make it redundant);
    // of h's pairs with the active elements, one goes when another's lcm
    // properly divides its lcm, and of several with one lcm one stays, or
    // none when any of them has coprime leading monomials (it reduces to
    // zero). Last, the active elements whose leading monomial LM(h) divides
    // become redundant, and leave the reducer set unless they are binomials
    // and h is not.
    void insert(Element element, std::int64_t sugar) {
        const unsigned added = static_cast<unsigned>(elements_.size());
        elements_.push_back(element);
        sugars_.push_back(sugar);
        pendingOf_.push_back(0);
        redundant_.push_back(false);
        const Monom& lead = elements_[added].leadingMonomial();

        // lcm(LM(i), LM(h)), formed on demand for the active elements and
        // those that pending pairs name.
        std::vector<std::optional<Monom>> lcms(added);
        const auto lcmWith = [&](unsigned i) -> const Monom& {
            if (!lcms[i])
                lcms[i] = LCM(elements_[i].leadingMonomial(), lead);
            return *lcms[i];
        };
        // Where LM(h) divides lcm(i, j), lcm(i, h) divides it too: they are
        // equal when their degrees are.
        const auto superfluous = [&](const Pair& pair) {
            const std::int64_t degree = pair.lcm.degree();
            if (!pair.lcm.divisible(lead) || lcmWith(pair.first).degree() == degree ||
                lcmWith(pair.second).degree() == degree)
                return false;
            forget(pair);
            return true;
        };
        counts_.droppedByUpdate += static_cast<std::int64_t>(std::erase_if(pairs_, superfluous));

        std::vector<Candidate> candidates;
        candidates.reserve(activeIds_.size());
        for (unsigned i : activeIds_)
            candidates.push_back(
                {i, lcmWith(i), coprime(elements_[i].leadingMonomial(), lead), false});
        counts_.formed += static_cast<std::int64_t>(candidates.size());
        for (Candidate& a : candidates) {
            for (const Candidate& b : candidates) {
                if (&a != &b && b.lcm.degree() < a.lcm.degree() && a.lcm.divisible(b.lcm)) {
                    a.dropped = true;
                    break;
                }
            }
        }
        for (std::size_t a = 0; a < candidates.size(); ++a) {
            if (candidates[a].dropped)
                continue;
            bool anyCoprime = candidates[a].coprime;
            for (std::size_t b = a + 1; b < candidates.size(); ++b) {
                if (!candidates[b].dropped && candidates[b].lcm == candidates[a].lcm) {
                    anyCoprime = anyCoprime || candidates[b].coprime;
                    candidates[b].dropped = true;
                }
            }
            if (anyCoprime) {
                candidates[a].dropped = true;
                continue;
            }
            const unsigned partner = candidates[a].partner;
            const Monom& partnerLead = elements_[partner].leadingMonomial();
            const std::int64_t pairSugar =
                std::max(sugars_[partner] + candidates[a].lcm.degree() - partnerLead.degree(),
                         sugar + candidates[a].lcm.degree() - lead.degree());
            pairs_.insert({pairSugar, candidates[a].lcm, partner, added});
            ++pendingOf_[partner];
            ++pendingOf_[added];
        }
        for (const Candidate& candidate : candidates)
            counts_.droppedByUpdate += candidate.dropped;

        std::erase_if(activeIds_, [&](unsigned id) {
            if (!elements_[id].leadingMonomial().divisible(lead))
                return false;
            redundant_[id] = true;
            releaseIfUnused(id);
            ++counts_.madeRedundant;
            return true;
        });
        activeIds_.push_back(added);
        const std::size_t length = element.getTerms().size();
        for (unsigned position = 0; position < reducers_.getSize();) {
            const Element& reducer = reducers_[position];
            const bool keptBinomial = reducer.getTerms().size() <= 2 && length > 2;
            if (reducer.leadingMonomial().divisible(lead) && !keptBinomial)
                reducers_.remove(position);
            else
                ++position;
        }
        unsigned position = 0;
        while (position < reducers_.getSize() && reducers_[position].getTerms().size() <= length)
            ++position;
        reducers_.insert(position, std::move(element));
        state_.basisSize = activeIds_.size();
        progress_.milestone(state_);
    }

    // A pair leaves the queue: its elements are named once less.
    void forget(const Pair& pair) {
        --pendingOf_[pair.first];
        --pendingOf_[pair.second];
        releaseIfUnused(pair.first);
        releaseIfUnused(pair.second);
    }

    // A redundant element that no pending pair names is never read again.
    void releaseIfUnused(unsigned id) {
        if (redundant_[id] && pendingOf_[id] == 0)
            elements_[id] = Element();
    }

    Progress& progress_;
    CompletionCounts& counts_;
    WorkState state_;
    std::vector<Element> elements_;
    std::vector<std::int64_t> sugars_;
    std::vector<unsigned> pendingOf_;  // the pending pairs that name each element
    std::vector<char> redundant_;
    std::set<Pair, PairOrder> pairs_;
    std::vector<unsigned> activeIds_;  // the active elements' positions among all
    Polynombasis<Coef> reducers_;      // shortest first
};

// One sugar completion of a list of polynomials, taken a pair at a time.
template <class Coef>
class SugarRun {
public:
    // Greatest leading monomial first: where one input's leading monomial
    // divides another's, the divisor comes later and makes the other
    // redundant, so that the active elements stay a minimal basis.
    SugarRun(const std::vector<Polynom<Coef>>& polynomials, Progress& progress)
        : completion_(orderOf(polynomials), progress, counts_) {
        const auto started = std::chrono::steady_clock::now();
        counts_.updated = true;
        std::vector<const Polynom<Coef>*> inputs;
        for (const auto& polynomial : polynomials)
            if (!polynomial.isNull())
                inputs.push_back(&polynomial);
        const MonomLess order = orderOf(polynomials);
        std::stable_sort(inputs.begin(), inputs.end(), [&order](const auto* a, const auto* b) {
            return order(b->leadingMonomial(), a->leadingMonomial());
        });
        for (const auto* polynomial : inputs)
            completion_.addInput(*polynomial);
        counts_.completionSeconds = secondsSince(started);
    }

    // One pair; false once none is left.
    bool step() { return timedStep(nullptr) != Step::finished; }

    enum class Step { taken, finished, stopped };
    // One pair, stopped with the pair still queued when it takes longer than
    // `seconds`.
    Step step(double seconds) {
        const auto deadline = std::chrono::steady_clock::now() +
                              std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                  std::chrono::duration<double>(seconds));
        return timedStep(&deadline);
    }

    // The seconds step() took so far.
    double seconds() const { return counts_.completionSeconds; }

    // The reduced basis, sorted ascending, once step() returned false.
    std::vector<Polynom<Coef>> basis(Progress& progress, Statistics* statistics) {
        Polynombasis<Coef> basis = completion_.active();
        finishCompletion(basis, counts_, progress, statistics);
        return basis.elements();
    }

private:
    Step timedStep(const std::chrono::steady_clock::time_point* deadline) {
        const auto started = std::chrono::steady_clock::now();
        Step result = Step::stopped;
        try {
            result = completion_.step(deadline) ? Step::taken : Step::finished;
        } catch (const PastDeadline&) {
        }
        counts_.completionSeconds += secondsSince(started);
        return result;
    }

    static MonomLess orderOf(const std::vector<Polynom<Coef>>& polynomials) {
        for (const auto& polynomial : polynomials)
            if (!polynomial.isNull())
                return polynomial.order();
        return MonomLess();
    }

    CompletionCounts counts_;
    SugarCompletion<Coef> completion_;
};

// The reduced Gröbner basis of the ideal the polynomials generate, sorted
// ascending, as the reference completion gives it: the same interreduction
// of a minimal basis, so the same primitive elements.
template <class Coef>
std::vector<Polynom<Coef>> sugarBasis(const std::vector<Polynom<Coef>>& polynomials,
                                      Progress& progress = noProgress(),
                                      Statistics* statistics = nullptr) {
    SugarRun<Coef> run(polynomials, progress);
    while (run.step()) {
    }
    return run.basis(progress, statistics);
}

}  // namespace groebner
