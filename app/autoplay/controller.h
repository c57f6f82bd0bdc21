// Plays one gesture at a time through the keys or a game controller, the way a player without
// a mouse would: it steers the hand to the stop where the gesture is (arrow keys one stop at a
// time, or the stick, let go close by so the hand settles), then presses the act key or button
// (held for a hold), or taps cancel. On the title screen it presses the menus' accept. It
// presses what the bindings in force say, so a player's own keys play as well.
#pragma once

#include "app/autoplay/gesture.h"

#include <optional>

namespace engine {
class Runtime;
}

namespace app {

enum class Device { Mouse, Keys, Pad };

class Controller {
public:
    explicit Controller(Device device) : device_(device) {}
    bool idle() const { return phase_ == Phase::Idle; }
    void start(const Gesture& g, double now);
    // Presses the menus' accept (a menu's focus first shows, then the control is pressed).
    void startMenuAccept(double now);
    // Writes this frame's keys or pad state into the runtime's input.
    void step(engine::Runtime& runtime, double now);

private:
    enum class Phase { Idle, Travel, Settle, Hold, Rest, Menu };
    void enter(Phase p, double now);
    void tap(engine::Runtime& runtime, const char* action);
    void hold(engine::Runtime& runtime, const char* action, bool down);

    Device device_;
    Phase phase_ = Phase::Idle;
    Gesture gesture_{};
    std::optional<engine::Vec3> goal_; // the stop the gesture is meant for, once looked up
    double phaseStart_ = 0;
    int frames_ = 0;
    int taps_ = 0;         // menu accepts still to press
    bool keyDown_ = false; // a step key went down last frame: it goes up this one
    int lastTap_ = 0;      // the key code (or pad button + 1000) tapped last frame
};

} // namespace app
