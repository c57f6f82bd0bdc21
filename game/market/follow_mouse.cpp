#include "game/market/follow_mouse.h"

#include "engine/core/runtime.h"

#include "game/crops/flash.h"
#include "game/crops/seed.h"
#include "game/flow/mouse_ctrl.h"
#include "game/market/move_obj.h"

namespace game {

void FollowMouse::lift(bool up) {
    if (lifted_ == up) return;
    lifted_ = up;
    if (auto* sprite = mainSprite(gameObject())) sprite->sortingOrder += up ? kCarryLift : -kCarryLift;
}

void FollowMouse::Update() {
    lift(isFollowMouse);
    auto* hand = MouseCtrl::Instance();
    if (!hand) return;
    if (!isFollowMouse) {
        if (hand->plant.get() == &gameObject()) hand->plant.reset();
        return;
    }
    hand->plant = &gameObject();
    engine::Vec3 p = input().pointerWorld;
    gameObject().setPosition({p.x, p.y, 0});
    bool cancel = hand->isMobile ? input().released() : input().pressed(engine::Button::Secondary);
    if (cancel && hand->isMobile) {
        // A touch released over a free plot sows the seed instead (the seed shows its preview).
        if (auto* seed = gameObject().getComponent<Seed>(); seed && seed->_shadow.get()) cancel = false;
    }
    if (cancel) Cancel();
}

void FollowMouse::Cancel() {
    auto* hand = MouseCtrl::Instance();
    if (hand) hand->havePlant = false;
    auto* shop = card.get() ? card->getComponent<MoveObj>() : nullptr;
    if (!shop) return; // bought from a card that is gone: nothing to refund, keep carrying
    if (hand) hand->coin += shop->price;
    shop->isGet = false;
    scene().remove(&gameObject());
}

} // namespace game
