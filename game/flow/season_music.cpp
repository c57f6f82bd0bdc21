#include "game/flow/season_music.h"

#include "engine/content/validator.h"

#include "game/flow/season_ctrl.h"
#include "game/frontend/music.h"
#include "game/match/match.h"

#include <algorithm>
#include <cmath>

namespace game {

bool (*SeasonMusic::bossesStanding)() = nullptr;

namespace {

constexpr int kSeasons = 4;
constexpr float kHalfPi = 1.57079632679f;

// Moves `level` towards `target` at a full swing per `seconds`.
float approach(float level, float target, float step, float seconds) {
    if (seconds <= 0) return target;
    float d = step / seconds;
    return level < target ? std::min(target, level + d) : std::max(target, level - d);
}

} // namespace

void SeasonMusic::Awake() {
    if (auto* music = gameObject().getComponent<engine::AudioSource>()) designedVolume = music->volume;
    _seasonTime.resize(kSeasons, 0.0f);
}

void SeasonMusic::validate(engine::Validator& v) const {
    v.require(gameObject().getComponent<engine::AudioSource>() != nullptr,
              "SeasonMusic needs an AudioSource on its own object (the background music)");
    v.require(seasonClips.size() == kSeasons,
              "\"seasonClips\" lists 4 clips (spring, summer, autumn, winter), got " +
                  std::to_string(seasonClips.size()));
    v.require(fadeTime >= 0 && bossRise >= 0 && bossFall >= 0 && bossBars >= 0,
              "\"fadeTime\", \"bossRise\", \"bossFall\" and \"bossBars\" are 0 or more");
}

// The outgoing theme moves to the helper source, going on where it was, and the new one
// starts where its season last left it.
void SeasonMusic::changeTo(engine::AudioSource& music, int season) {
    if (_seasonNum >= 0 && _seasonNum < static_cast<int>(_seasonTime.size()))
        _seasonTime[_seasonNum] = music.time;
    bool sounding = music.playing;
    if (auto* out = fadeOut.get(); out && sounding && fadeTime > 0 && _seasonNum >= 0) {
        out->clip = music.clip;
        out->loop = music.loop;
        out->PlayFrom(music.time);
        _fade = 0;
    } else {
        _fade = 1;
    }
    bool first = _seasonNum < 0;
    _seasonNum = season;
    const engine::Asset& clip = seasonClips[season];
    if (first && music.clip.path == clip.path) return; // the scene already starts on it
    music.clip = clip;
    if (!sounding) return;
    bool paused = music.paused; // a change under the pause menu stays paused with it
    music.PlayFrom(_seasonTime[season]);
    if (paused) music.Pause();
}

// A helper plays only while the music does, and holds when it is paused.
void SeasonMusic::follow(engine::AudioSource& music, engine::AudioSource& helper) const {
    if (!music.playing) {
        helper.Stop();
        return;
    }
    if (music.paused)
        helper.Pause();
    else
        helper.UnPause();
}

void SeasonMusic::Update() {
    auto* music = gameObject().getComponent<engine::AudioSource>();
    if (!music) return;
    float dt = time().deltaTime;

    if (auto* calendar = service<SeasonCtrl>()) {
        int season = calendar->seasonNum;
        int known = static_cast<int>(std::min(seasonClips.size(), _seasonTime.size()));
        if (season >= 0 && season < known && season != _seasonNum) changeTo(*music, season);
    }
    auto* out = fadeOut.get();
    if (_fade < 1) {
        _fade = approach(_fade, 1, dt, fadeTime);
        if (_fade >= 1 && out) out->Stop();
    }

    auto* boss = bossLayer.get();
    bool bosses = bossesStand();
    _bossLevel = approach(_bossLevel, bosses ? 1.0f : 0.0f, dt, bosses ? bossRise : bossFall);
    if (boss) {
        if (_bossLevel > 0 && music->playing && !boss->playing)
            boss->PlayFrom(bossBars > 0 ? std::fmod(music->time, bossBars) : 0.0f);
        else if (_bossLevel <= 0 && boss->playing)
            boss->Stop();
    }

    // The sound manager has set "bgm" to the master volume times its designed volume this
    // frame (it runs first); the cross-fade and the boss layer share that out.
    auto* manager = service<Music>();
    float base = manager ? manager->bgmVolume() : designedVolume;
    float duck = 1 - bossDuck * _bossLevel;
    music->volume = base * duck * std::sin(_fade * kHalfPi);
    if (out) {
        out->volume = base * duck * std::max(0.0f, std::cos(_fade * kHalfPi));
        if (out->playing) follow(*music, *out);
    }
    if (boss) {
        boss->volume = base * bossVolume * _bossLevel;
        if (boss->playing) follow(*music, *boss);
    }
}

} // namespace game
