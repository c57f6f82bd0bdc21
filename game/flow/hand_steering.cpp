#include "game/flow/hand_steering.h"

#include "engine/core/direction.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/ui/press_router.h"
#include "engine/ui/ui_pointer.h"

#include "game/flow/hand.h"
#include "game/flow/hand_actions.h"
#include "game/frontend/controls.h"
#include "game/match/match.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
float length(engine::Vec3 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}
} // namespace

std::vector<HandSteering::Stops>& HandSteering::stopLists() {
    static std::vector<Stops> lists;
    return lists;
}

void HandSteering::addStops(Stops stops) {
    auto& lists = stopLists();
    if (std::find(lists.begin(), lists.end(), stops) == lists.end()) lists.push_back(stops);
}

std::vector<engine::Vec3> HandSteering::stopsOf(engine::Scene& scene) {
    std::vector<engine::Vec3> out;
    for (Stops s : stopLists())
        s(scene, out);
    // The HUD's buttons too (the shop's refresh, the panel toggle, pause and speed): the act
    // key presses the one under the hand.
    for (const auto& t : engine::UiPointer::of(scene).focusTargets())
        if (!t.slider) out.push_back(t.centre);
    return out;
}

engine::GameObject* HandSteering::controlAt(engine::Scene& scene, engine::Vec3 at) {
    for (const auto& t : engine::UiPointer::of(scene).focusTargets())
        if (!t.slider && std::abs(t.centre.x - at.x) <= t.size.x / 2 &&
            std::abs(t.centre.y - at.y) <= t.size.y / 2)
            return t.object;
    return nullptr;
}

std::optional<engine::Vec3> HandSteering::nextStop(const std::vector<engine::Vec3>& stops, engine::Vec3 from,
                                                   engine::Vec3 direction) {
    if (auto i = engine::nearestInDirection(stops, from, direction)) return stops[*i];
    return std::nullopt;
}

engine::Vec3 HandSteering::stick() const {
    const auto& in = input();
    engine::Vec3 v{in.padAxis(engine::PadAxis::LeftX), -in.padAxis(engine::PadAxis::LeftY), 0};
    float tilt = length(v);
    if (tilt < deadZone) return {};
    // Past the dead zone the travel counts from zero, so a light push moves slowly.
    float scaled = std::min(1.0f, (tilt - deadZone) / (1 - deadZone));
    return {v.x / tilt * scaled, v.y / tilt * scaled, 0};
}

void HandSteering::takeOver() {
    if (steering_) return;
    steering_ = true;
    at_ = gameObject().position();
    tilted_ = 0;
    settled_ = false;
}

void HandSteering::Update() {
    auto* hand = service<Hand>();
    if (!hand) return;
    const auto& in = input();
    // The mouse takes the hand back as soon as it moves or presses.
    if (pointerWatch_.tookOver(in)) steering_ = false;
    // A menu over the field has the keys; the hand waits where it is. The press that closed
    // the menu is the menu's: the hand acts again once it has been let go.
    if (!scene().hideCursor) {
        waitRelease_ = true;
        return;
    }
    if (waitRelease_ && !controls::held(controls::kAct) && !controls::held(controls::kWater))
        waitRelease_ = false;

    engine::Vec3 push = stick();
    bool pushed = push.x != 0 || push.y != 0;
    if (pushed || controls::anyUsed("field")) takeOver();
    if (!steering_) return;

    const float dt = time().unscaledDeltaTime; // the cursor keeps its pace at any game speed
    struct Way {
        const char* action;
        engine::Vec3 direction;
    };
    static const Way ways[] = {{controls::kMoveUp, {0, 1, 0}},
                               {controls::kMoveDown, {0, -1, 0}},
                               {controls::kMoveLeft, {-1, 0, 0}},
                               {controls::kMoveRight, {1, 0, 0}}};
    bool stepped = false;
    for (const Way& w : ways)
        stepped = stepped || controls::pressed(w.action);
    // The stops are looked up only while the hand moves or settles: a hand at rest on a stop
    // costs nothing.
    std::vector<engine::Vec3> stops;
    if (stepped || pushed || !settled_) stops = stopsOf(scene());
    for (const Way& w : ways)
        if (controls::pressed(w.action))
            if (auto next = nextStop(stops, at_, w.direction)) {
                at_ = *next;
                settled_ = true;
            }

    if (pushed) {
        tilted_ += dt;
        settled_ = false;
        float ramp = rampSeconds > 0 ? std::min(1.0f, tilted_ / rampSeconds) : 1.0f;
        float speed = startSpeed + (topSpeed - startSpeed) * ramp;
        at_.x += push.x * speed * dt;
        at_.y += push.y * speed * dt;
        // The hand stays within reach of the field, the shop row, the stall and the HUD.
        if (!stops.empty()) {
            float minX = stops[0].x, maxX = minX, minY = stops[0].y, maxY = minY;
            for (const auto& s : stops) {
                minX = std::min(minX, s.x), maxX = std::max(maxX, s.x);
                minY = std::min(minY, s.y), maxY = std::max(maxY, s.y);
            }
            at_.x = std::clamp(at_.x, minX - 1, maxX + 1);
            at_.y = std::clamp(at_.y, minY - 1, maxY + 1);
        }
    } else if (!settled_) {
        tilted_ = 0;
        // At rest the hand settles onto the nearest stop within reach.
        const engine::Vec3* nearest = nullptr;
        float best = snapRadius;
        for (const auto& s : stops)
            if (float d = length({s.x - at_.x, s.y - at_.y, 0}); d <= best) {
                best = d;
                nearest = &s;
            }
        if (nearest) {
            float k = std::min(1.0f, snapRate * dt);
            at_.x += (nearest->x - at_.x) * k;
            at_.y += (nearest->y - at_.y) * k;
            if (best < 0.01f) at_ = *nearest;
        }
        settled_ = !nearest || best < 0.01f; // on a stop, or none within reach
    }
    at_.z = 0;
    hand->isFollow = true;
    if (waitRelease_) return;
    using namespace controls;
    const bool acting =
        held(kAct) || pressed(kAct) || released(kAct) || held(kWater) || released(kWater) || pressed(kCancel);
    if (!acting) return;
    // Over a HUD button the act key presses it, as a click would; the field sees nothing.
    if (engine::GameObject* control = controlAt(scene(), at_)) {
        if (pressed(kAct)) engine::UiPointer::click(*control);
        return;
    }
    submitGestures();
}

void HandSteering::submitGestures() {
    auto* actions = service<HandActions>();
    auto* hand = service<Hand>();
    if (!actions || !hand) return;
    const hand::Mode mode = hand->isMobile ? hand::Mode::Touch : hand::Mode::Desktop;
    const bool act = controls::held(controls::kAct), water = controls::held(controls::kWater);
    const bool actPressed = controls::pressed(controls::kAct);
    const bool released =
        (controls::released(controls::kAct) || controls::released(controls::kWater)) && !act && !water;
    // Water holds without the press that would take a card or a crop.
    std::vector<hand::Gesture> gestures = HandActions::pointerGestures(
        mode, actPressed, act || water, released, controls::pressed(controls::kCancel));
    for (hand::Gesture g : gestures)
        actions->submit(g, act || water);
}

} // namespace game
