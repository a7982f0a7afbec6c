#pragma once
// A Progress that records, for each kind of unit a phase counts ("S-pairs",
// "standard monomials"), the reports, the most units done and the total, from
// any number of threads: for tests that an engine tells how far a phase has come.

#include <algorithm>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>

#include "algebra/progress.h"

namespace groebner::algebra_test {

class UnitsRecorder : public Progress {
public:
    struct Units {
        std::size_t reports = 0;
        std::size_t mostDone = 0;
        std::size_t total = 0;
        std::string phase;
    };

    Units seen(const std::string& units) {
        const std::lock_guard<std::mutex> guard(lock_);
        return seen_[units];
    }

protected:
    void report(const WorkState& state) override {
        if (*state.units == '\0')
            return;
        const std::lock_guard<std::mutex> guard(lock_);
        Units& units = seen_[state.units];
        ++units.reports;
        units.mostDone = std::max(units.mostDone, state.unitsDone);
        units.total = state.unitsTotal;
        units.phase = state.phase;
    }

private:
    std::mutex lock_;
    std::map<std::string, Units> seen_;
};

}  // namespace groebner::algebra_test
