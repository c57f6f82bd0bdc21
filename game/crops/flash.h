// The flash parameter of crop, seed, enemy and stall sprites: 0 normal, 0.4 hover
// highlight, 0.8 hit flash.
#pragma once

#include "engine/core/game_object.h"
#include "engine/media/sprite.h"

namespace game {

inline constexpr const char* kFlash = "_FlashAmount";
inline constexpr float kHoverFlash = 0.4f;
inline constexpr float kHitFlash = 0.8f;

// The object's own sprite, or the first one below it.
inline engine::Sprite* mainSprite(engine::GameObject& object) {
    return object.getComponentInChildren<engine::Sprite>();
}

inline void setFlash(engine::GameObject& object, float amount) {
    if (auto* sprite = mainSprite(object)) sprite->setFloat(kFlash, amount);
}

} // namespace game
