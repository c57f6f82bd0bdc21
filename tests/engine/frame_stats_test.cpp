// Frame statistics: percentiles and phase shares from the frames counted, over the whole run
// and over the last frames only.
#include "support/program.h"

#include "engine/core/frame_stats.h"

#include <gtest/gtest.h>

namespace {

using engine::FramePhase;
using engine::FrameStats;
using Phases = std::array<double, engine::kFramePhaseCount>;

// Times are in milliseconds. Value initialisation sets the phases not named here to zero, so a
// frame's whole length is just updates plus drawing.
Phases frame(double updates, double drawing = 0) {
    Phases p{};
    p[static_cast<int>(FramePhase::Updates)] = updates;
    p[static_cast<int>(FramePhase::Drawing)] = drawing;
    return p;
}

// Each case is recorded into fresh statistics and read back twice, over the whole run and over the
// recent window. With 99 fast frames and 1 slow, the 99th frame in order of length still takes 1
// ms; with 98 and 2 it is already one of the 40 ms frames.
TEST(FrameStats, MedianAndNinetyNinthPercentileOfTheFrames) {
    struct Case {
        int normal, slow; // frames of 1 ms and of 40 ms
        double median, p99, late;
    } cases[] = {
        {99, 1, 1, 1, 0.01},  // one slow frame in a hundred is the 100th percentile, not the 99th
        {98, 2, 1, 40, 0.02}, // two are
        {40, 60, 40, 40, 0.6},
        {1, 0, 1, 1, 0},
    };
    for (const Case& c : cases) {
        FrameStats stats;
        for (int i = 0; i < c.slow; ++i)
            stats.record(frame(40));
        for (int i = 0; i < c.normal; ++i)
            stats.record(frame(1));
        // Both summaries must agree here, which holds as long as the recent window has room for
        // the 100 frames of the largest case.
        for (const FrameStats::Summary& s : {stats.total(), stats.recent()}) {
            EXPECT_EQ(s.frames, static_cast<std::uint64_t>(c.normal + c.slow));
            // The tolerance is one percent of the expected value: a 40 ms median may come out
            // anywhere from 39.6 to 40.4.
            EXPECT_NEAR(s.median, c.median, c.median * 0.01) << c.normal << "+" << c.slow;
            EXPECT_NEAR(s.p99, c.p99, c.p99 * 0.01) << c.normal << "+" << c.slow;
            // The late figure is a fraction of the frames, not a count: 2 slow frames of 100 give
            // 0.02.
            EXPECT_NEAR(s.late, c.late, 1e-9) << c.normal << "+" << c.slow;
        }
    }
}

TEST(FrameStats, SharesAreOfAllFrameTimeAndRecentFiguresForgetOldFrames) {
    FrameStats stats;
    for (int i = 0; i < 1000; ++i)
        stats.record(frame(3, 1)); // updates 75%, drawing 25%
    // Exactly one window's worth of new frames, enough to push every one of the earlier 4 ms
    // frames out of the recent figures while the totals keep them.
    for (int i = 0; i < FrameStats::kRecentFrames; ++i)
        stats.record(frame(0, 2)); // lately only drawing
    FrameStats::Summary all = stats.total(), recent = stats.recent();
    double sum = 0;
    for (double share : all.share)
        sum += share;
    EXPECT_NEAR(sum, 1, 1e-9);
    // All time spent, in milliseconds: 1000 frames of 3 + 1, then the window's frames of 2 each.
    double total = 1000 * 4 + FrameStats::kRecentFrames * 2;
    EXPECT_NEAR(all.share[static_cast<int>(FramePhase::Updates)], 3000 / total, 1e-9);
    // The mean is per frame, counted over all frames: 1 ms in each of the first 1000 and 2 ms in
    // each later one.
    EXPECT_NEAR(all.phaseMean[static_cast<int>(FramePhase::Drawing)],
                (1000 + 2.0 * FrameStats::kRecentFrames) / (1000 + FrameStats::kRecentFrames), 1e-9);
    EXPECT_EQ(recent.frames, static_cast<std::uint64_t>(FrameStats::kRecentFrames));
    EXPECT_NEAR(recent.share[static_cast<int>(FramePhase::Drawing)], 1, 1e-9);
    EXPECT_NEAR(recent.median, 2, 1e-9);
}

// The limit is 1000 / 60, about 16.67 ms, so 16.7 is just late and 16 is not. The sum of the
// phases decides: 0.5 + 0.5 + 16 = 17 is late although no single phase passes the limit, and 1 + 1
// + 14 = 16 is in time.
TEST(FrameStats, AFrameIsLateOnlyPastASixtiethOfASecondCountingEveryPhase) {
    // The drawing and the present are the player's wait as much as the updates are.
    struct Case {
        double updates, drawing, present;
        bool late;
    } cases[] = {
        {16, 0, 0, false},
        {16.7, 0, 0, true},
        {0.5, 0.5, 16, true}, // almost all of it in the present
        {1, 1, 14, false},
    };
    for (const Case& c : cases) {
        FrameStats stats;
        Phases p = frame(c.updates, c.drawing);
        p[static_cast<int>(FramePhase::Present)] = c.present;
        stats.record(p);
        // With a single frame recorded the late fraction can be only 0 or 1, so it is compared
        // exactly.
        EXPECT_EQ(stats.total().late, c.late ? 1.0 : 0.0)
            << c.updates << "+" << c.drawing << "+" << c.present;
        EXPECT_EQ(stats.recent().late, c.late ? 1.0 : 0.0);
        // One percent of the longest frame in the table, 17 ms, serves as the absolute tolerance
        // for every case.
        EXPECT_NEAR(stats.total().median, c.updates + c.drawing + c.present, 0.01 * 17);
    }
}

// Nothing switches the statistics on here, so a complete round of begin, lap and end must leave
// both the frame count and the first frame's time at zero.
TEST(FrameStats, OffItCountsNothing) {
    FrameStats stats;
    stats.beginFrame();
    stats.lap(FramePhase::Updates);
    stats.endFrame();
    EXPECT_EQ(stats.total().frames, 0u);
    EXPECT_EQ(stats.firstFrameMs(), 0);
}

TEST(FrameStats, TheProgramPrintsThemAtExitWhenAsked) {
    auto r = testing_support::runProgram("--headless --frames 50 --stats");
    // A run that failed would lack every heading below, so the test stops here and shows the
    // program's output instead.
    ASSERT_EQ(r.status, 0) << r.output;
    for (const char* says :
         {"frame statistics: 50 frames", "first frame", "median", "99th percentile", "input", "starts",
          "physics", "updates", "sequences", "tweens", "end of frame", "drawing", "present", "late frames"})
        EXPECT_NE(r.output.find(says), std::string::npos) << says << "\n" << r.output;
    // The same run without the option must stay silent about statistics.
    auto quiet = testing_support::runProgram("--headless --frames 50");
    EXPECT_EQ(quiet.output.find("frame statistics"), std::string::npos) << quiet.output;
}

} // namespace
