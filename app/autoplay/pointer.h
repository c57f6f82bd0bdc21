// Plays one gesture at a time through the frame's input, the way a player's mouse or finger
// would: a mouse moves first and presses once the hand is there; a finger touches down where
// it lands. Between gestures it rests a moment, as a quick player does.
#pragma once

#include "app/autoplay/gesture.h"

namespace engine {
class Runtime;
}

namespace app {

class Pointer {
public:
    // True when the last gesture is over and the next one may start.
    bool idle() const { return phase_ == Phase::Idle; }
    void start(const Gesture& g, double now);
    // Writes this frame's pointer position and button edges into the runtime's input.
    void step(engine::Runtime& runtime, double now);

private:
    enum class Phase { Idle, Settle, Hold, Rest };
    void enter(Phase p, double now);

    Phase phase_ = Phase::Idle;
    Gesture gesture_{};
    double phaseStart_ = 0;
    int frames_ = 0;      // frames spent in the current phase
    bool placed_ = false; // the pointer has been placed at least once
};

} // namespace app
