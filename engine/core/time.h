// Frame time as the frame loop measured it. Scaled values stand still at time scale 0.
#pragma once

#include <cstdint>

namespace engine {

struct Time {
    float deltaTime = 0;         // scaled seconds of this frame
    float unscaledDeltaTime = 0; // real seconds of this frame (capped)
    double time = 0;             // scaled seconds since the runtime started, this frame included
    double unscaledTime = 0;     // real seconds since the runtime started, this frame included
    float timeScale = 1;
    // The player's game speed, a factor of its own multiplied into the time scale, so that a
    // pause (scale 0) and a resume (scale 1) keep it. Every new scene starts at 1.
    float speed = 1;
    // The game holds time still itself (its pause menu): the end of a focus pause leaves the
    // scale at 0. Every new scene starts without it.
    bool pausedByGame = false;
    float maxDelta = 0.1f; // a long stall never becomes one huge step
    std::uint64_t frameCount = 0;
};

} // namespace engine
