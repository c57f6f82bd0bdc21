// One pointer gesture of the bot: go somewhere, press, hold, maybe drag, release.
#pragma once

#include "engine/core/math.h"

#include <optional>

namespace app {

struct Gesture {
    Gesture() = default;
    explicit Gesture(engine::Vec3 at, float seconds = 0, bool cancel = false)
        : where(at), hold(seconds), secondary(cancel) {}

    engine::Vec3 where{};
    float hold = 0;         // seconds held after the press (0: a click)
    bool secondary = false; // the cancel button instead of the primary one
    // Touch mode carries by dragging: after the hold the finger moves here, still down, and
    // lifts there.
    std::optional<engine::Vec3> dragTo;
};

} // namespace app

namespace app {

inline constexpr float kHoldSlack = 0.3f;   // held a little past a timer, so the rule surely sees it
inline constexpr float kTouchPickUp = 0.3f; // a finger rests this long before it drags what it took

// Takes what lies at `from` (a card, a crop) to `to`: with a mouse a click at `from` (the next
// gesture puts it down); in touch mode one drag from `from` to `to`.
inline Gesture carry(engine::Vec3 from, engine::Vec3 to, bool touch) {
    Gesture g{from};
    if (touch) {
        g.hold = kTouchPickUp;
        g.dragTo = to;
    }
    return g;
}

// A press held on `where` for `seconds` and a little more (clearing, watering).
inline Gesture holdOn(engine::Vec3 where, float seconds) {
    return Gesture{where, seconds + kHoldSlack};
}

} // namespace app
