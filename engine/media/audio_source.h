// A sound's state: clip, volume, loop, playing and paused. The window backend plays it;
// headless runs keep the same state silently, so rules can test isPlaying().
#pragma once

#include "engine/content/fields.h"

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
    int playCount = 0; // each Play restarts from the beginning; the backend watches this

    void Play() {
        playing = true;
        paused = false;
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

    void fields(Fields& f) override {
        f("clip", clip)("volume", volume)("loop", loop)("playOnAwake", playOnAwake)("playing", playing)(
            "paused", paused)("playCount", playCount);
    }
};

} // namespace engine
