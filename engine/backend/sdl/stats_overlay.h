// The F3 overlay: the frame statistics of the last two seconds in a small panel in the view's
// top left corner (frame time median and 99th percentile, frames per second, the share of late
// frames, and a bar of the phases' shares with a legend). Drawn over everything, in view
// pixels, so it reads the same at any window size; its figures change twice a second so they
// can be read.
#pragma once

#include "engine/backend/sdl/letterbox.h"
#include "engine/core/frame_stats.h"

#include <SDL2/SDL.h>

#include <array>
#include <chrono>
#include <string>

namespace engine {

class TextCache;

class StatsOverlay {
public:
    bool visible = false;

    // Counts a presented frame (for the frames per second) and refreshes the figures when due.
    void frameShown(const FrameStats& stats);
    // Takes the figures as they are now (a screenshot shows the last frames, not the last
    // refresh's).
    void refreshNow(const FrameStats& stats);
    void draw(SDL_Renderer* renderer, TextCache& texts, const Viewport& view);

private:
    void refresh(const FrameStats& stats, double seconds);

    std::chrono::steady_clock::time_point since_{};
    int framesSince_ = 0;
    bool started_ = false;
    std::string headline_ = "frame statistics";
    std::string detail_;
    std::array<double, kFramePhaseCount> share_{};
    std::array<std::string, kFramePhaseCount> legend_{};
};

} // namespace engine
