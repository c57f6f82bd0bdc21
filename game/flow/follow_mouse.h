// The carried object's side of carrying: while isCarried is set the object follows the
// pointer and is what the hand carries. Only the hand's carry operations set or clear the
// flag (Hand::PickUp, PutDown, GiveBack). A bought object remembers its shop card until
// its first sowing.
#pragma once

#include "engine/content/fields.h"

namespace game {

class FollowMouse : public engine::Component {
    ENGINE_COMPONENT(FollowMouse)
public:
    bool isCarried = false;
    engine::Ref<> card;

    // Follows the pointer while carried and turns the cancel input into the hand's Cancel.
    void Update() override;
    // The player's cancel of this object: the hand gives it back to where it came from.
    void Cancel();

    void fields(engine::Fields& f) override { f("isFollowMouse", isCarried)("card", card); }

    // How far above the field a carried object is drawn, so it shows over the crops it passes.
    static constexpr int kCarryLift = 40;

private:
    void lift(bool up);
    bool lifted_ = false;
};

} // namespace game
