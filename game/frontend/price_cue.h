// What a price says beyond its number: the purse falls short of it, or it is a sale price.
// The text's colour says it first; marks beside the price say the same by shape (a crossed
// coin, a sale tag), so the cue reads for a player who cannot tell red, green and black apart.
#pragma once

#include "engine/content/fields.h"

namespace game {

enum class PriceState { Plain, OnSale, CannotPay };

// On a price label: the marks shown with each state. Either may be left out; a label
// without this component shows its colour alone.
class PriceMarks : public engine::Component {
    ENGINE_COMPONENT(PriceMarks)
public:
    engine::Ref<> shortMark; // shown while the purse falls short of the price
    engine::Ref<> saleMark;  // shown on a discounted price the purse can pay

    void fields(engine::Fields& f) override { f("shortMark", shortMark)("saleMark", saleMark); }
};

// The colours of the high-contrast mode: dark enough on the light card and plate for the
// number to stand out, and apart from each other in lightness as well as hue.
engine::Color highContrastPriceColor(PriceState state);

// Shows the marks of `state` on `label` and, in the high-contrast mode, gives its text the
// high-contrast colour. Called after the caller has set the text's ordinary colour.
void showPriceCue(engine::GameObject& label, PriceState state);

} // namespace game
