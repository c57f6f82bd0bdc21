// Damage to grown crops: the grace time after a hit, the hit flash, the gourd's save and the
// death of a crop.
#include "engine/core/runtime.h"

#include "game/crops/fall.h"
#include "game/crops/flash.h"
#include "game/crops/placement.h"
#include "game/crops/plant.h"
#include "game/crops/plant_ctrl.h"
#include "game/frontend/music.h"
#include "game/match/match.h"

namespace game {

engine::Sequence Plant::_Hurt(float _damage) {
    if (!landHit(isHurt, health, _damage)) co_return;
    playCue(cue::CropHit);
    if (fells(health, _damage) && !(rescue && !dead_ && rescue(*this))) die();
    co_await hitFlashAndGrace(*this, isHurt, kGraceAfterFlash);
    // A crop still hurt gets a fresh bar on its next frame.
    removeAndForget(scene(), _healthBar);
}

void Plant::die() {
    if (!fall(*this, dead_)) return; // a second hit during the fade changes nothing more
    if (auto* registry = service<PlantCtrl>()) registry->removeCrop(gameObject());
    playCue(cue::CropLost);
}

} // namespace game
