/*
 * Holds the hit and fall steps as free functions that work on the caller's own flags and health. A
 * hit passes through landHit, which sets `hurt`, and hitFlashAndGrace clears it again; until then
 * landHit turns further hits away.
 */
#include "game/crops/fall.h"

#include "engine/core/scene.h"
#include "engine/media/sprite.h"
#include "engine/tween/tween.h"

#include "game/crops/flash.h"
#include "game/flow/hand.h"
#include "game/match/match.h"

namespace game {

namespace {
constexpr float kFadeTime = 0.5f;
// Longer than the fade, so the pictures have 0.1 seconds to spare before the object goes.
constexpr float kRemoveAfter = 0.6f;
} // namespace

void fadeAndRemove(engine::GameObject& fallen) {
    // Badges and hints fade with the crop instead of staying behind until the removal.
    std::vector<engine::GameObject*> parts{&fallen};
    // The list grows while it is walked, so the loop goes by index; an iterator could be left
    // dangling by push_back. Children of an inactive object are not reached.
    for (std::size_t i = 0; i < parts.size(); ++i) {
        for (auto* c : parts[i]->children())
            if (c->activeSelf()) parts.push_back(c);
        if (parts[i]->getComponent<engine::Sprite>()) engine::tween::fadeSprite(*parts[i], 0, kFadeTime);
    }
    fallen.scene()->remove(&fallen, kRemoveAfter);
}

bool landHit(bool& hurt, float& health, float damage) {
    if (hurt) return false;
    hurt = true;
    health -= damage;
    return true;
}

bool fall(engine::Component& owner, bool& dead) {
    if (dead) return false;
    dead = true;
    if (auto* hand = service<Hand>()) hand->PutDown(owner.gameObject());
    fadeAndRemove(owner.gameObject());
    return true;
}

engine::Sequence hitFlashAndGrace(engine::Component& owner, bool& hurt, float grace) {
    setFlash(owner.gameObject(), kHitFlash);
    co_await engine::seconds(kHitFlashTime);
    setFlash(owner.gameObject(), 0);
    co_await engine::seconds(grace);
    hurt = false;
}

} // namespace game
