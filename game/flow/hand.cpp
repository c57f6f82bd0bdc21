#include "game/flow/hand.h"

#include "engine/content/validator.h"
#include "engine/core/runtime.h"
#include "engine/media/sprite.h"
#include "engine/ui/press_router.h"

#include "game/flow/carry_origin.h"
#include "game/flow/follow_mouse.h"
#include "game/flow/hand_steering.h"
#include "game/frontend/part.h"
#include "game/match/match.h"

namespace game {

Hand* Hand::Instance() {
    return findService<Hand>();
}

void Hand::Awake() {
    if (input().touchMode) isMobile = true; // started with --touch (or on a touch screen)
    scene().hideCursor = true;
    if (auto* pointer = partOf(pointerImage, gameObject(), 2)) pointer->setActive(!isMobile);
}

void Hand::validate(engine::Validator& v) const {
    requirePart(v, "pointerImage", pointerImage, gameObject(), 2);
}

bool Hand::joinsPointer() {
    const auto& raw = input();
    if (isMobile) return engine::worldInput().held(); // a finger on the field, not on the UI
    // With a mouse the hand joins the pointer at the first press anywhere (a button of the UI
    // too) or as soon as the pointer moves over the window.
    if (!pointerSeen_) {
        pointerSeen_ = true;
        pointerAtStart_ = raw.pointerScreen;
    }
    const bool moved = raw.pointerScreen.x != pointerAtStart_.x || raw.pointerScreen.y != pointerAtStart_.y;
    return moved || raw.held() || raw.pressed() || raw.held(engine::Button::Secondary) ||
           raw.pressed(engine::Button::Secondary);
}

void Hand::Update() {
    if (!isFollow && joinsPointer()) isFollow = true;
    if (isFollow) {
        auto* steering = gameObject().getComponent<HandSteering>();
        engine::Vec3 p =
            steering && steering->steering() ? steering->at() : engine::worldInput().pointerWorld;
        gameObject().setPosition({p.x, p.y, 0});
    }
    // A carry that ended drops its stale reference; a carried object that went away ends the
    // carry.
    if (!havePlant && plant.get()) plant.reset();
    if (!plant.get() && havePlant) havePlant = false;
}

bool Hand::PickUp(engine::GameObject& object, engine::GameObject* origin) {
    auto* follow = object.getComponent<FollowMouse>();
    if (!follow || havePlant || plant.get()) return false;
    follow->isCarried = true;
    havePlant = true;
    plant = &object;
    origin_ = origin;
    return true;
}

void Hand::endCarry() {
    if (auto* carried = plant.get())
        if (auto* follow = carried->getComponent<FollowMouse>()) follow->isCarried = false;
    havePlant = false;
    plant.reset();
    origin_.reset();
}

void Hand::PutDown(engine::GameObject& object) {
    if (plant.get() == &object) endCarry();
}

bool Hand::GiveBack() {
    engine::GameObject* carried = plant.get();
    engine::GameObject* from = origin_.get();
    auto* origin = from ? from->getComponent<CarryOrigin>() : nullptr;
    if (!carried || !origin) return false;
    // Stop following first: a card that takes the object back removes it.
    if (auto* follow = carried->getComponent<FollowMouse>()) follow->isCarried = false;
    if (!origin->TakeBack(*carried)) {
        if (auto* follow = carried->getComponent<FollowMouse>()) follow->isCarried = true;
        return false;
    }
    endCarry();
    return true;
}

void Hand::ParkHand() {
    if (!isMobile) return;
    isFollow = false;
    gameObject().setPosition(kParkPosition);
}

void Mouse::Awake() {
    if (input().touchMode) isMobile = true;
    scene().hideCursor = true;
}

void Mouse::Update() {
    // Drawn only while the system pointer is hidden: an open menu shows the system pointer.
    if (auto* sprite = gameObject().getComponent<engine::Sprite>())
        sprite->visible = !isMobile && scene().hideCursor;
    // The pointer image shows where the hand is, however it is steered.
    engine::Vec3 p = input().pointerWorld;
    if (auto* steering = findService<HandSteering>(); steering && steering->steering()) p = steering->at();
    gameObject().setPosition({p.x, p.y, 0});
    // On the canvas the pointer stays the last child, so it draws above panels spawned later.
    if (auto* parent = gameObject().parent();
        parent && gameObject().siblingIndex() + 1 != static_cast<int>(parent->childCount()))
        gameObject().setAsLastSibling();
}

} // namespace game
