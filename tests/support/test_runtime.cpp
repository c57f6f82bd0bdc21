/*
 * Builds an engine runtime around the given or default settings, opens an empty scene, then steps
 * it frame by frame, clearing input edges only after afterEachFrame has run, so that hook still
 * sees them.
 */
#include "support/test_runtime.h"

#include "demos/register_demos.h"

#include "engine/engine.h"

#include "game/register_game.h"

namespace testing_support {

TestRuntime::TestRuntime(const std::string& contentDir, std::unique_ptr<engine::Settings> settings) {
    engine::Runtime::Services services;
    services.settings = settings ? std::move(settings) : std::make_unique<engine::Settings>();
    services.achievements = std::make_unique<engine::LocalAchievements>();
    library_ = std::make_unique<engine::Library>(contentDir.empty() ? TERMFIELD_CONTENT_DIR : contentDir);
    runtime_ = std::make_unique<engine::Runtime>(std::move(services));
    engine::setUpRuntime(*runtime_);
    game::registerGameComponents();
    demos::registerDemoComponents();
    // An empty folder still gives a usable library() on the shipped content; the runtime is just
    // not attached to it.
    if (!contentDir.empty()) library_->attachTo(*runtime_);
    runtime_->newScene("test");
}

void TestRuntime::frames(int n, float dt) {
    for (int i = 0; i < n; ++i) {
        runtime_->frame(dt);
        if (afterEachFrame) afterEachFrame();
        runtime_->input().beginFrame(); // edges set by the test before a frame last that frame
    }
}

} // namespace testing_support
