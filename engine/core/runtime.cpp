#include "engine/core/runtime.h"

#include "engine/platform/log.h"

#include <algorithm>

namespace engine {

namespace {
Runtime* running = nullptr;
}

Runtime::Runtime() : Runtime(Services{}) {}

Runtime::Runtime(Services services)
    : settings_(std::move(services.settings)), achievements_(std::move(services.achievements)),
      random_(services.seed), effectsRandom_(services.seed ^ 0x9e3779b9u),
      today_(services.today.value_or(CalendarDay::fromClock())) {
    if (!settings_) settings_ = std::make_unique<Settings>();
    if (!achievements_) achievements_ = std::make_unique<LocalAchievements>();
    running = this;
}

Runtime::~Runtime() {
    scene_.reset();
    if (running == this) running = nullptr;
}

Runtime* Runtime::current() {
    return running;
}

Scene& Runtime::newScene(const std::string& name) {
    scene_.reset(); // the old scene's objects die first, so refs to them read none
    scene_ = std::make_unique<Scene>(*this, name);
    time_.timeScale = 1;
    time_.speed = 1;
    time_.pausedByGame = false;
    prepare(*scene_);
    return *scene_;
}

void Runtime::setSceneFactory(SceneFactory factory, std::vector<std::string> names) {
    factory_ = std::move(factory);
    sceneNames_ = std::move(names);
}

int Runtime::sceneIndex(const std::string& name) const {
    auto it = std::find(sceneNames_.begin(), sceneNames_.end(), name);
    return it == sceneNames_.end() ? -1 : static_cast<int>(it - sceneNames_.begin());
}

bool Runtime::loadSceneNow(int buildIndex) {
    if (!factory_ || buildIndex < 0 || buildIndex >= sceneCount()) {
        std::string known = factory_ ? "the build lists " + std::to_string(sceneCount()) + " scenes:"
                                     : "no scene list is set up";
        for (int i = 0; i < sceneCount(); ++i)
            known += " " + std::to_string(i) + "=" + sceneNames_[i];
        log::error("scene load: no scene with build index " + std::to_string(buildIndex) + " (" + known +
                   "); the current scene stays");
        return false;
    }
    if (inFrame_) {
        // The running frame still uses this scene: swap it at the frame's end instead.
        pendingLoad_ = buildIndex;
        return true;
    }
    // The new scene is current before its objects wake, so singletons looked up in Awake
    // find the new scene's instances.
    newScene(sceneNames_[buildIndex]);
    sceneIndex_ = buildIndex;
    factory_(*scene_, buildIndex);
    return true;
}

void Runtime::frame(float realDelta) {
    // 2: time
    float real = std::clamp(realDelta, 0.0f, time_.maxDelta);
    time_.unscaledDeltaTime = real;
    time_.deltaTime = real * time_.timeScale * time_.speed;
    time_.unscaledTime += real;
    time_.time += time_.deltaTime;
    ++time_.frameCount;

    inFrame_ = true;
    stats_.lap(FramePhase::Input); // the backend's polling since the frame began
    if (Scene* s = scene_.get()) {
        // A rule may add a system mid-frame; it takes part from the next frame. By index, as
        // the list may grow meanwhile.
        const std::vector<SceneSystem*>& steps = s->systems();
        const std::size_t count = steps.size();
        for (std::size_t i = 0; i < count; ++i)
            steps[i]->inputStep(input_); // 1b: canvas clicks, before any rule runs
        stats_.lap(FramePhase::Input);
        s->runStarts(); // 3
        stats_.lap(FramePhase::Starts);
        if (time_.deltaTime > 0)
            for (std::size_t i = 0; i < count; ++i)
                steps[i]->physicsStep(time_); // 4
        stats_.lap(FramePhase::Physics);
        s->runUpdates(); // 5
        stats_.lap(FramePhase::Updates);
        s->scheduler().advance(); // 6
        stats_.lap(FramePhase::Sequences);
        for (std::size_t i = 0; i < count; ++i)
            steps[i]->tweenStep(time_); // 7
        stats_.lap(FramePhase::Tweens);
        s->endFrame(); // 8
    }
    inFrame_ = false;
    if (pendingLoad_) {
        int index = *pendingLoad_;
        pendingLoad_.reset();
        loadSceneNow(index);
    }
    stats_.lap(FramePhase::EndFrame);
}

} // namespace engine
