// A sound's state: clip, volume, loop, playing and paused. The window backend plays it;
// headless runs keep the same state silently, so rules can test isPlaying().
// `time` is how far into the clip it has played: it runs on in real seconds while the sound
// plays (a looping clip's time runs past its length; the backend wraps it), so music can be
// handed from one source to another, or resumed later, where it was.
#pragma once

#include "engine/content/fields.h"
#include "engine/core/time.h"

namespace engine {

class AudioSource : public Component {
    ENGINE_COMPONENT(AudioSource)
public:
    Asset clip;
    float volume = 1;
    bool loop = false;
    bool playOnAwake = false;
    bool playing = false;
    bool paused = false;
    int playCount = 0;   // each Play restarts the clip at startTime; the backend watches this
    float time = 0;      // seconds into the clip
    float startTime = 0; // where the last Play started: the backend starts the clip there

    void Play() { PlayFrom(0); }
    // Starts the clip `seconds` into it (a loop wraps round to its start).
    void PlayFrom(float seconds) {
        playing = true;
        paused = false;
        time = startTime = seconds > 0 ? seconds : 0;
        ++playCount;
    }
    void Stop() {
        playing = false;
        paused = false;
    }
    void Pause() {
        if (playing) paused = true;
    }
    void UnPause() { paused = false; }
    bool isPlaying() const { return playing && !paused; }
    void Awake() override {
        if (playOnAwake) Play();
    }
    void Update() override {
        if (isPlaying()) time += engine::Component::time().unscaledDeltaTime;
    }

    void fields(Fields& f) override {
        f("clip", clip)("volume", volume)("loop", loop)("playOnAwake", playOnAwake)("playing", playing)(
            "paused", paused)("playCount", playCount)("time", time)("startTime", startTime);
    }
};

} // namespace engine
