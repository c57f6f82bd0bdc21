#include "app/autoplay/pointer.h"

#include "engine/core/runtime.h"
#include "engine/media/camera.h"

namespace app {

namespace {
constexpr int kSettleFrames = 3;      // the hand reaches the pointer and its contacts start
constexpr double kRestSeconds = 0.15; // between two gestures, as a quick player would
} // namespace

void Pointer::enter(Phase p, double now) {
    phase_ = p;
    phaseStart_ = now;
    frames_ = 0;
}

void Pointer::start(const Gesture& g, double now) {
    gesture_ = g;
    placed_ = true;
    enter(Phase::Settle, now);
}

void Pointer::step(engine::Runtime& runtime, double now) {
    engine::Input& input = runtime.input();
    ++frames_;
    const bool touch = input.touchMode;
    bool pressNow = false, releaseNow = false;
    switch (phase_) {
    case Phase::Idle:
        break;
    case Phase::Settle:
        if (touch || frames_ >= kSettleFrames) {
            pressNow = true;
            enter(Phase::Hold, now);
        }
        break;
    case Phase::Hold:
        if (frames_ >= 1 && now - phaseStart_ >= gesture_.hold) {
            if (gesture_.dragTo) {
                // Still down, the finger moves on; it lifts once the hand has arrived.
                gesture_.where = *gesture_.dragTo;
                gesture_.dragTo.reset();
                gesture_.hold = 0;
                phaseStart_ = now;
                frames_ = -kSettleFrames;
            } else {
                releaseNow = true;
                enter(Phase::Rest, now);
            }
        }
        break;
    case Phase::Rest:
        if (now - phaseStart_ >= kRestSeconds) enter(Phase::Idle, now);
        break;
    }

    // The bot owns the pointer and both buttons: a real mouse over the window is overruled.
    if (placed_) {
        input.pointerWorld = {gesture_.where.x, gesture_.where.y, 0};
        if (auto* cam = runtime.scene() ? runtime.scene()->findObjectOfType<engine::Camera>() : nullptr)
            input.pointerScreen = cam->worldToScreen(input.pointerWorld, engine::kViewSize);
    }
    const int mine = gesture_.secondary ? 1 : 0;
    for (int b = 0; b < 2; ++b)
        input.buttons[b] = {b == mine && phase_ == Phase::Hold, b == mine && pressNow,
                            b == mine && releaseNow};
}

} // namespace app
