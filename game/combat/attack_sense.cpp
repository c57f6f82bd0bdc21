/*
 * Gives the player feedback through timed effects: a freeze of game time, a camera shake, and a
 * target that swells and shrinks back. The first two are sequences that suspend between steps, and
 * isShake admits one shake at a time.
 */
#include "game/combat/attack_sense.h"

#include "engine/core/runtime.h"
#include "engine/media/camera.h"
#include "engine/tween/tween.h"

#include "game/match/match.h"

namespace game {

AttackSense* AttackSense::Instance() {
    return findService<AttackSense>();
}

engine::Sequence AttackSense::hitPause(int duration) {
    runtime().time().timeScale = 0;
    // The wait has to run on real time, because scaled time stands still at scale 0 and would
    // never end it. A duration of 6 gives 0.1 s.
    co_await engine::realSeconds(static_cast<float>(duration) / 60.0f);
    runtime().time().timeScale = 1;
}

engine::Sequence AttackSense::shake(float duration, float strength) {
    isShake = true;
    auto* main = scene().findObjectOfType<engine::Camera>();
    engine::Ref<> camera(main ? &main->gameObject() : nullptr);
    engine::Vec3 p0 = camera ? camera->position() : engine::Vec3{};
    float remaining = duration;
    while (remaining > 0) {
        // Each offset starts from the saved p0, so the camera doesn't drift; the reference is
        // checked again because the camera can go between frames.
        if (auto* cam = camera.get())
            cam->setPosition(p0 + runtime().effectsRandom().insideUnitSphere() * strength);
        remaining -= time().deltaTime;
        co_await engine::nextFrame();
    }
    if (auto* cam = camera.get()) cam->setPosition(p0);
    isShake = false;
}

void refusalShake() {
    if (auto* a = service<AttackSense>()) a->CameraShake(0.12f, 0.11f);
}

void refusalFlash(engine::GameObject* target, float rest) {
    engine::Scene* scene = target ? target->scene() : nullptr;
    if (!scene) return;
    // An earlier flash may still be shrinking the target and would compete for its scale. With
    // rest 1 the size jumps to 1.6 and returns to 1.
    if (auto* tweens = scene->system<engine::Tweens>()) tweens->killAll(*target);
    constexpr float kSwell = 1.6f, kBackTime = 0.35f;
    target->localScale = {rest * kSwell, rest * kSwell, 1};
    engine::tween::scale(*target, rest, kBackTime).realTime();
}

} // namespace game
