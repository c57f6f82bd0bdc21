// The game's UI bars (clearing, growth, water, health): a group whose fill image shows the
// amount. The bar names its fill (UiBar's "fill"); a bar that names none fills its child 1.
#pragma once

#include "engine/content/fields.h"
#include "engine/content/validator.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"

#include "game/frontend/part.h"

namespace game {

class UiBar : public engine::Component {
    ENGINE_COMPONENT(UiBar)
public:
    engine::Ref<> fill; // the image that shows the amount (child 1 where content names none)

    void validate(engine::Validator& v) const override {
        requirePart<engine::Image>(v, "fill", fill, gameObject(), 1);
    }
    void fields(engine::Fields& f) override { f("fill", fill); }
};

// The fill image of `bar`.
inline engine::GameObject* barFill(const engine::GameObject& bar) {
    const auto* named = bar.getComponent<UiBar>();
    return named ? partOf(named->fill, bar, 1) : bar.child(1);
}

inline void setBarFill(engine::GameObject* bar, float amount) {
    if (auto* fill = bar ? barFill(*bar) : nullptr)
        if (auto* image = fill->getComponent<engine::Image>()) image->fillAmount = amount;
}

// The bar template `bar`, named by the field that `v` reports at, has a fill image.
inline void requireBarFill(const engine::Validator& v, const engine::GameObject& bar) {
    if (bar.getComponent<UiBar>()) return; // the bar checks the fill it names itself
    v.requireChild<engine::Image>(bar, 1);
}

} // namespace game
