// Carrying: while isFollowMouse is set the object follows the pointer and is what the hand
// carries. A bought object remembers its shop card, so cancelling refunds the card's price.
#pragma once

#include "engine/content/fields.h"

namespace game {

class FollowMouse : public engine::Component {
    ENGINE_COMPONENT(FollowMouse)
public:
    bool isFollowMouse = false;
    engine::Ref<> card;

    void Update() override;
    // Ends a purchase: refunds and removes the object when its card still exists.
    void Cancel();

    void fields(engine::Fields& f) override { f("isFollowMouse", isFollowMouse)("card", card); }

    // How far above the field a carried object is drawn, so it shows over the crops it passes.
    static constexpr int kCarryLift = 40;

private:
    void lift(bool up);
    bool lifted_ = false;
};

} // namespace game
