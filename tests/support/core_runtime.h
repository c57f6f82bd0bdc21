// A runtime of the engine core alone, for tests that link nothing but the core: an empty
// current scene with no standard systems, in-memory settings, and frames on demand.
#pragma once

#include "engine/core/runtime.h"
#include "engine/core/scene.h"

namespace testing_support {

class CoreRuntime {
public:
    CoreRuntime() { runtime_.newScene("test"); }

    engine::Runtime& rt() { return runtime_; }
    engine::Scene& scene() { return *runtime_.scene(); }
    engine::Scene& newScene(const std::string& name = "test") { return runtime_.newScene(name); }

    // Runs n frames of dt real seconds each; button edges set before a frame last that frame.
    void frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) {
            runtime_.frame(dt);
            runtime_.input().beginFrame();
        }
    }
    void frame(float dt = 1.0f / 60.0f) { frames(1, dt); }

private:
    engine::Runtime runtime_;
};

} // namespace testing_support
