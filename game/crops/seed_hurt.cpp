// Damage to sown seeds: a longer grace time than crops, no sound of its own, no health bar
// and no saving; a seed that falls frees its plot once it is gone.
#include "engine/core/runtime.h"

#include "game/crops/fall.h"
#include "game/crops/flash.h"
#include "game/crops/seed.h"
#include "game/frontend/music.h"

namespace game {

engine::Sequence Seed::_Hurt(float damage) {
    if (!landHit(isHurt, health, damage)) co_return;
    if (fells(health, damage) && fall(*this, dead_)) {
        playCue(cue::CropLost);
        stopCue(cue::Watering); // the player may have been watering it
    }
    co_await hitFlashAndGrace(*this, isHurt, kGraceAfterFlash);
}

} // namespace game
