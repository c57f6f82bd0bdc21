#include "app/autoplay/controller.h"

#include "engine/core/runtime.h"
#include "engine/core/scene.h"

#include "game/flow/hand.h"
#include "game/flow/hand_steering.h"
#include "game/frontend/controls.h"

#include <cmath>

namespace app {

namespace {
constexpr int kSettleFrames = 3;      // the hand reaches the stop and its contacts start
constexpr double kRestSeconds = 0.15; // between two gestures
constexpr double kTravelSeconds = 6;  // a stop not reached by then is given up
constexpr float kNear = 0.05f;        // the hand is at the stop
constexpr float kStopReach = 0.6f;    // a gesture this close to a stop is meant for it

float apart(engine::Vec3 a, engine::Vec3 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

game::HandSteering* steeringOf(engine::Scene* scene) {
    game::Hand* hand = scene ? scene->findObjectOfType<game::Hand>() : nullptr;
    return hand ? hand->gameObject().getComponent<game::HandSteering>() : nullptr;
}

// Where keys and pad put the hand now (where the hand is, before they take it over).
engine::Vec3 handAt(game::HandSteering& steering) {
    return steering.steering() ? steering.at() : steering.gameObject().position();
}

// The stop a gesture at `where` is meant for, if one is close enough.
std::optional<engine::Vec3> stopFor(const std::vector<engine::Vec3>& stops, engine::Vec3 where) {
    std::optional<engine::Vec3> best;
    for (const auto& s : stops)
        if (apart(s, where) <= kStopReach && (!best || apart(s, where) < apart(*best, where))) best = s;
    return best;
}
} // namespace

void Controller::enter(Phase p, double now) {
    phase_ = p;
    phaseStart_ = now;
    frames_ = 0;
}

void Controller::start(const Gesture& g, double now) {
    gesture_ = g;
    goal_.reset();
    enter(g.secondary ? Phase::Settle : Phase::Travel, now);
}

void Controller::startMenuAccept(double now) {
    taps_ = 2;
    enter(Phase::Menu, now);
}

void Controller::hold(engine::Runtime& runtime, const char* action, bool down) {
    const engine::ActionBinding* b = game::controls::bindings().find(action);
    if (!b) return;
    engine::Input& in = runtime.input();
    if (device_ == Device::Keys && b->keys[0] != 0) {
        if (down)
            in.keyDown(b->keys[0]);
        else
            in.keyUp(b->keys[0]);
    } else if (device_ == Device::Pad && b->pad) {
        if (down)
            in.padDown(*b->pad);
        else
            in.padUp(*b->pad);
    }
}

// Down this frame, up the next (step() lets go of it).
void Controller::tap(engine::Runtime& runtime, const char* action) {
    hold(runtime, action, true);
    const engine::ActionBinding* b = game::controls::bindings().find(action);
    if (!b) return;
    lastTap_ = device_ == Device::Keys ? b->keys[0] : b->pad ? 1000 + static_cast<int>(*b->pad) : 0;
    keyDown_ = true;
}

void Controller::step(engine::Runtime& runtime, double now) {
    engine::Input& in = runtime.input();
    ++frames_;
    if (keyDown_) {
        if (lastTap_ >= 1000)
            in.padUp(static_cast<engine::PadButton>(lastTap_ - 1000));
        else
            in.keyUp(lastTap_);
        keyDown_ = false;
        return; // one frame up before anything else goes down
    }
    game::HandSteering* steering = steeringOf(runtime.scene());
    switch (phase_) {
    case Phase::Idle:
        break;
    case Phase::Menu:
        if (taps_ > 0 && frames_ >= 2) {
            tap(runtime, game::controls::kMenuAccept);
            --taps_;
            frames_ = 0;
        } else if (taps_ == 0) {
            enter(Phase::Rest, now);
        }
        break;
    case Phase::Travel: {
        if (!steering) {
            enter(Phase::Rest, now);
            break;
        }
        // The stick needs only where it goes; the keys look at the stops at every step.
        std::vector<engine::Vec3> stops;
        if (device_ == Device::Keys || !goal_) stops = game::HandSteering::stopsOf(*runtime.scene());
        if (!goal_) goal_ = stopFor(stops, gesture_.where);
        auto goal = goal_;
        engine::Vec3 at = handAt(*steering);
        if (!goal || now - phaseStart_ > kTravelSeconds) { // nowhere keys and pad can stop: given up
            in.padAxes[0] = in.padAxes[1] = 0;
            enter(Phase::Rest, now);
            break;
        }
        float left = apart(at, *goal);
        if (left <= kNear && steering->steering()) {
            in.padAxes[0] = in.padAxes[1] = 0;
            enter(Phase::Settle, now);
            break;
        }
        if (device_ == Device::Keys) {
            // The arrow whose next stop comes closest to the goal.
            static const std::pair<const char*, engine::Vec3> ways[] = {
                {game::controls::kMoveUp, {0, 1, 0}},
                {game::controls::kMoveDown, {0, -1, 0}},
                {game::controls::kMoveLeft, {-1, 0, 0}},
                {game::controls::kMoveRight, {1, 0, 0}}};
            const char* best = nullptr;
            float bestLeft = left;
            for (const auto& [action, dir] : ways)
                if (auto next = game::HandSteering::nextStop(stops, at, dir))
                    if (float d = apart(*next, *goal); d < bestLeft - 1e-3f) {
                        bestLeft = d;
                        best = action;
                    }
            if (!best) {
                enter(Phase::Rest, now); // no arrow gets nearer: given up
                break;
            }
            tap(runtime, best);
        } else {
            // The stick towards the goal, less far over as the hand comes near; let go close
            // by, the hand settles onto the stop.
            if (left < 0.25f) {
                in.padAxes[0] = in.padAxes[1] = 0;
            } else {
                float tilt = std::min(1.0f, 0.4f + left * 0.4f);
                in.padAxes[0] = (goal->x - at.x) / left * tilt;
                in.padAxes[1] = -(goal->y - at.y) / left * tilt;
            }
        }
        break;
    }
    case Phase::Settle:
        if (frames_ >= kSettleFrames) {
            if (gesture_.secondary) {
                tap(runtime, game::controls::kCancel);
                enter(Phase::Rest, now);
            } else {
                hold(runtime, game::controls::kAct, true);
                enter(Phase::Hold, now);
            }
        }
        break;
    case Phase::Hold:
        if (frames_ >= 1 && now - phaseStart_ >= gesture_.hold) {
            hold(runtime, game::controls::kAct, false);
            enter(Phase::Rest, now);
        }
        break;
    case Phase::Rest:
        if (now - phaseStart_ >= kRestSeconds) enter(Phase::Idle, now);
        break;
    }
}

} // namespace app
