// Damage to grown crops: the grace time after a hit, the hit flash, the gourd's save and the
// death of a crop.
#include "engine/core/runtime.h"

#include "game/crops/fall.h"
#include "game/crops/flash.h"
#include "game/crops/placement.h"
#include "game/crops/plant.h"
#include "game/crops/plant_ctrl.h"
#include "game/flow/hand.h"
#include "game/frontend/music.h"
#include "game/match/match.h"

namespace game {

namespace {
constexpr float kGraceAfterFlash = 0.35f; // hits are ignored for 0.5 s in all
} // namespace

engine::Sequence Plant::_Hurt(float _damage) {
    if (isHurt) co_return;
    isHurt = true;
    health -= _damage;
    playCue(cue::CropHit);
    // Not "at 0": a crop whose health left is no more than this hit falls now.
    if (health <= _damage && !(rescue && !dead_ && rescue(*this))) die();
    co_await hitFlashAndGrace(*this, isHurt, kGraceAfterFlash);
    // A crop still hurt gets a fresh bar on its next frame.
    removeAndForget(scene(), _healthBar);
}

void Plant::die() {
    if (dead_) return; // a second hit during the fade changes nothing more
    dead_ = true;
    // A crop that falls in the hand leaves it: nobody sets down a dead crop.
    if (auto* hand = service<Hand>()) hand->PutDown(gameObject());
    fadeAndRemove(gameObject());
    if (auto* registry = service<PlantCtrl>()) registry->removeCrop(gameObject());
    playCue(cue::CropLost);
}

} // namespace game
