// One decision per press: the canvas or the world.
//
// The frame loop steps the router right after the canvas pointer (UiPointer), once per frame:
//   - a press that begins while the pointer is over the UI (a control under it, or a blocking
//     group such as an open menu covering it) belongs to the UI; the canvas pointer clicks or
//     drags with it, and the world never sees it: not its press, its hold or its release;
//   - any other press belongs to the world;
//   - the decision holds until that button goes up, so a slider dragged onto the field does
//     not clear ground, and a press begun on the field that slides under a panel keeps going.
// Game rules read buttons through worldInput(), the frame's input with the UI's presses taken
// out; the pointer position is the same in both.
#pragma once

#include "engine/core/scene_system.h"
#include "engine/platform/input.h"

namespace engine {

class Scene;

class PressRouter : public SceneSystem {
public:
    explicit PressRouter(Scene& scene) : scene_(scene) {}

    // Routes this frame's buttons; `overUi` says whether the pointer is over the UI now.
    void route(const Input& input, bool overUi);
    void inputStep(const Input& input) override;

    // The frame's input as the world sees it.
    const Input& world() const { return world_; }
    // Whether the UI owns the current (or just ended) press of `b`.
    bool uiOwns(Button b) const { return uiOwns_[static_cast<int>(b)]; }

private:
    Scene& scene_;
    Input world_;
    bool uiOwns_[2] = {false, false};
};

// The current scene's world input (the raw input where no router runs).
const Input& worldInput();

} // namespace engine
