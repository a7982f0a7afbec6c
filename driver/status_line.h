#pragma once
// StatusLine: the progress of a run as one line on a terminal, rewritten in
// place with a carriage return and cleared at the end. It appears only once
// the run has lasted a while, so that quick runs print nothing.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

#include "algebra/progress.h"

namespace groebner {

// The text of the line: elapsed time, phase, basis, pairs, degree, primes and
// memory, leaving out what the engine does not fill in.
std::string describeWork(const WorkState& state, double seconds, std::uint64_t memoryBytes);

class StatusLine : public Progress {
public:
    using Clock = std::chrono::steady_clock;

    // Draws on `stream` (standard error) from `delay` after construction on,
    // at most once per `interval`.
    explicit StatusLine(std::FILE* stream,
                        Clock::duration delay = std::chrono::milliseconds(500),
                        Clock::duration interval = std::chrono::milliseconds(200));
    ~StatusLine() override { finish(); }
    StatusLine(const StatusLine&) = delete;
    StatusLine& operator=(const StatusLine&) = delete;

    // Blanks the line, if one is shown, and puts the cursor back at its start.
    void finish() override;

protected:
    void report(const WorkState& state) override;

private:
    std::FILE* stream_;
    Clock::duration delay_;
    Clock::duration interval_;
    Clock::time_point start_;
    Clock::time_point nextDraw_;
    std::size_t shownWidth_ = 0;  // characters of the line on the terminal; 0: none
    std::string shownPhase_;
};

}  // namespace groebner
