// A sound's state: clip, volume, loop, playing and paused. The window backend plays it;
// headless runs keep the same state silently, so rules can test isPlaying().
// `time` is how far into the clip it has played: it runs on in real seconds while the sound
// plays (a looping clip's time runs past its length; the backend wraps it), so music can be
// handed from one source to another, or resumed later, where it was.
// `voices` is how many copies of the clip may sound at once: Play starts another copy while
// fewer sound, otherwise it restarts the oldest, so a cue played ten times a second overlaps a
// few times instead of cutting itself off or piling up. Plays in the same frame start one copy. `copies`
// counts the copies sounding; headless runs keep it from Play and Stop alone, the window backend also lowers
// it as copies end. Stop, Pause, UnPause and volume act on every copy.
#pragma once

#include "engine/content/fields.h"
#include "engine/content/validator.h"
#include "engine/core/time.h"

#include <algorithm>
#include <cstdint>
#include <string>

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
    int voices = 1;      // copies that may sound at once (1: Play restarts the one sound)
    int copies = 0;      // copies sounding now, at most `voices`

    void Play() { PlayFrom(0); }
    // Starts the clip `seconds` into it (a loop wraps round to its start).
    void PlayFrom(float seconds) {
        playing = true;
        paused = false;
        time = startTime = seconds > 0 ? seconds : 0;
        ++playCount;
        // Plays in one frame are one copy: copies started together would only sound louder.
        std::uint64_t frame = engine::Component::time().frameCount;
        if (copies == 0 || frame != lastPlayFrame_)
            copies = std::clamp(copies + 1, 1, std::max(1, voices)); // at the limit the oldest restarts
        lastPlayFrame_ = frame;
    }
    void Stop() {
        playing = false;
        paused = false;
        copies = 0;
    }
    void Pause() {
        if (playing) paused = true;
    }
    void UnPause() { paused = false; }
    bool isPlaying() const { return playing && !paused; }
    void Awake() override {
        if (playOnAwake) Play();
    }
    void validate(Validator& v) const override {
        v.field("voices").require(voices >= 1, "expected 1 or more copies, got " + std::to_string(voices));
    }
    void Update() override {
        if (isPlaying()) time += engine::Component::time().unscaledDeltaTime;
    }

    void fields(Fields& f) override {
        f("clip", clip)("volume", volume)("loop", loop)("playOnAwake", playOnAwake);
        f("playing", playing)("paused", paused)("playCount", playCount)("time", time)("startTime", startTime);
        f("voices", voices)("copies", copies);
    }

private:
    std::uint64_t lastPlayFrame_ = 0;
};

} // namespace engine
