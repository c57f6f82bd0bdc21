// The settings panel: volume sliders and on/off switches, each stored in the settings file
// the moment it changes and applied at once.
#pragma once

#include "engine/content/fields.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace game {

// Keeps the volume sliders and the stored volumes in step. Every master-volume slider of the
// scene (the HUD one and the panel's) shows the same value; the music slider sets the sound
// manager's music volume, which scales every background-music source on top of the master.
class GameSettings : public engine::Component {
    ENGINE_COMPONENT(GameSettings)
public:
    std::vector<engine::Ref<engine::Slider>> masterVolume;
    engine::Ref<engine::Slider> musicVolume;

    void Awake() override;
    void Update() override;

    void fields(engine::Fields& f) override {
        f("masterVolume", masterVolume)("musicVolume", musicVolume)("master", master)("music", music);
    }

private:
    void storeWhenSettled(const char* key, float value);
    float master = 1;
    float music = 1;
};

// One on/off switch of the settings panel: the stored integer `key`, or the window's full
// screen when isFullScreen. `mark` shows while it is on.
class OptionToggle : public engine::Component {
    ENGINE_COMPONENT(OptionToggle)
public:
    std::string key;
    bool defaultOn = true;
    bool isFullScreen = false;
    engine::Ref<> mark;
    bool isOn = false;

    void Awake() override { Update(); }
    void Update() override;
    void Toggle();

    void fields(engine::Fields& f) override {
        f("key", key)("defaultOn", defaultOn)("isFullScreen", isFullScreen)("mark", mark)("isOn", isOn);
    }
};

// The UI scale's button on the settings panel: each press steps the stored "uiScale" up by
// options::kUiScaleStep, from the largest back to 100 %; `label` shows the percentage.
class UiScaleButton : public engine::Component {
    ENGINE_COMPONENT(UiScaleButton)
public:
    engine::Ref<engine::Text> label;

    void Awake() override { Update(); }
    void Update() override;
    void Step();

    void fields(engine::Fields& f) override { f("label", label); }
};

} // namespace game
