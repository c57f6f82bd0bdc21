/*
 * Turns the laps of each frame into running totals and percentiles. endFrame hands the finished
 * frame to record, which feeds two stores: sums and a histogram over the whole run, and a ring of
 * the latest frames. total reads the first store, so its percentiles are only as fine as a bucket,
 * while recent sorts the ring's frame times and gives exact ones. report prints the figures of
 * total.
 */
#include "engine/core/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

const char* framePhaseName(FramePhase phase) {
    // Matched by position, so the order must follow FramePhase.
    static constexpr const char* kNames[kFramePhaseCount] = {
        "input", "starts", "physics", "updates", "sequences", "tweens", "end of frame", "drawing", "present"};
    return kNames[static_cast<int>(phase)];
}

int FrameStats::bucketOf(double ms) {
    // The negated comparison also sends NaN to bucket 0, before it can reach the logarithm and the
    // cast.
    if (!(ms > kFirstBucketMs)) return 0;
    // For 16 ms the ratio is 16000 and the logarithms divide to about 972.9, so the bucket is 973,
    // which bucketValue turns back into about 15.94 ms.
    int b = static_cast<int>(std::log(ms / kFirstBucketMs) / std::log(kBucketGrowth)) + 1;
    // Longer frames share the last bucket, so a percentile reads just under 10 s at most.
    return std::min(b, kBuckets - 1);
}

double FrameStats::bucketValue(int bucket) {
    if (bucket == 0) return kFirstBucketMs;
    // The middle of the bucket, so a figure is off by half a percent at most.
    return kFirstBucketMs * std::pow(kBucketGrowth, bucket - 0.5);
}

double FrameStats::percentileOf(const std::vector<std::uint64_t>& histogram, std::uint64_t frames,
                                double fraction) {
    if (frames == 0) return 0;
    // The smallest frame time that at least `fraction` of the frames do not exceed.
    auto rank = static_cast<std::uint64_t>(std::ceil(fraction * static_cast<double>(frames)));
    // With 5 frames, 0.5 gives rank 3, the third smallest. Rank 0 would be met by the first bucket
    // even when it is empty.
    rank = std::clamp<std::uint64_t>(rank, 1, frames);
    std::uint64_t seen = 0;
    for (std::size_t b = 0; b < histogram.size(); ++b) {
        seen += histogram[b];
        if (seen >= rank) return bucketValue(static_cast<int>(b));
    }
    return bucketValue(kBuckets - 1);
}

void FrameStats::endFrame() {
    if (!enabled_ || !inFrame_) return;
    inFrame_ = false;
    record(current_);
    // record has just counted this frame, so a count of 1 marks the first one; a program start set
    // after that leaves the time at 0.
    if (frames_ == 1 && programStart_)
        firstFrameMs_ = std::chrono::duration<double, std::milli>(Clock::now() - *programStart_).count();
}

void FrameStats::record(const std::array<double, kFramePhaseCount>& phases) {
    double frame = 0;
    for (int p = 0; p < kFramePhaseCount; ++p) {
        frame += phases[p];
        phaseTotal_[p] += phases[p];
    }
    totalMs_ += frame;
    if (frame > kLateFrameMs) ++late_;
    // Allocated with the first frame; until then percentileOf returns early on its zero frame
    // count.
    if (histogram_.empty()) histogram_.assign(kBuckets, 0);
    ++histogram_[bucketOf(frame)];
    ++frames_;
    if (recent_.size() < kRecentFrames)
        recent_.push_back(phases);
    else
        recent_[recentNext_] = phases;
    // While the ring fills, this index equals its size; after 120 frames it wraps to 0, the oldest
    // entry, which the next frame overwrites.
    recentNext_ = (recentNext_ + 1) % kRecentFrames;
}

namespace {
// Zero frames or a zero total give zeros instead of a division by zero.
void fillShares(FrameStats::Summary& s, const std::array<double, kFramePhaseCount>& phaseTotal,
                double total) {
    for (int p = 0; p < kFramePhaseCount; ++p) {
        s.share[p] = total > 0 ? phaseTotal[p] / total : 0;
        s.phaseMean[p] = s.frames ? phaseTotal[p] / static_cast<double>(s.frames) : 0;
    }
    s.mean = s.frames ? total / static_cast<double>(s.frames) : 0;
}
} // namespace

FrameStats::Summary FrameStats::total() const {
    Summary s;
    s.frames = frames_;
    s.median = percentileOf(histogram_, frames_, 0.5);
    s.p99 = percentileOf(histogram_, frames_, 0.99);
    s.late = frames_ ? static_cast<double>(late_) / static_cast<double>(frames_) : 0;
    fillShares(s, phaseTotal_, totalMs_);
    return s;
}

FrameStats::Summary FrameStats::recent() const {
    Summary s;
    s.frames = recent_.size();
    if (recent_.empty()) return s;
    std::vector<double> times;
    times.reserve(recent_.size());
    std::array<double, kFramePhaseCount> phaseTotal{};
    double total = 0;
    std::size_t late = 0;
    for (const auto& f : recent_) {
        double t = 0;
        for (int p = 0; p < kFramePhaseCount; ++p) {
            t += f[p];
            phaseTotal[p] += f[p];
        }
        times.push_back(t);
        total += t;
        if (t > kLateFrameMs) ++late;
    }
    s.late = static_cast<double>(late) / static_cast<double>(recent_.size());
    std::sort(times.begin(), times.end());
    // Nearest rank, as in percentileOf: for 120 frames 0.99 gives ceil(118.8) = 119, so p99 is the
    // second longest time.
    auto at = [&](double fraction) {
        auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(times.size())));
        return times[std::clamp<std::size_t>(rank, 1, times.size()) - 1];
    };
    s.median = at(0.5);
    s.p99 = at(0.99);
    fillShares(s, phaseTotal, total);
    return s;
}

std::string FrameStats::report() const {
    Summary s = total();
    std::string out;
    char line[160];
    std::snprintf(line, sizeof line, "frame statistics: %llu frames\n",
                  static_cast<unsigned long long>(s.frames));
    out += line;
    // Still 0 when no program start was set, and the line is then left out.
    if (firstFrameMs_ > 0) {
        std::snprintf(line, sizeof line, "  first frame     %.1f ms after start\n", firstFrameMs_);
        out += line;
    }
    std::snprintf(line, sizeof line,
                  "  frame time      median %.3f ms, 99th percentile %.3f ms, mean %.3f ms\n", s.median,
                  s.p99, s.mean);
    out += line;
    std::snprintf(line, sizeof line, "  late frames     %.2f%% (over %.1f ms)\n", s.late * 100, kLateFrameMs);
    out += line;
    out += "  phase           share   ms per frame\n";
    for (int p = 0; p < kFramePhaseCount; ++p) {
        std::snprintf(line, sizeof line, "  %-14s %5.1f%%   %.4f\n",
                      framePhaseName(static_cast<FramePhase>(p)), s.share[p] * 100, s.phaseMean[p]);
        out += line;
    }
    return out;
}

} // namespace engine
