// Damage to sown seeds: a longer grace time than crops, no sound of its own, no health bar
// and no saving; a seed that falls frees its plot once it is gone.
#include "engine/core/runtime.h"
#include "engine/media/sprite.h"
#include "engine/tween/tween.h"

#include "game/crops/flash.h"
#include "game/crops/seed.h"
#include "game/frontend/music.h"

namespace game {

namespace {
constexpr float kFlashTime = 0.15f;
constexpr float kGraceAfterFlash = 0.85f; // hits are ignored for 1 s in all
constexpr float kFadeTime = 0.5f;
constexpr float kRemoveAfter = 0.6f;
} // namespace

engine::Sequence Seed::_Hurt(float damage) {
    if (isHurt) co_return;
    isHurt = true;
    health -= damage;
    if (health <= damage && !dead_) {
        dead_ = true;
        if (auto* sprite = mainSprite(gameObject()))
            engine::tween::fadeSprite(sprite->gameObject(), 0, kFadeTime);
        scene().remove(&gameObject(), kRemoveAfter);
        playCue(cue::CropLost);
        stopCue(cue::Watering); // the player may have been watering it
    }
    setFlash(gameObject(), kHitFlash);
    co_await engine::seconds(kFlashTime);
    setFlash(gameObject(), 0);
    co_await engine::seconds(kGraceAfterFlash);
    isHurt = false;
}

} // namespace game
