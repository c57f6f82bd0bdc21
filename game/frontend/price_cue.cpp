/*
 * Shows a price's state on its label by switching two mark objects and, in high contrast, by
 * colouring the text as well.
 */
#include "game/frontend/price_cue.h"

#include "engine/ui/text.h"

#include "game/frontend/options.h"

namespace game {

engine::Color highContrastPriceColor(PriceState state) {
    switch (state) {
    case PriceState::CannotPay:
        return {0.62f, 0, 0, 1};
    case PriceState::OnSale:
        return {0, 0.36f, 0.1f, 1};
    case PriceState::Plain:
        break;
    }
    return {0, 0, 0, 1};
}

namespace {
void showMark(const engine::Ref<>& mark, bool on) {
    // Calls setActive only on a change, so repeated calls with the same state leave the mark
    // alone.
    if (auto* m = mark.get(); m && m->activeSelf() != on) m->setActive(on);
}
} // namespace

void showPriceCue(engine::GameObject& label, PriceState state) {
    if (auto* marks = label.getComponent<PriceMarks>()) {
        // Both marks are set on each call, so one left from an earlier state goes off; Plain
        // clears both.
        showMark(marks->shortMark, state == PriceState::CannotPay);
        showMark(marks->saleMark, state == PriceState::OnSale);
    }
    if (options::highContrastOn())
        if (auto* text = label.getComponent<engine::Text>()) text->color = highContrastPriceColor(state);
}

} // namespace game
