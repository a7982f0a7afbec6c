// The status line: its text for the fields an engine fills in, when it is
// drawn, how a shorter line covers a longer one, and that it is blanked at
// the end. Drawn into a temporary file, which is not a terminal, so the
// line is never cut to a terminal's width.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "driver/memory_use.h"
#include "driver/status_line.h"

namespace {

using groebner::describeWork;
using groebner::StatusLine;
using groebner::UnitCounter;
using groebner::WorkState;
using namespace std::chrono_literals;

// The expected texts fix which fields show and in what order: a field left at its default is left
// out, except the basis size, which appears even as 0. Units, primes and unlifted come before the
// basis, pairs and degree after it.
TEST(StatusLine, DescribesWhatTheEngineFillsIn) {
    WorkState completion;
    completion.phase = "completion";
    completion.basisSize = 12;
    completion.pairsDone = 340;
    completion.pairsPending = 25;
    completion.degree = 7;
    WorkState proof;
    proof.phase = "proof";
    proof.units = "S-pairs";
    proof.unitsDone = 120;
    proof.unitsTotal = 400;
    proof.primesDone = 27;
    proof.basisSize = 9;
    WorkState modular;
    modular.phase = "lifting";
    modular.primesDone = 3;
    modular.unreconstructed = 41;
    modular.basisSize = 9;
    struct Case {
        WorkState state;
        double seconds;
        std::uint64_t bytes;
        std::string text;
    };
    // Seconds are rounded to one decimal, so 3.24 shows as 3.2 and 40.04 as 40.0. The shifts give
    // exact binary units: 45u << 20 is 45 MiB, and 3u << 30 still fits in 32 unsigned bits.
    const std::vector<Case> cases = {
        {completion, 3.24, 45u << 20,
         "groebner 3.2 s | completion | basis 12 | pairs 340 done, 25 pending | degree 7 | "
         "45.0 MiB"},
        {modular, 61.0, 3u << 30,
         "groebner 61.0 s | lifting | primes 3 | unlifted 41 | basis 9 | 3.00 GiB"},
        {WorkState(), 0.5, 700u << 10, "groebner 0.5 s | basis 0 | 700 KiB"},
        {proof, 40.04, 1u << 30,
         "groebner 40.0 s | proof | S-pairs 120 of 400 | primes 27 | basis 9 | 1.00 GiB"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(describeWork(test.state, test.seconds, test.bytes), test.text);
}

TEST(StatusLine, MemoryFigures) {
    EXPECT_EQ(groebner::formatBytes(512u << 10), "512 KiB");
    // 1536 KiB / 1024 = 1.5 MiB; below, 1234 MiB / 1024 = 1.205..., rounded to 1.21 GiB.
    EXPECT_EQ(groebner::formatBytes(1536u << 10), "1.50 MiB");
    EXPECT_EQ(groebner::formatBytes(std::uint64_t{1234} << 20), "1.21 GiB");
    EXPECT_GT(groebner::residentBytes(), 0u);
    // The two figures come from separate calls, so the peak is only required to reach half of the
    // current use.
    EXPECT_GE(groebner::peakResidentBytes(), groebner::residentBytes() / 2);
}

// What a status line wrote into a file, split at its carriage returns.
class Drawn {
public:
    Drawn() : file_(std::tmpfile()) {}
    // Closing a tmpfile also removes it. Copying is deleted because two owners would close the
    // same handle twice.
    ~Drawn() { std::fclose(file_); }
    Drawn(const Drawn&) = delete;
    Drawn& operator=(const Drawn&) = delete;

    // Lends the handle without giving it up: a StatusLine drawing into it must end before the
    // Drawn does, hence the inner blocks in the tests.
    std::FILE* file() const { return file_; }

    // Reads from the start to the end of the file, which leaves the position at the end, so lines
    // drawn after a call are appended and a later call sees everything again.
    std::vector<std::string> pieces() const {
        std::rewind(file_);
        std::string text;
        // An int, so that EOF stays distinct from every byte value.
        for (int c; (c = std::fgetc(file_)) != EOF;)
            text += static_cast<char>(c);
        std::vector<std::string> split;
        // A text with n carriage returns gives n + 1 pieces: "\rab\r  \r" becomes "", "ab", "  ",
        // "". At the last piece find returns npos, substr stops at the end of the text and the
        // loop ends; an empty file gives one empty piece.
        for (std::size_t start = 0, end = 0; end != std::string::npos; start = end + 1)
            split.push_back(text.substr(start, (end = text.find('\r', start)) - start));
        return split;
    }

private:
    std::FILE* file_;
};


TEST(StatusLine, NothingBeforeItsDelay) {
    Drawn drawn;
    {
        // The hour cannot pass during the test, so neither the milestone nor finish may write
        // anything, not even blanks.
        StatusLine line(drawn.file(), std::chrono::hours(1));
        line.milestone(WorkState());
        line.finish();
    }
    EXPECT_EQ(drawn.pieces(), std::vector<std::string>{""});
}

TEST(StatusLine, AShorterLineCoversALongerOneAndTheEndBlanksIt) {
    Drawn drawn;
    WorkState longer;
    longer.basisSize = 123456789;
    longer.pairsDone = 987654321;
    {
        // With no delay and no interval, both milestones are drawn.
        StatusLine line(drawn.file(), std::chrono::seconds(0), std::chrono::seconds(0));
        line.milestone(longer);
        line.milestone(WorkState());
    }  // the destructor blanks the line
    const auto pieces = drawn.pieces();
    ASSERT_EQ(pieces.size(), 5u);  // "", longer, shorter, blanks, ""
    EXPECT_EQ(pieces[0], "");
    EXPECT_NE(pieces[1].find(" s | basis 123456789 | pairs 987654321 done"), std::string::npos);
    // Length of the shorter line without the blanks that pad it.
    const std::size_t shorter = pieces[2].find_last_not_of(' ') + 1;
    EXPECT_NE(pieces[2].find(" s | basis 0 | "), std::string::npos);
    EXPECT_LT(shorter, pieces[1].size());
    EXPECT_EQ(pieces[2].size(), pieces[1].size()) << "the rest of the longer line stays";
    // The padding has already wiped the tail of the longer line, so the final blanks need to cover
    // only the visible text of the last one.
    EXPECT_EQ(pieces[3], std::string(shorter, ' '));
    EXPECT_EQ(pieces[4], "");
}

TEST(StatusLine, RedrawsAtMostOncePerIntervalButShowsANewPhaseAtOnce) {
    Drawn drawn;
    WorkState completion;
    completion.phase = "completion";
    WorkState interreduction;
    interreduction.phase = "interreduction";
    {
        // An interval of an hour lets just the first of the ten equal milestones through. The
        // change of phase is drawn despite it, and the repeat after that is held back again.
        StatusLine line(drawn.file(), std::chrono::seconds(0), std::chrono::hours(1));
        for (int milestone = 0; milestone < 10; ++milestone)
            line.milestone(completion);
        line.milestone(interreduction);
        line.milestone(interreduction);
        line.finish();
        // A second finish, and the destructor after it, must add nothing: further blanks would
        // raise the count of pieces above five.
        line.finish();
    }
    const auto pieces = drawn.pieces();
    ASSERT_EQ(pieces.size(), 5u);  // "", two lines, blanks, ""
    EXPECT_NE(pieces[1].find(" | completion | "), std::string::npos);
    EXPECT_NE(pieces[2].find(" | interreduction | "), std::string::npos);
}

// The seconds a drawn line shows: "groebner 1.2 s | ...".
double elapsedShown(const std::string& piece) { return std::stod(piece.substr(9)); }

TEST(StatusLine, TheTickerKeepsTheTimeRunningThroughALongStepAndStopsAtTheEnd) {
    Drawn drawn;
    WorkState proof;
    proof.phase = "proof";
    {
        StatusLine line(drawn.file(), 0s, 1ms, 1ms);
        std::this_thread::sleep_for(30ms);
        // Before the engine's first report the reader may still warn: no line.
        EXPECT_EQ(drawn.pieces(), std::vector<std::string>{""});
        // The only report of this test, so any later line with a newer time was drawn without the
        // engine's help.
        line.milestone(proof);
        std::this_thread::sleep_for(250ms);  // one long step: no report
        line.finish();
        const auto finished = drawn.pieces();
        // Twenty times the 1 ms given above, long enough for a ticker that is still running to
        // show itself.
        std::this_thread::sleep_for(20ms);
        EXPECT_EQ(drawn.pieces(), finished) << "nothing is drawn after the end";
    }
    const auto pieces = drawn.pieces();
    ASSERT_GE(pieces.size(), 5u);  // "", at least two lines, blanks, ""
    // Drops the empty piece before the first carriage return, and the blanks and the empty piece
    // at the end; five pieces leave two lines.
    const std::vector<std::string> lines(pieces.begin() + 1, pieces.end() - 2);
    for (const std::string& line : lines)
        EXPECT_NE(line.find(" | proof | "), std::string::npos) << line;
    // 250 ms without a report: the time shown has moved on by at least 0.1 s.
    EXPECT_GE(elapsedShown(lines.back()), elapsedShown(lines.front()) + 0.1);
    // Times may repeat, as they are shown to a tenth of a second, but must not go back.
    EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end(), [](const auto& a, const auto& b) {
        return elapsedShown(a) < elapsedShown(b);
    }));
}

TEST(StatusLine, UnitsCountedOnSeveralThreadsAreDrawnWholeLineByLine) {
    Drawn drawn;
    {
        // With a zero interval no advance is held back for coming too soon, so the threads compete
        // to draw.
        StatusLine line(drawn.file(), 0s, 0s);
        WorkState proof;
        proof.phase = "proof";
        // Declared after the line it reports to, so it is destroyed first.
        UnitCounter pairs(line, proof, "S-pairs", 400);
        std::vector<std::thread> workers;
        // Four workers of 100 units each make up the total of 400.
        for (int worker = 0; worker < 4; ++worker)
            workers.emplace_back([&pairs] {
                for (int unit = 0; unit < 100; ++unit)
                    pairs.advance();
            });
        // The workers hold a reference to the counter, so they must end before this block does.
        for (auto& worker : workers)
            worker.join();
    }
    const auto pieces = drawn.pieces();
    ASSERT_GE(pieces.size(), 4u);
    // Skips the empty first piece, the closing blanks and the empty last piece. Text from two
    // threads mixed in one line would break the start or the middle that is looked for.
    for (std::size_t k = 1; k + 2 < pieces.size(); ++k)
        EXPECT_TRUE(pieces[k].starts_with("groebner ") &&
                    pieces[k].find(" | proof | S-pairs ") != std::string::npos)
            << pieces[k];
    // The first line must show 0, so the counter has to report its state before any unit is
    // counted.
    EXPECT_NE(pieces[1].find(" S-pairs 0 of 400 | "), std::string::npos) << pieces[1];
    // The number of lines varies with the timing of the threads, so the full count is looked for
    // in all pieces, not at a fixed place.
    EXPECT_TRUE(std::any_of(pieces.begin(), pieces.end(), [](const std::string& piece) {
        return piece.find(" S-pairs 400 of 400 | ") != std::string::npos;
    }));
}

}  // namespace
