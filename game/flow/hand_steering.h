// Steers the hand by keys and game controller, and hands their gestures to the resolver
// (HandActions::submit), so they drive the same actions as the mouse and the touch screen.
//
// The keys and the D-pad (moveUp ... moveRight) jump from stop to stop: the nearest plot, wild
// tile, shop card, the stall or a HUD button in the pressed direction. The left stick moves the hand freely,
// gathering speed while it is held over, and when it is let go the hand settles onto a stop
// close by. The act action is the primary button (press to take or set down, hold to clear and
// water), water works the land without taking, cancel gives the carried object back.
//
// Keys or pad take over the hand when one of their field actions or the stick is used, from
// where the hand is; the mouse takes it back as soon as it moves or presses. While a menu
// covers the field (the system pointer shows) the hand is left alone: the menus have the keys.
#pragma once

#include "engine/content/fields.h"
#include "engine/platform/input.h"

#include <vector>

namespace engine {
class Scene;
}

namespace game {

class HandSteering : public engine::Component {
    ENGINE_COMPONENT(HandSteering)
public:
    float topSpeed = 9;       // world units a second with the stick fully over
    float startSpeed = 2.5f;  // when the stick has just been pushed
    float rampSeconds = 0.6f; // from startSpeed to topSpeed
    float deadZone = 0.25f;   // stick travel that counts as none
    float snapRadius = 0.9f;  // a resting hand settles onto a stop this close (over half a tile's diagonal)
    float snapRate = 14;      // how fast it settles (fraction of the way per second)

    // Adds the places the hand may stop at in `scene` to `out`. Folders that own plots, tiles,
    // cards and the stall register one at start.
    using Stops = void (*)(engine::Scene& scene, std::vector<engine::Vec3>& out);
    static void addStops(Stops stops);
    static std::vector<engine::Vec3> stopsOf(engine::Scene& scene);
    // The HUD button (its object with the bindings) whose area holds `at`, if any.
    static engine::GameObject* controlAt(engine::Scene& scene, engine::Vec3 at);
    // The stop nearest `from` in `direction` (a unit vector), if any lies that way.
    static std::optional<engine::Vec3> nextStop(const std::vector<engine::Vec3>& stops, engine::Vec3 from,
                                                engine::Vec3 direction);

    // Keys or the pad steer the hand now; where they put it.
    bool steering() const { return steering_; }
    engine::Vec3 at() const { return at_; }

    void Update() override;

    void fields(engine::Fields& f) override {
        f("topSpeed", topSpeed)("startSpeed", startSpeed)("rampSeconds", rampSeconds)("deadZone", deadZone)(
            "snapRadius", snapRadius)("snapRate", snapRate);
    }

private:
    static std::vector<Stops>& stopLists();
    engine::Vec3 stick() const;
    void takeOver();
    void submitGestures();

    bool steering_ = false;
    engine::Vec3 at_{};
    engine::PointerWatch pointerWatch_;
    float tilted_ = 0;         // seconds the stick has been over
    bool waitRelease_ = false; // a menu had the keys: act again after a release
    bool settled_ = false;     // at rest on a stop (or with none in reach): nothing to look up
};

} // namespace game
