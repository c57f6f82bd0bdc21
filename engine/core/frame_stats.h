// Where a frame's time goes: the frame loop laps a steady clock at the end of each of its
// phases, and these figures (median and 99th-percentile frame time, each phase's share) are
// what `--stats` prints at exit and the window's F3 overlay shows live.
//
// Off by default; switched off, every call returns at its first branch, so a game that does
// not ask pays a few predictable branches per frame and no clock reads.
//
// A frame's time is the sum of its phases: input to the end of presenting the picture, which is
// what the player waits for (a software renderer does most of its drawing inside the present).
// The pacing sleep between frames is not counted. A frame over 1/60 s counts as late.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class FramePhase {
    Input,     // polling events, scripted input, the canvas pointer
    Starts,    // Start of new components
    Physics,   // the physics step and its contact events
    Updates,   // Update of active components
    Sequences, // sequences, delayed calls, delayed removals
    Tweens,    // tweens and the other per-frame systems
    EndFrame,  // removals at the end of the frame, a pending scene load
    Drawing,   // building the picture (window backend)
    Present,   // handing the picture to the display (window backend): the renderer's own drawing
};
inline constexpr int kFramePhaseCount = 9;
// A frame longer than this misses a 60 Hz display's refresh.
inline constexpr double kLateFrameMs = 1000.0 / 60;
// Lower-case names, in phase order, as printed.
const char* framePhaseName(FramePhase phase);

class FrameStats {
public:
    using Clock = std::chrono::steady_clock;

    // Figures over some frames, in milliseconds.
    struct Summary {
        std::uint64_t frames = 0;
        double median = 0;
        double p99 = 0;
        double mean = 0;
        double late = 0;                                  // fraction of the frames over kLateFrameMs
        std::array<double, kFramePhaseCount> share{};     // fraction of all frame time, sums to 1
        std::array<double, kFramePhaseCount> phaseMean{}; // mean milliseconds per frame
    };

    bool enabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }

    void beginFrame() {
        if (!enabled_) return;
        current_ = {};
        last_ = Clock::now();
        inFrame_ = true;
    }
    // Adds the time since the last lap (or the frame's start) to `phase`.
    void lap(FramePhase phase) {
        if (!enabled_ || !inFrame_) return;
        Clock::time_point now = Clock::now();
        current_[static_cast<int>(phase)] += std::chrono::duration<double, std::milli>(now - last_).count();
        last_ = now;
    }
    void endFrame();
    // Counts one frame of the given milliseconds per phase (what endFrame does with the laps).
    void record(const std::array<double, kFramePhaseCount>& phases);

    // The moment the program started, for the time to its first frame (end of its drawing).
    void setProgramStart(Clock::time_point start) { programStart_ = start; }
    // Milliseconds from the program's start to the end of its first frame; 0 until then.
    double firstFrameMs() const { return firstFrameMs_; }

    // Every frame since the start (frame times to within 1% by a fixed histogram).
    Summary total() const;
    // The last few frames (about two seconds at 60 frames per second).
    Summary recent() const;

    // The exit report: frame count, median, 99th percentile, each phase's share.
    std::string report() const;

    static constexpr int kRecentFrames = 120;

private:
    // Histogram buckets of frame time: 1% wide from 1 microsecond, about 1,600 of them up to
    // 10 s, so the percentiles of a run of any length take fixed memory.
    static constexpr double kFirstBucketMs = 0.001;
    static constexpr double kBucketGrowth = 1.01;
    static constexpr int kBuckets = 1620;
    static int bucketOf(double ms);
    static double bucketValue(int bucket);
    static double percentileOf(const std::vector<std::uint64_t>& histogram, std::uint64_t frames,
                               double fraction);

    bool enabled_ = false;
    std::optional<Clock::time_point> programStart_;
    double firstFrameMs_ = 0;
    bool inFrame_ = false;
    Clock::time_point last_{};
    std::array<double, kFramePhaseCount> current_{};
    std::uint64_t frames_ = 0;
    std::array<double, kFramePhaseCount> phaseTotal_{};
    double totalMs_ = 0;
    std::uint64_t late_ = 0;
    std::vector<std::uint64_t> histogram_;
    std::vector<std::array<double, kFramePhaseCount>> recent_; // ring of the last frames
    std::size_t recentNext_ = 0;
};

} // namespace engine
