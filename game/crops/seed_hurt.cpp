// Damage to sown seeds: a longer grace time than crops, no sound of its own, no health bar
// and no saving; a seed that falls frees its plot once it is gone.
#include "engine/core/runtime.h"

#include "game/crops/fall.h"
#include "game/crops/flash.h"
#include "game/crops/seed.h"
#include "game/flow/hand.h"
#include "game/frontend/music.h"
#include "game/match/match.h"

namespace game {

namespace {
constexpr float kGraceAfterFlash = 0.85f; // hits are ignored for 1 s in all
} // namespace

engine::Sequence Seed::_Hurt(float damage) {
    if (isHurt) co_return;
    isHurt = true;
    health -= damage;
    if (health <= damage && !dead_) {
        dead_ = true;
        if (auto* hand = service<Hand>()) hand->PutDown(gameObject());
        fadeAndRemove(gameObject());
        playCue(cue::CropLost);
        stopCue(cue::Watering); // the player may have been watering it
    }
    co_await hitFlashAndGrace(*this, isHurt, kGraceAfterFlash);
}

} // namespace game
