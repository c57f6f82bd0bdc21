// The sound manager: every short sound of the game is a cue, the audio source of child N of
// this object. The master volume slider scales every cue and the background music relative
// to the volumes they were designed with.
#pragma once

#include "engine/content/fields.h"
#include "engine/media/audio_source.h"
#include "engine/ui/slider.h"

namespace game {

// The cues by name, numbered in the order of the manager's children. Game code plays and stops
// cues only through these names; the children in the scene carry the same names.
namespace cue {
enum Id : int {
    Plant = 0,    // a seed sown or a crop set down on an empty plot
    PickUp = 1,   // a card bought, a seed or crop picked up
    Refresh = 2,  // a paid shop refresh, the HUD toggle
    Clearing = 3, // clearing wild ground (played and stopped)
    Refused = 4,  // not enough coins
    NewPlot = 5,
    Watering = 6, // (played and stopped)
    CardReveal = 7,
    CropGrown = 8,
    TermPass = 9,
    EnemyHit = 10,
    Sold = 11,
    Hover = 12,
    Boost = 13,
    CropLost = 14,
    Heal = 15,
    CropHit = 16,
    Summer = 17, // (played and stopped)
    Lose = 18,
    Win = 19,
};
inline constexpr int kCount = 20;
// The name of each cue's child in the scene, in cue order.
inline constexpr const char* kNames[kCount] = {"Plant",    "PickUp",   "Refresh",    "Clearing",  "Refused",
                                               "NewPlot",  "Watering", "CardReveal", "CropGrown", "TermPass",
                                               "EnemyHit", "Sold",     "Hover",      "Boost",     "CropLost",
                                               "Heal",     "CropHit",  "Summer",     "Lose",      "Win"};
} // namespace cue

class Music : public engine::Component {
    ENGINE_COMPONENT(Music)
public:
    static Music* Instance();

    engine::Ref<engine::AudioSource> bgm;
    engine::Ref<engine::Slider> soundUI;
    std::vector<engine::Ref<engine::AudioSource>> music;
    std::vector<float> sound;

    void Awake() override;
    void Update() override;
    void validate(engine::Validator& v) const override;

    // Plays cue n from its start, as another copy while fewer than its source's `voices`
    // sound (otherwise restarting the oldest), or stops every copy of it.
    void play(int n);
    void stop(int n);
    // Stops every looping cue (the end of a match leaves no loop running).
    void stopLoops();
    // The player's music volume (0 to 1), set by the settings panel.
    float musicVolume = 1;
    // What "bgm" is set to this frame: master volume x music volume x its designed volume.
    float bgmVolume() const;

    void fields(engine::Fields& f) override {
        f("bgm", bgm)("soundUI", soundUI)("music", music)("sound", sound);
    }

private:
    float bgmSound = 1;
};

// Cue helpers for the rest of the game: a scene without a sound manager stays silent.
void playCue(cue::Id id);
void stopCue(cue::Id id);

// Plays the hover cue when its object is created.
class PlayMusic : public engine::Component {
    ENGINE_COMPONENT(PlayMusic)
public:
    void Awake() override { playCue(cue::Hover); }
};

} // namespace game
