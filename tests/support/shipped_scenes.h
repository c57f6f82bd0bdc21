// The shipped title and game scenes, loaded from content/ and driven frame by frame, with
// clicks that go through the canvas pointer like a player's.
#pragma once

#include "support/test_runtime.h"

#include "engine/media/audio_source.h"
#include "engine/ui/button_binding.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace testing_support {

class ShippedScenes : public ::testing::Test {
protected:
    static constexpr int kTitle = 0;
    static constexpr int kGame = 1;

    TestRuntime t{TERMFIELD_CONTENT_DIR};

    void load(int index) { ASSERT_TRUE(t.rt().loadSceneNow(index)); }
    engine::Scene& scene() { return t.scene(); }
    engine::GameObject& object(const std::string& path) {
        engine::GameObject* o = scene().find(path);
        if (!o) throw std::runtime_error("the scene has no " + path);
        return *o;
    }
    template <class T> T& component(const std::string& path) {
        T* c = object(path).getComponent<T>();
        if (!c) throw std::runtime_error(path + " carries no such component");
        return *c;
    }
    engine::AudioSource& audio(const std::string& path) { return component<engine::AudioSource>(path); }
    float timeScale() { return t.rt().time().timeScale; }

    // A press and release of the primary button with the pointer on `o`, a frame each.
    void clickOn(const engine::GameObject& o) {
        t.rt().input().pointerWorld = o.position();
        t.rt().input().press(engine::Button::Primary);
        t.frame();
        t.rt().input().release(engine::Button::Primary);
        t.frame();
    }
    void clickOn(const std::string& path) { clickOn(object(path)); }
    void escape() {
        t.rt().input().escapePressed = true;
        t.frame();
    }
    void play(float seconds) { t.frames(static_cast<int>(seconds * 60 + 0.5f)); }
};

} // namespace testing_support
