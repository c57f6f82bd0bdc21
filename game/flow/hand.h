// The hand: the in-world pointer through which the player acts. It follows the pointer and
// carries one seed or crop at a time; only its carry operations change what it carries. Its
// content name is "MouseCtrl".
#pragma once

#include "engine/content/fields.h"

namespace game {

class Hand : public engine::Component {
    ENGINE_COMPONENT_NAMED(Hand, "MouseCtrl")
public:
    // Thin accessor for code that names the hand as the content does.
    static Hand* Instance();

    bool havePlant = false;
    engine::Ref<> plant;
    bool isFollow = false;
    bool isMobile = false;
    engine::Ref<> pointerImage; // hidden on touch screens (child 2 where content names none)

    // Where the hand rests in touch mode when no touch is held.
    static constexpr engine::Vec3 kParkPosition{4.5f, 1.5f, 0};

    void Awake() override;
    void Update() override;
    void validate(engine::Validator& v) const override;

    // Touch mode only: stop following until the next touch and rest the hand aside, so that
    // hover effects end.
    void ParkHand();

    // Carrying. Only these change what the hand carries, so that after each of them havePlant
    // is true exactly when one object follows the pointer, and plant names that object.
    // Starts carrying `object` (it needs a FollowMouse), which came from `origin`: the card it
    // was bought from or the plot it was lifted off (null: nowhere to go back to). False, and
    // nothing changes, when the hand is busy or the object cannot follow.
    bool PickUp(engine::GameObject& object, engine::GameObject* origin);
    // `object`, the carried object, was set down on the field (sown, planted, merged away) or
    // sold at the stall.
    void PutDown(engine::GameObject& object);
    // The carried object goes back to its origin, which takes it (a card refunds and removes
    // it, a plot holds it again). False, and the hand keeps carrying, when the origin is gone
    // or cannot take it.
    bool GiveBack();
    // The player's cancel: the carried object is given back; a seed whose card has gone
    // stays in the hand.
    void Cancel() { GiveBack(); }
    // True while the hand carries nothing at all.
    bool empty() const { return !havePlant && !plant.get(); }

    void fields(engine::Fields& f) override {
        f("havePlant", havePlant)("plant", plant)("isFollow", isFollow)("isMobile", isMobile)("pointerImage",
                                                                                              pointerImage);
    }

private:
    void endCarry();
    // Whether the hand, not yet following, starts to follow the pointer this frame.
    bool joinsPointer();
    engine::Ref<> origin_; // where the carried object came from
    bool pointerSeen_ = false;
    engine::Vec2 pointerAtStart_{};
};

// A sprite that follows the pointer from the first frame: the pointer image of the game scene
// and the menus, hidden in touch mode. Its picture's centre is the hot spot.
class Mouse : public engine::Component {
    ENGINE_COMPONENT(Mouse)
public:
    bool isMobile = false;
    engine::Ref<> pointerImage; // hidden on touch screens (child 2 where content names none)
    void Awake() override;
    void Update() override;
    void fields(engine::Fields& f) override { f("isMobile", isMobile); }
};

} // namespace game
