/*
 * Keeps the runtime's speed factor and the label in step with one field, which both the toggle and
 * the scene's start pass through apply.
 */
#include "game/menus/game_speed.h"

#include "engine/content/validator.h"
#include "engine/core/runtime.h"

#include "game/frontend/controls.h"

namespace game {

void GameSpeed::validate(engine::Validator& v) const {
    v.field("speed").require(speed == 1 || speed == kFast, "expected 1 or 2, got " + std::to_string(speed));
}

// Applied at once, so a factor left by the previous scene is overwritten.
void GameSpeed::Awake() {
    apply();
}

void GameSpeed::Update() {
    if (input().tabPressed || controls::pressed(controls::kSpeed)) Toggle();
}

void GameSpeed::Toggle() {
    speed = speed == 1 ? kFast : 1;
    apply();
}

void GameSpeed::apply() {
    runtime().time().speed = speed;
    bool fast = speed != 1;
    if (auto* text = label.get()) {
        text->text = fast ? "×2" : "×1";
        text->color = fast ? fastColor : normalColor;
    }
}

} // namespace game
