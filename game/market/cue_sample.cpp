/*
 * Redraws a sample from its fields each frame: a winter marker when flagged, and a price label
 * whose state word is parsed by the same helper that validation uses, so both accept the same
 * words.
 */
#include "game/market/cue_sample.h"

#include "engine/content/validator.h"
#include "engine/ui/text.h"

#include "game/combat/winter_marker.h"
#include "game/frontend/price_cue.h"
#include "game/market/plant_choose.h"

namespace game {

namespace {
// An unknown name returns false and leaves `state` unset, so callers must test the result before
// reading it.
bool priceState(const std::string& name, PriceState& state) {
    if (name == "plain")
        state = PriceState::Plain;
    else if (name == "sale")
        state = PriceState::OnSale;
    else if (name == "short")
        state = PriceState::CannotPay;
    else
        return false;
    return true;
}
} // namespace

void CueSample::validate(engine::Validator& v) const {
    PriceState state;
    if (!price.empty())
        v.field("price").require(priceState(price, state),
                                 "expected \"plain\", \"sale\" or \"short\", got \"" + price + "\"");
}

void CueSample::Update() {
    if (isWinterMarker) showWinterMarker(gameObject(), extraWinterDebuff);
    PriceState state;
    if (price.empty() || !priceState(price, state)) return;
    engine::GameObject* label = gameObject().findChild("price");
    auto* text = label ? label->getComponent<engine::Text>() : nullptr;
    if (!text) return;
    text->text = std::to_string(amount);
    // The ordinary colour goes first, since showPriceCue may replace it in the high-contrast mode.
    text->color = PlantChoose::priceColor(state);
    showPriceCue(*label, state);
}

} // namespace game
