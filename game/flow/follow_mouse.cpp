#include "game/flow/follow_mouse.h"

#include "engine/core/runtime.h"
#include "engine/media/sprite.h"
#include "engine/ui/press_router.h"

#include "game/flow/hand.h"
#include "game/match/match.h"

namespace game {

void FollowMouse::lift(bool up) {
    if (lifted_ == up) return;
    lifted_ = up;
    if (auto* sprite = gameObject().getComponentInChildren<engine::Sprite>())
        sprite->sortingOrder += up ? kCarryLift : -kCarryLift;
}

void FollowMouse::Update() {
    lift(isFollowMouse);
    if (!isFollowMouse) return;
    engine::Vec3 p = input().pointerWorld;
    gameObject().setPosition({p.x, p.y, 0});
    auto* hand = service<Hand>();
    if (!hand) return;
    // Seeds and crops run first: a release or press that sows, plants or merges has already
    // set the object down, so what reaches here is a cancel.
    bool cancel = hand->isMobile ? engine::worldInput().released()
                                 : engine::worldInput().pressed(engine::Button::Secondary);
    if (cancel) Cancel();
}

void FollowMouse::Cancel() {
    auto* hand = service<Hand>();
    if (hand && hand->plant.get() == &gameObject()) hand->Cancel();
}

} // namespace game
