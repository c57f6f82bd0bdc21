// Sizes a piece of the HUD or a panel by the player's UI scale (the stored "uiScale", 100 to
// 150 percent). The object grows about `pivot`, a world point that stays where it is: the
// screen corner or edge the piece sits at, so a grown HUD stays on screen and pieces sharing
// a pivot keep their places to each other. The change is applied on top of what the object
// has (a moving panel keeps moving), so it belongs on objects whose scale nothing animates.
#pragma once

#include "engine/content/fields.h"

namespace game {

class UiScale : public engine::Component {
    ENGINE_COMPONENT(UiScale)
public:
    engine::Vec2 pivot{0, 0};
    // The largest factor this piece takes, for one with little room around it (the shop bar
    // under the field): at a larger UI scale it stays at this.
    float limit = 1.5f;

    void Awake() override { apply(); }
    void Update() override { apply(); }

    void validate(engine::Validator& v) const override;
    void fields(engine::Fields& f) override { f("pivot", pivot)("limit", limit)("applied", applied); }
    // The factor the object carries at the stored UI scale.
    float factor() const;

private:
    void apply();
    float applied = 1; // the factor the object carries now
};

} // namespace game
