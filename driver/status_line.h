#pragma once
// StatusLine: the progress of a run as one line on a terminal, rewritten in
// place with a carriage return and cleared at the end. It appears only once
// the run has lasted a while, so that quick runs print nothing; once the
// engine has reported, a ticker redraws it when the engine is silent, so
// that the elapsed time runs on through a long step.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>

#include "algebra/progress.h"
#include "algebra/worker_thread.h"

namespace groebner {

// The text of the line: elapsed time, phase and its own count, basis, pairs,
// degree, primes and memory, leaving out what the engine does not fill in.
std::string describeWork(const WorkState& state, double seconds, std::uint64_t memoryBytes);

class StatusLine : public Progress {
public:
    using Clock = std::chrono::steady_clock;

    // Draws on `stream` (standard error) from `delay` after construction on,
    // at most once per `interval`. A non-zero `tick` starts the ticker: it
    // looks every `tick` whether the line is due and redraws the last state.
    explicit StatusLine(std::FILE* stream,
                        Clock::duration delay = std::chrono::milliseconds(500),
                        Clock::duration interval = std::chrono::milliseconds(200),
                        Clock::duration tick = Clock::duration::zero());
    ~StatusLine() override { finish(); }
    StatusLine(const StatusLine&) = delete;
    StatusLine& operator=(const StatusLine&) = delete;

    // Stops the ticker, blanks the line, if one is shown, and puts the cursor
    // back at its start. Nothing is drawn after.
    void finish() override;

protected:
    // Thread-safe: engines report from their worker threads too.
    void report(const WorkState& state) override;

private:
    void draw(const WorkState& state, Clock::time_point now);  // under lock_
    void tickUntilFinished(Clock::duration tick);

    std::FILE* stream_;
    Clock::duration delay_;
    Clock::duration interval_;
    Clock::time_point start_;
    Clock::time_point nextDraw_;
    std::size_t shownWidth_ = 0;  // characters of the line on the terminal; 0: none
    std::string shownPhase_;
    WorkState last_;
    bool reported_ = false;
    bool finished_ = false;
    std::mutex lock_;
    std::condition_variable finishing_;
    WorkerThread ticker_;
};

}  // namespace groebner
