// A runtime for tests: engine and game types registered, an in-memory settings store, and
// helpers to run frames with scripted buttons.
#pragma once

#include "engine/content/library.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"

#include <functional>
#include <memory>
#include <string>

namespace testing_support {

class TestRuntime {
public:
    // With a content folder, scenes and templates load from it.
    explicit TestRuntime(const std::string& contentDir = "",
                         std::unique_ptr<engine::Settings> settings = nullptr);

    engine::Runtime& rt() { return *runtime_; }
    engine::Scene& scene() { return *runtime_->scene(); }
    engine::Library& library() { return *library_; }
    engine::Scene& newScene(const std::string& name = "test") { return runtime_->newScene(name); }

    // Runs n frames of dt real seconds each; button edges set before a frame last that frame.
    void frames(int n, float dt = 1.0f / 60.0f);
    void frame(float dt = 1.0f / 60.0f) { frames(1, dt); }

    // Runs after every frame that frames() steps (fixtures check invariants here).
    std::function<void()> afterEachFrame;

private:
    std::unique_ptr<engine::Library> library_;
    std::unique_ptr<engine::Runtime> runtime_;
};

} // namespace testing_support
