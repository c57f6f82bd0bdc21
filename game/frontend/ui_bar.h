// The game's UI bars (clearing, growth, water, health): a group whose child 1 is the fill.
#pragma once

#include "engine/core/game_object.h"
#include "engine/ui/image.h"

namespace game {

inline void setBarFill(engine::GameObject* bar, float amount) {
    if (auto* fill = bar ? bar->child(1) : nullptr)
        if (auto* image = fill->getComponent<engine::Image>()) image->fillAmount = amount;
}

} // namespace game
