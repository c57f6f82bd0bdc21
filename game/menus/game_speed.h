// The game speed toggle of the HUD: normal or twice as fast, switched by its button and the
// Tab key. The speed is the runtime's own factor beside the time scale, so the pause menu's
// pause (scale 0) and resume (scale 1) keep it; every new scene starts at normal speed.
#pragma once

#include "engine/content/fields.h"
#include "engine/ui/text.h"

namespace game {

class GameSpeed : public engine::Component {
    ENGINE_COMPONENT(GameSpeed)
public:
    static constexpr float kFast = 2;

    float speed = 1;                 // 1 or kFast
    engine::Ref<engine::Text> label; // shows "×1" or, lit in fastColor, "×2"
    engine::Color normalColor{1, 1, 1, 1};
    engine::Color fastColor{1, 0.82f, 0.29f, 1};

    void Awake() override;
    void Update() override;
    void validate(engine::Validator& v) const override;
    // Normal to fast and back; bound to the button.
    void Toggle();

    void fields(engine::Fields& f) override {
        f("speed", speed)("label", label)("normalColor", normalColor)("fastColor", fastColor);
    }

private:
    void apply();
};

} // namespace game
