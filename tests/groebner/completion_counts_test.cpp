// The figures and progress reports of the completion: what it counts for
// known systems, that the counts add up, and that recording them changes
// nothing in the result.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "engine_support.h"

namespace groebner::engine_test {
namespace {

using P = Poly<LexLess>;
P lex(const std::vector<Term>& terms) { return poly<LexLess>(terms); }

std::int64_t countOf(const Statistics& statistics, const std::string& name) {
    for (const auto& [key, value] : statistics.entries())
        if (key == name)
            return std::get<std::int64_t>(value);
    ADD_FAILURE() << "no count \"" << name << "\"";
    return -1;
}

// Every report that reaches the display, in order.
class Recorder : public Progress {
public:
    std::vector<WorkState> reports;

protected:
    void report(const WorkState& state) override { reports.push_back(state); }
};

struct CountCase {
    std::string what;
    std::vector<P> input;
    // formed, product, chain, zero, added, before and after interreduction
    std::vector<std::int64_t> counts;
};

TEST(CompletionCounts, CountsPairsAndElementsWithoutChangingTheResult) {
    const std::vector<CountCase> cases = {
        {"empty", {}, {0, 0, 0, 0, 0, 0, 0}},
        // (0, 1) gives y; (0, 2) and (1, 2) have coprime leading monomials.
        {"x - y, x + y", {lex({{1, {1}}, {-1, {0, 1}}}), lex({{1, {1}}, {1, {0, 1}}})},
         {3, 2, 0, 0, 1, 3, 2}},
        {"three quadrics",
         {lex({{1, {2}}, {1, {0, 1}}, {1, {0, 0, 1}}, {-1, {}}}),
          lex({{1, {1}}, {1, {0, 2}}, {1, {0, 0, 1}}, {-1, {}}}),
          lex({{1, {1}}, {1, {0, 1}}, {1, {0, 0, 2}}, {-1, {}}})},
         {15, 10, 1, 1, 3, 6, 4}},
    };
    const std::vector<std::string> names = {"pairs formed",
                                            "pairs skipped by the product criterion",
                                            "pairs skipped by the chain criterion",
                                            "pairs reduced to zero",
                                            "elements added to the basis",
                                            "basis size before interreduction",
                                            "basis size after interreduction"};
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Basis<LexLess> input = basis(c.input);
        Statistics statistics;
        Recorder progress;
        const Basis<LexLess> counted = input.makeBasis(progress, &statistics);
        EXPECT_PRED_FORMAT2(sameElements, counted, elements(input.makeBasis()));
        for (std::size_t k = 0; k < names.size(); ++k)
            EXPECT_EQ(countOf(statistics, names[k]), c.counts[k]) << names[k];
        // Every pair formed is taken and ends in exactly one of four ways.
        EXPECT_EQ(c.counts[0], c.counts[1] + c.counts[2] + c.counts[3] + c.counts[4]);

        // Reports before each reduction and after each new element, then
        // before each division of the interreduction: one pass at least.
        std::size_t completionReports = 0;
        std::size_t interreductionReports = 0;
        std::size_t largest = input.getSize();
        for (const WorkState& report : progress.reports) {
            const std::string phase = report.phase;
            if (phase == "completion") {
                ++completionReports;
                EXPECT_EQ(interreductionReports, 0u) << "completion after interreduction";
                EXPECT_GE(report.basisSize, largest);
                largest = report.basisSize;
                EXPECT_LE(report.pairsDone, static_cast<std::size_t>(c.counts[0]));
            } else {
                EXPECT_EQ(phase, "interreduction");
                ++interreductionReports;
                EXPECT_LE(report.basisSize, static_cast<std::size_t>(c.counts[5]));
            }
        }
        EXPECT_EQ(completionReports, static_cast<std::size_t>(c.counts[3] + 2 * c.counts[4]));
        EXPECT_GE(interreductionReports, static_cast<std::size_t>(c.counts[5]));
    }
}

TEST(CompletionCounts, StepsReachTheDisplayEvery256Pairs) {
    // The 24 variables themselves: 276 pairs, all with coprime leading
    // monomials, so nothing is reduced; the completion reports the 256th pair
    // alone, then the interreduction each of its 24 divisions.
    std::vector<P> variables;
    for (std::size_t k = 0; k < 24; ++k) {
        std::vector<std::uint32_t> exponents(k + 1, 0);
        exponents[k] = 1;
        variables.push_back(lex({{1, exponents}}));
    }
    Recorder progress;
    basis(variables).makeBasis(progress);
    ASSERT_EQ(progress.reports.size(), 25u);
    EXPECT_EQ(std::string(progress.reports[0].phase), "completion");
    EXPECT_EQ(progress.reports[0].pairsDone, 256u);
    EXPECT_EQ(progress.reports[0].pairsPending, 20u);
    EXPECT_EQ(progress.reports[0].degree, 2u);
    EXPECT_EQ(progress.reports[0].basisSize, 24u);
    EXPECT_EQ(std::string(progress.reports[1].phase), "interreduction");
}

TEST(CompletionCounts, ReportsEveryReductionAndEvery256thPair) {
    // The monomials x0*x1 .. x0*x24: 276 pairs of degree 3, none coprime and
    // none skipped by the chain criterion, each reducing to zero. Each is
    // reported before its reduction, the 256th once more as a step, then the
    // interreduction reports each of its 24 divisions.
    std::vector<P> monomials;
    for (std::size_t k = 1; k <= 24; ++k) {
        std::vector<std::uint32_t> exponents(k + 1, 0);
        exponents[0] = 1;
        exponents[k] = 1;
        monomials.push_back(lex({{1, exponents}}));
    }
    Recorder progress;
    basis(monomials).makeBasis(progress);
    ASSERT_EQ(progress.reports.size(), 277u + 24u);
    std::vector<std::size_t> done;
    for (std::size_t k = 0; k < 277; ++k) {
        const WorkState& report = progress.reports[k];
        EXPECT_EQ(std::string(report.phase), "completion");
        EXPECT_EQ(report.basisSize, 24u);
        EXPECT_EQ(report.degree, 3u);
        EXPECT_EQ(report.pairsDone + report.pairsPending, 276u);
        done.push_back(report.pairsDone);
    }
    std::vector<std::size_t> expected;
    for (std::size_t pair = 1; pair <= 276; ++pair) {
        expected.push_back(pair);
        if (pair == 256)
            expected.push_back(pair);
    }
    EXPECT_EQ(done, expected);
    for (std::size_t k = 277; k < progress.reports.size(); ++k)
        EXPECT_EQ(std::string(progress.reports[k].phase), "interreduction");
}

}  // namespace
}  // namespace groebner::engine_test
