// Advances every Animator of a scene once a frame, in the tween step (frame step 7), so clips
// see the flags and triggers that this frame's updates set. Animators of inactive objects
// stand still (and are back in their default state, see Animator::OnDisable).
#pragma once

#include "engine/core/object_handle.h"
#include "engine/core/scene_system.h"

#include <vector>

namespace engine {

class Animator;

class AnimationPlayback : public SceneSystem {
public:
    void onComponentAdded(Component& component) override;
    void tweenStep(const Time& time) override;
    std::size_t count() const { return animators_.size(); }

private:
    // The handle proves the object (and so its animator) still exists before the pointer is
    // used; components live as long as their object.
    struct Entry {
        ObjectHandle object;
        Animator* animator;
    };
    std::vector<Entry> animators_;
};

} // namespace engine
