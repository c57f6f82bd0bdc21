// What crops and seeds share when they are hit and when they fall.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/sequence.h"

namespace game {

// How long a hit shows its flash.
inline constexpr float kHitFlashTime = 0.15f;

// A hit on a crop or seed lands unless the last one's grace still runs (`hurt` set): it sets
// `hurt` and takes `damage` from `health`. Returns whether it landed.
bool landHit(bool& hurt, float& health, float damage);

// Whether a landed hit fells it. Not "at 0": one whose health left is no more than the hit
// falls now.
inline bool fells(float health, float damage) {
    return health <= damage;
}

// The fall of the crop or seed of `owner`, once (`dead` is set by the first): it leaves the
// hand that carries it, as nobody sets down a fallen one, and fades away (fadeAndRemove).
// Returns false, doing nothing, when it had already fallen.
bool fall(engine::Component& owner, bool& dead);

// A fallen crop or seed leaves the field: every picture of it still showing fades out over
// half a second, and a little later the object is removed.
void fadeAndRemove(engine::GameObject& fallen);

// After a hit on the object of `owner` (a seed or a crop): the hit flash, then `grace` more
// seconds during which `hurt` stays set and further hits are ignored.
engine::Sequence hitFlashAndGrace(engine::Component& owner, bool& hurt, float grace);

} // namespace game
