// One sample of the cue sheet (the scene "cues"): an object that shows one state of a cue
// with the look the game gives it, through the same code. The sheet sets every state side by
// side, so a screenshot of it shows whether each pair of states can be told apart (tools/cvd).
#pragma once

#include "engine/content/fields.h"

namespace game {

class CueSample : public engine::Component {
    ENGINE_COMPONENT(CueSample)
public:
    // A card price's state on this object's price label (its child "price"): "plain", "sale"
    // or "short" (the purse falls short); empty for none.
    std::string price;
    int amount = 12; // the number the price shows
    // This object is a winter marker, shown as for a turret with this winter value.
    bool isWinterMarker = false;
    float extraWinterDebuff = 0;

    void Update() override;
    void validate(engine::Validator& v) const override;

    void fields(engine::Fields& f) override {
        f("price", price)("amount", amount)("isWinterMarker", isWinterMarker)("extraWinterDebuff",
                                                                              extraWinterDebuff);
    }
};

} // namespace game
