// Menus by keys and game controller: the menu actions move a visible focus from control to
// control (the nearest in the pressed direction, among those a click could reach now), accept
// presses the focused one as a click does, and left and right move a focused slider. The left
// stick flicked works as the D-pad.
//
// The focus shows from the first menu key or button on and hides when the mouse moves or
// clicks. When a panel opens over the focus, the focus goes to the panel's first control;
// when the panel closes it comes back to where it was. In a match the menus have the keys only
// while one covers the field (the system pointer shows); otherwise the hand has them.
//
// `ring` is an object with four children (the frame's top, bottom, left and right bars), laid
// around the focused control each frame.
#pragma once

#include "engine/content/fields.h"
#include "engine/core/object_handle.h"
#include "engine/platform/input.h"

#include <vector>

namespace game {

class MenuFocus : public engine::Component {
    ENGINE_COMPONENT(MenuFocus)
public:
    engine::Ref<> ring;
    float thickness = 0.07f; // of the ring's bars, world units
    float margin = 0.08f;    // between the control and the ring

    void Awake() override;
    void Update() override;
    void validate(engine::Validator& v) const override;

    // The focused control while the focus shows (null otherwise).
    engine::GameObject* focused() const { return shown_ ? focused_.resolve() : nullptr; }
    // Whether menus have the keys in this scene now.
    bool menusActive();

    void fields(engine::Fields& f) override { f("ring", ring)("thickness", thickness)("margin", margin); }

private:
    void showRing(bool on, engine::Vec3 centre = {}, engine::Vec2 size = {});

    bool shown_ = false;
    engine::ObjectHandle focused_;
    std::vector<engine::ObjectHandle> before_; // where the focus was when panels opened over it
    std::vector<engine::ObjectHandle> known_;  // the controls reachable last frame
    engine::PointerWatch pointerWatch_;
    bool stickOver_ = false; // the stick is flicked over; it steps again once back
};

} // namespace game
