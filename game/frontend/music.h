// The sound manager: every short sound of the game is a cue, the audio source of child N of
// this object. The master volume slider scales every cue and the background music relative
// to the volumes they were designed with.
#pragma once

#include "engine/content/fields.h"
#include "engine/media/audio_source.h"
#include "engine/ui/slider.h"

namespace game {

// Cue numbers, in the order of the manager's children.
namespace cue {
enum : int {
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

    // Plays cue n from its start (restarting it when it is already playing), or stops it.
    void play(int n);
    void stop(int n);
    // What "bgm" is set to this frame: the master volume times its designed volume.
    float bgmVolume() const;

    void fields(engine::Fields& f) override {
        f("bgm", bgm)("soundUI", soundUI)("music", music)("sound", sound);
    }

private:
    float bgmSound = 1;
    static engine::Ref<Music> instance;
};

// Cue helpers for the rest of the game: a scene without a sound manager stays silent.
void playCue(int n);
void stopCue(int n);

// Plays the hover cue when its object is created.
class PlayMusic : public engine::Component {
    ENGINE_COMPONENT(PlayMusic)
public:
    void Awake() override { playCue(cue::Hover); }
};

} // namespace game
