// Pointer input for the canvas, the same headless and in a window so scripted runs can click.
//
// The frame loop steps it once per frame right after input (before Start and physics); every
// scene gets one with the standard systems:
//   - the pointer is over the UI when a pointer target of the canvas lies under it: an Image
//     or Text with raycastTarget, a Slider, or a blocking Group with a nonzero size, on active
//     objects whose Groups all block raycasts;
//   - on a primary press the topmost such target (searched in reverse draw order) takes the
//     press, so nothing drawn below it sees it; if the target or one of its ancestors, up to
//     and including the first one carrying a Group, has a ButtonBinding, that binding clicks;
//   - a press on an interactable Slider drags it while the button is held.
// Groups that are not interactable still catch the press but click and drag nothing.
// Whether a press is the UI's or the world's is decided once, by the PressRouter stepped right
// after this (press_router.h); game code reads worldInput().
#pragma once

#include "engine/core/object_handle.h"
#include "engine/core/scene_system.h"
#include "engine/ui/canvas.h"

#include <optional>
#include <vector>

namespace engine {

struct Input;
class Scene;

class UiPointer : public SceneSystem {
public:
    explicit UiPointer(Scene& scene) : scene_(scene) {}
    // The scene's UI pointer, added to the scene on first use (the frame loop's first step).
    static UiPointer& of(Scene& scene);

    // Hit-tests the pointer, clicks bindings on a press and drags the held slider.
    void step(const Input& input);
    void inputStep(const Input& input) override { step(input); }

    bool pointerOverUi() const { return over_; }
    // The object whose element lay topmost under the pointer this frame (null: none).
    GameObject* hovered() const { return hovered_.resolve(); }
    // The object of the slider being dragged (null: none).
    GameObject* dragging() const { return dragging_.resolve(); }

    // A control that keys and pads can move the focus to: one a press at its centre would
    // reach now (shown, interactable, not covered by an open panel or a blocking group).
    struct FocusTarget {
        GameObject* object = nullptr; // the object with the bindings, or the slider's
        Vec3 centre{};
        Vec2 size{}; // in world units
        bool slider = false;
    };
    // Every such control, in draw order.
    std::vector<FocusTarget> focusTargets();
    // Clicks every binding on `object`, as a press on it does.
    static void click(GameObject& object);

private:
    Scene& scene_;
    bool over_ = false;
    ObjectHandle hovered_;
    ObjectHandle dragging_;
    CanvasWalk canvas_;
};

// Whether the pointer is over the current scene's UI this frame (false without a scene).
bool pointerOverUi();

} // namespace engine
