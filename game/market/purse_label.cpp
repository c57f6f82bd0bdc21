/*
 * Polls the coin count each frame and leaves the text alone while the hand or the Text is missing.
 */
#include "game/market/purse_label.h"

#include "engine/ui/text.h"

#include "game/flow/mouse_ctrl.h"

namespace game {

void PurseLabel::Update() {
    auto* hand = MouseCtrl::Instance();
    auto* text = gameObject().getComponent<engine::Text>();
    if (hand && text) text->text = std::to_string(hand->coin);
}

} // namespace game
