// Hit feedback: a short freeze of game time (hit pause) and a camera shake.
#pragma once

#include "engine/content/fields.h"
#include "engine/core/sequence.h"

#include "game/frontend/options.h"

namespace game {

class AttackSense : public engine::Component {
    ENGINE_COMPONENT(AttackSense)
public:
    static AttackSense* Instance();

    bool isShake = false;

    // Stops scaled time for `duration` sixtieths of a real second, then sets the scale to 1.
    void HitPause(int duration) { hitPause(duration); }
    // Shakes the main camera by up to `strength` units for `duration` seconds of scaled time;
    // a request while a shake runs is dropped, and so is every request while the player has
    // turned screen shake off.
    void CameraShake(float duration, float strength) {
        if (!isShake && options::screenShakeOn()) shake(duration, strength);
    }

    void fields(engine::Fields& f) override { f("isShake", isShake); }

private:
    engine::Sequence hitPause(int duration);
    engine::Sequence shake(float duration, float strength);
};

// The refusal shake (not enough coins), skipped in scenes without hit feedback.
void refusalShake();
// The refusal seen without the shake too: `target` (the price that could not be paid) jumps
// to a larger size and shrinks back to `rest` in real time.
void refusalFlash(engine::GameObject* target, float rest = 1);

} // namespace game
