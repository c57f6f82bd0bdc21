// The background music follows the calendar: each season has its own theme, all in one key
// and tempo, so that a change of season cross-fades from one to the next over the same three
// seconds as the field's artwork. Each theme picks up where it was left last time its season
// came round, so five years of a match walk through it instead of hearing its opening five
// times. While bosses stand, a drum layer joins in step with the theme's bars.
//
// It sits on the "bgm" object and steers that object's audio source, which the rest of the
// game still plays, pauses and stops as the background music: its two helper sources (the
// outgoing theme during a change, and the boss layer) follow it, and the master volume that
// the sound manager applies to "bgm" scales them all.
//
// Uses: SeasonCtrl.seasonNum (game/flow), EnemyIns._boss (game/enemies), Music (the master
// volume).
#pragma once

#include "engine/content/fields.h"
#include "engine/media/audio_source.h"

namespace game {

class SeasonMusic : public engine::Component {
    ENGINE_COMPONENT(SeasonMusic)
public:
    // Designer-set.
    std::vector<engine::Asset> seasonClips;     // spring, summer, autumn, winter (seasonNum order)
    engine::Ref<engine::AudioSource> fadeOut;   // plays the outgoing theme during a change
    engine::Ref<engine::AudioSource> bossLayer; // plays while bosses stand
    float fadeTime = 3;                         // seconds of a change's cross-fade
    float bossRise = 1.5f;                      // seconds for the boss layer to come in
    float bossFall = 3;                         // and to go out after the last boss
    float bossVolume = 1;                       // the boss layer against the theme
    float bossDuck = 0.25f;                     // share of the theme's volume that steps back under it
    float bossBars = 0; // seconds after which the boss layer's pattern repeats, so it starts in
                        // step with the theme; 0 starts it from its beginning

    // Run time.
    int _seasonNum = -1;            // the season whose theme plays, -1 before the first frame
    float _fade = 1;                // progress of the cross-fade, 1 when there is none
    float _bossLevel = 0;           // the boss layer's volume, 0 to 1
    std::vector<float> _seasonTime; // where each season's theme was left

    void Awake() override;
    void Update() override;
    void validate(engine::Validator& v) const override;

    void fields(engine::Fields& f) override {
        f("seasonClips", seasonClips)("fadeOut", fadeOut)("bossLayer", bossLayer)("fadeTime", fadeTime)(
            "bossRise", bossRise)("bossFall", bossFall)("bossVolume", bossVolume)("bossDuck", bossDuck)(
            "bossBars", bossBars)("_seasonNum", _seasonNum)("_fade", _fade)("_bossLevel", _bossLevel)(
            "_seasonTime", _seasonTime);
    }

private:
    float designedVolume = 1; // of "bgm", for a scene without a sound manager

    static bool bossesStand() { return bossesStanding && bossesStanding(); }

public:
    // Whether a boss of the wave still stands: asked of the spawner, which registers it.
    static bool (*bossesStanding)();

private:
    void changeTo(engine::AudioSource& music, int season);
    void follow(engine::AudioSource& music, engine::AudioSource& helper) const;
};

} // namespace game
