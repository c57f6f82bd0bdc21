// Damage to grown crops: the grace time after a hit, the hit flash, the gourd's save and the
// death of a crop.
#include "engine/core/runtime.h"

#include "game/abilities/crop_kinds.h"
#include "game/crops/fall.h"
#include "game/crops/flash.h"
#include "game/crops/placement.h"
#include "game/crops/plant.h"
#include "game/crops/plant_ctrl.h"
#include "game/frontend/music.h"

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
    if (health <= _damage && !savedByGourd()) die();
    setFlash(gameObject(), kHitFlash);
    co_await engine::seconds(kHitFlashTime);
    setFlash(gameObject(), 0);
    co_await engine::seconds(kGraceAfterFlash);
    isHurt = false;
    // A crop still hurt gets a fresh bar on its next frame.
    removeAndForget(scene(), _healthBar);
}

bool Plant::savedByGourd() {
    if (dead_) return false;
    Gourd* saver = gameObject().getComponent<Gourd>();
    if (saver) {
        // A gourd saves itself whatever its level, while it has a charge.
        if (saver->gourdNum < 1) return false;
    } else if (auto* registry = PlantCtrl::Instance()) {
        // Otherwise the first gourd of level 2 or 3 with a charge left, in registry order.
        for (auto& entry : registry->plantPool) {
            engine::GameObject* o = entry.get();
            Gourd* g = o ? o->getComponent<Gourd>() : nullptr;
            Plant* p = g ? o->getComponent<Plant>() : nullptr;
            if (p && g->gourdNum >= 1 && (p->level == 3 || p->level == 2)) {
                saver = g;
                break;
            }
        }
    }
    if (!saver) return false;
    AddHealth(fullHealth, 0);
    saver->gourdNum -= 1;
    return true;
}

void Plant::die() {
    if (dead_) return; // a second hit during the fade changes nothing more
    dead_ = true;
    fadeAndRemove(gameObject());
    if (auto* registry = PlantCtrl::Instance()) registry->removeCrop(gameObject());
    playCue(cue::CropLost);
}

} // namespace game
