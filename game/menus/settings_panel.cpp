/*
 * Ties the settings widgets to the stored options by polling. GameSettings::Awake loads the
 * volumes into the sliders; from then on the sliders lead, and Update carries their values to the
 * music and the store. The switches and the scale button work the other way: they read the current
 * setting every update and write it only when pressed.
 */
#include "game/menus/settings_panel.h"

#include "engine/core/runtime.h"

#include "game/frontend/music.h"
#include "game/frontend/options.h"
#include "game/match/match.h"
#include "game/menus/menu_panel.h"

#include <cmath>

namespace game {

void GameSettings::Awake() {
    master = options::volume(options::kVolume);
    music = options::volume(options::kMusicVolume);
    for (auto& s : masterVolume)
        if (auto* slider = s.get()) slider->setValue(master);
    if (auto* slider = musicVolume.get()) slider->setValue(music);
    if (auto* m = findService<Music>()) m->musicVolume = music;
}

void GameSettings::storeWhenSettled(const char* key, float value) {
    // A slider is stored once the drag ends, not at every step of it.
    if (input().held()) return;
    auto& settings = runtime().settings();
    // Rounds to a whole percent: 0.456 is stored as 46, where a plain cast would give 45.
    int percent = static_cast<int>(std::lround(value * 100));
    // Runs every frame, so it writes only on a difference. A key not yet stored reads as 100, and
    // a slider at full volume then writes nothing.
    if (settings.getInt(key, 100) != percent) settings.setInt(key, percent);
}

void GameSettings::Update() {
    // The first slider that differs from master is the one that moved. With master 0.8 and sliders
    // at 0.8 and 0.5, master becomes 0.5 and the loop below brings the first slider along.
    for (auto& s : masterVolume)
        if (auto* slider = s.get(); slider && slider->value != master) {
            master = slider->value;
            break;
        }
    for (auto& s : masterVolume)
        if (auto* slider = s.get()) slider->value = master;
    // Without a music slider the volume loaded in Awake stays in force.
    if (auto* slider = musicVolume.get()) music = slider->value;
    storeWhenSettled(options::kVolume, master);
    storeWhenSettled(options::kMusicVolume, music);
    if (auto* m = findService<Music>()) m->musicVolume = music;
}

void OptionToggle::Update() {
    // Full screen is read from the display, not from the store, and `key` is then ignored.
    isOn = isFullScreen ? runtime().display().fullscreen : options::switchOn(key.c_str(), defaultOn);
    if (auto* m = mark.get(); m && m->activeSelf() != isOn) m->setActive(isOn);
}

void OptionToggle::Toggle() {
    pressFeedback(*this, engine::Ref<>(&gameObject()));
    bool on = !isOn;
    if (isFullScreen) {
        runtime().display().request(on);
        runtime().settings().setInt(options::kFullScreen, on ? 1 : 0);
    } else {
        runtime().settings().setInt(key, on ? 1 : 0);
    }
    // Set at once, so a second press before the next Update switches back instead of repeating the
    // first.
    isOn = on;
}

} // namespace game

namespace game {

void UiScaleButton::Update() {
    if (auto* text = label.get()) {
        std::string shown = std::to_string(options::uiScalePercent()) + "%";
        if (text->text != shown) text->text = shown;
    }
}

void UiScaleButton::Step() {
    pressFeedback(*this, engine::Ref<>(&gameObject()));
    int next = options::uiScalePercent() + options::kUiScaleStep;
    // The test is a strict one, so a step that lands exactly on the maximum is still offered; only
    // the step past it wraps.
    if (next > options::kUiScaleMax) next = options::kUiScaleMin;
    runtime().settings().setInt(options::kUiScale, next);
    Update();
}

} // namespace game
