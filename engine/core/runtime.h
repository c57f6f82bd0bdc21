// The frame loop and the services every scene shares: time, input, stored settings, random,
// achievements, and scene loading by build index.
//
// One frame, in this order (tests rely on it):
//   1 input   the backend fed this frame's events into input() before frame() was called
//   2 time    real delta (capped), scaled delta = real x time scale
//   2b canvas the UI pointer hit-tests the canvas: button clicks, slider drags
//   3 Start   for components created since the last frame
//   4 physics step with the scaled delta (none at scale 0), then contact events
//   5 Update  of active components, by execution order
//   6 sequences whose wait is over, delayed calls, delayed removals
//   7 tweens
//   8 end of frame: removals (OnDestroy, then gone), then a pending scene load
// Drawing (window backend only) follows.
#pragma once

#include "engine/core/frame_stats.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/platform/achievements.h"
#include "engine/platform/calendar.h"
#include "engine/platform/display.h"
#include "engine/platform/input.h"
#include "engine/platform/random.h"
#include "engine/platform/settings.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Runtime {
public:
    struct Services {
        std::unique_ptr<Settings> settings;
        std::unique_ptr<AchievementPlatform> achievements;
        std::uint32_t seed = 1;
        std::optional<CalendarDay> today; // none: the wall clock's, read once at the start
    };
    // Fills a fresh, already current scene with the content of a build index.
    using SceneFactory = std::function<void(Scene&, int index)>;

    Runtime();
    explicit Runtime(Services services);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The runtime that is running now (there is one per process in the game).
    static Runtime* current();

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Input& input() { return input_; }
    const Input& input() const { return input_; }
    Settings& settings() { return *settings_; }
    Display& display() { return display_; }
    Random& random() { return random_; }
    // The calendar day this run takes as today (the same all run long).
    const CalendarDay& today() const { return today_; }
    // A second stream for looks only (particles), so what is drawn on screen never changes
    // the game's own draws for a given seed.
    Random& effectsRandom() { return effectsRandom_; }
    AchievementPlatform& achievements() { return *achievements_; }
    void setAchievements(std::unique_ptr<AchievementPlatform> platform) {
        achievements_ = std::move(platform);
    }

    // --- scenes
    Scene* scene() const { return scene_.get(); }
    // A fresh empty scene with the standard systems, made current at once (tests, tools). Every
    // new scene starts at time scale 1, whatever paused or slowed the one before.
    Scene& newScene(const std::string& name);
    void setSceneFactory(SceneFactory factory, std::vector<std::string> names);
    // Per-scene set-up run on every new scene (adds physics and tweens).
    void setScenePreparer(std::function<void(Scene&)> prepare) { prepare_ = std::move(prepare); }
    void prepare(Scene& scene) {
        if (prepare_) prepare_(scene);
    }
    // Loads at the end of this frame (the game's way); loadSceneNow replaces the scene at once
    // (or, called from inside a frame, at that frame's end).
    void loadScene(int buildIndex) { pendingLoad_ = buildIndex; }
    bool loadSceneNow(int buildIndex);
    int sceneIndex(const std::string& name) const;
    int currentSceneIndex() const { return sceneIndex_; }
    int sceneCount() const { return static_cast<int>(sceneNames_.size()); }

    void quit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

    // Steps 2 to 8 of a frame; call input().beginFrame() and feed events before.
    void frame(float realDelta);

    // Time spent per frame phase (off unless asked for). The program begins and ends each
    // frame around input and drawing; frame() laps the phases in between.
    FrameStats& frameStats() { return stats_; }
    const FrameStats& frameStats() const { return stats_; }

private:
    Time time_;
    Input input_;
    Display display_;
    std::unique_ptr<Settings> settings_;
    std::unique_ptr<AchievementPlatform> achievements_;
    Random random_;
    Random effectsRandom_;
    CalendarDay today_;
    std::unique_ptr<Scene> scene_;
    SceneFactory factory_;
    std::vector<std::string> sceneNames_;
    std::function<void(Scene&)> prepare_;
    int sceneIndex_ = -1;
    std::optional<int> pendingLoad_;
    bool inFrame_ = false;
    bool quit_ = false;
    FrameStats stats_;
};

} // namespace engine
