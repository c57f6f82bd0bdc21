// A per-scene service that the frame loop steps and that hears about object activity and
// removal (physics, tweens). Lets the core stay free of those layers.
#pragma once

namespace engine {

class GameObject;
class Component;
struct Time;
struct Input;

class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    virtual void onActivityChanged(GameObject&, bool /*activeNow*/) {}
    virtual void onRemoving(GameObject&) {}
    virtual void onComponentAdded(Component&) {}
    virtual void inputStep(const Input&) {}  // right after input, before Start (UI pointer)
    virtual void physicsStep(const Time&) {} // frame step 4
    virtual void tweenStep(const Time&) {}   // frame step 7
};

} // namespace engine
