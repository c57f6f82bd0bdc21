// What crops and seeds share when they are hit and when they fall.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/sequence.h"

namespace game {

// How long a hit shows its flash.
inline constexpr float kHitFlashTime = 0.15f;

// A fallen crop or seed leaves the field: every picture of it still showing fades out over
// half a second, and a little later the object is removed.
void fadeAndRemove(engine::GameObject& fallen);

// After a hit on the object of `owner` (a seed or a crop): the hit flash, then `grace` more
// seconds during which `hurt` stays set and further hits are ignored.
engine::Sequence hitFlashAndGrace(engine::Component& owner, bool& hurt, float grace);

} // namespace game
