#include "driver/status_line.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include "driver/memory_use.h"

namespace groebner {

namespace {

// The columns of the terminal behind the stream; 0 when it is none. A line
// longer than the terminal would wrap, and the carriage return would then
// rewrite only its last part.
std::size_t terminalWidth(std::FILE* stream) {
    struct winsize size {};
    if (ioctl(fileno(stream), TIOCGWINSZ, &size) != 0)
        return 0;
    return size.ws_col;
}

}  // namespace

std::string describeWork(const WorkState& state, double seconds, std::uint64_t memoryBytes) {
    char elapsed[32];
    std::snprintf(elapsed, sizeof elapsed, "%.1f s", seconds);
    std::string text = std::string("groebner ") + elapsed;
    const auto field = [&text](const std::string& words) { text += " | " + words; };
    if (*state.phase != '\0')
        field(state.phase);
    if (*state.units != '\0')
        field(std::string(state.units) + " " + std::to_string(state.unitsDone) + " of " +
              std::to_string(state.unitsTotal));
    if (state.primesDone != 0)
        field("primes " + std::to_string(state.primesDone));
    if (state.unreconstructed != 0)
        field("unlifted " + std::to_string(state.unreconstructed));
    field("basis " + std::to_string(state.basisSize));
    if (state.pairsDone != 0 || state.pairsPending != 0)
        field("pairs " + std::to_string(state.pairsDone) + " done, " +
              std::to_string(state.pairsPending) + " pending");
    if (state.degree != 0)
        field("degree " + std::to_string(state.degree));
    field(formatBytes(memoryBytes));
    return text;
}

StatusLine::StatusLine(std::FILE* stream, Clock::duration delay, Clock::duration interval,
                       Clock::duration tick)
    : stream_(stream), delay_(delay), interval_(interval), start_(Clock::now()),
      nextDraw_(start_ + delay) {
    // Without a thread to spare the line is drawn at the engine's reports alone.
    if (tick > Clock::duration::zero())
        ticker_.start([this, tick] { tickUntilFinished(tick); });
}

void StatusLine::tickUntilFinished(Clock::duration tick) {
    std::unique_lock<std::mutex> guard(lock_);
    while (!finishing_.wait_for(guard, tick, [this] { return finished_; })) {
        const Clock::time_point now = Clock::now();
        // Before the engine's first report the reader may still print its
        // warnings, which a line drawn here would run into.
        if (reported_ && now >= nextDraw_)
            draw(last_, now);
    }
}

void StatusLine::report(const WorkState& state) {
    const std::lock_guard<std::mutex> guard(lock_);
    if (finished_)
        return;
    last_ = state;
    reported_ = true;
    const Clock::time_point now = Clock::now();
    // A new phase is shown at once, once the delay is over: it may last long.
    const bool newPhase = shownWidth_ != 0 && shownPhase_ != state.phase;
    if (now < nextDraw_ && !(newPhase && now >= start_ + delay_))
        return;
    draw(state, now);
}

void StatusLine::draw(const WorkState& state, Clock::time_point now) {
    shownPhase_ = state.phase;
    nextDraw_ = now + interval_;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    std::string text = describeWork(state, seconds, residentBytes());
    if (const std::size_t width = terminalWidth(stream_); width > 1 && text.size() >= width)
        text.resize(width - 1);
    // Blanks cover the rest of a longer line drawn before.
    const std::size_t padding = shownWidth_ > text.size() ? shownWidth_ - text.size() : 0;
    std::fprintf(stream_, "\r%s%*s", text.c_str(), static_cast<int>(padding), "");
    std::fflush(stream_);
    shownWidth_ = text.size();
}

void StatusLine::finish() {
    {
        const std::lock_guard<std::mutex> guard(lock_);
        finished_ = true;
    }
    finishing_.notify_all();
    ticker_.join();  // a ticker that ran out of memory just stopped drawing
    const std::lock_guard<std::mutex> guard(lock_);
    if (shownWidth_ == 0)
        return;
    std::fprintf(stream_, "\r%*s\r", static_cast<int>(shownWidth_), "");
    std::fflush(stream_);
    shownWidth_ = 0;
}

}  // namespace groebner
