#pragma once
// The sugar completion under an order that is not graded: on the input as it
// is and on the homogenized system, in turn, the homogenized system first
// and then each given as much time as the other has had; the first to finish
// gives the basis, which is the same either way (only -v says which).
// Neither wins everywhere: on the homogenized system the pairs follow the
// degrees that the reductions reach, where under lex the input's own
// completion let 4x^1115*y -x^2*y^6 +x^3*y^5, x^6*y^3 -5*y^5 run past 20 s,
// with single remainders of a third of a second, against 0.02 s; but the
// homogenized system may need many more elements: x^306*y^730 -2x^3*y^6,
// 3x^5*y^6 +x^4*y^8 -4x^4*y^3 under lex made 420 of them in 21 s, where the
// input's completion took 1 s. A run costs at most about twice the better
// completion's time, plus the head start and the other's longest remainder,
// and the memory of both.

#include <vector>

#include "algebra/polynom.h"
#include "algebra/progress.h"
#include "algebra/statistics.h"
#include "groebner/homogenized_completion.h"
#include "groebner/sugar_completion.h"

namespace groebner {

template <class Coef>
std::vector<Polynom<Coef>> plainOrHomogenizedSugarBasis(
    const std::vector<Polynom<Coef>>& polynomials, Progress& progress, Statistics& statistics) {
    const Homogenized<Coef> system = homogenize(polynomials);
    SugarRun<Coef> plain(polynomials, progress);
    SugarRun<Coef> homogenized(system.polynomials, progress);
    constexpr double headStart = 0.05;  // seconds of the homogenized system alone
    // A remainder may take longer than the whole of the other completion: it
    // is stopped after a slice and taken again later, with a slice twice as
    // long, so that the time lost is at most about that of the longest.
    double plainSlice = headStart, homogenizedSlice = headStart;
    while (true) {
        const bool plainTurn = plain.seconds() + headStart <= homogenized.seconds();
        SugarRun<Coef>& run = plainTurn ? plain : homogenized;
        double& slice = plainTurn ? plainSlice : homogenizedSlice;
        const auto step = run.step(slice);
        if (step == SugarRun<Coef>::Step::stopped) {
            slice *= 2;
        } else if (step == SugarRun<Coef>::Step::finished && plainTurn) {
            statistics.text("sugar completion", "on the input, ahead of the homogenized system");
            return plain.basis(progress, &statistics);
        } else if (step == SugarRun<Coef>::Step::finished) {
            statistics.text("sugar completion",
                            "on the homogenized system, then t = 1, ahead of the input");
            return dehomogenizedBasis(homogenized.basis(progress, &statistics), system, progress,
                                      statistics);
        }
    }
}

}  // namespace groebner
