#include "game/flow/follow_mouse.h"

#include "engine/core/runtime.h"
#include "engine/media/sprite.h"
#include "engine/ui/press_router.h"

#include "game/flow/hand.h"
#include "game/flow/hand_actions.h"
#include "game/match/match.h"

namespace game {

void FollowMouse::lift(bool up) {
    if (lifted_ == up) return;
    lifted_ = up;
    if (auto* sprite = gameObject().getComponentInChildren<engine::Sprite>())
        sprite->sortingOrder += up ? kCarryLift : -kCarryLift;
}

void FollowMouse::Update() {
    lift(isCarried);
    if (!isCarried) return;
    engine::Vec3 p = input().pointerWorld;
    gameObject().setPosition({p.x, p.y, 0});
    auto* hand = service<Hand>();
    if (!hand) return;
    // The hand's action this frame is to give this object back (a cancel, or in touch mode a
    // finger lifted where nothing takes it).
    if (auto* actions = service<HandActions>();
        actions && actions->granted(hand::Action::GiveBack, gameObject()))
        Cancel();
}

void FollowMouse::Cancel() {
    auto* hand = service<Hand>();
    if (hand && hand->plant.get() == &gameObject()) hand->Cancel();
}

} // namespace game
