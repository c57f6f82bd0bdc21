// Plays the scene's AudioSources through SDL2_mixer. Without an audio device the game goes
// on silent after one warning line; a device that goes away mid-game does the same.
//
// Every sounding copy of a source's clip gets a mixer channel of its own (64 to start, more
// when they run out). Each sync matches the mixer to the sources' state:
//   - a Play (playCount changes) starts a copy while fewer than the source's `voices` sound,
//     otherwise restarts the oldest; Plays between two syncs (one frame) start one copy;
//   - a new clip silences the old one's copies and starts from its beginning;
//   - Stop, or the source's object being removed, silences every copy;
//   - Pause / UnPause pause and resume them; an inactive object's sound is held paused too;
//   - volume applies at once to every copy; loop applies at the next Play (the mixer cannot
//     change the loop count of a sound already playing);
//   - a copy that is not looping and has ended is dropped, and `copies` counts those left;
//     when none is left the source's `playing` turns false (unless the scene's state is left
//     alone, below).
// Clips are WAV cues or Ogg music under content/. Every cue the loaded content names
// (Library::soundsNamed) is read at the next sync and kept for the player's life. Music is
// decoded on a thread of its own when first played, so no frame waits for it (pressing Start
// does not freeze the game): the source stays playing and starts when its clip is ready, as
// far into it as it would be by then (a tenth of a second or so for a theme). Music that no
// source has played for kMusicKeptSyncs syncs is freed, and decoded again when next played.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Library;
class Scene;

class AudioPlayer {
public:
    explicit AudioPlayer(Library& library);
    ~AudioPlayer();
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    // Opens the audio device; false (and a warning already logged) when there is none.
    bool init();
    // Matches the mixer to every AudioSource of the scene (play, stop, pause, volume, loop).
    void sync(Scene& scene);
    // Plays the sources without ever writing to them: a played-out copy does not lower
    // `copies` nor stop the source, so the scene's state follows Play and Stop alone, as in a
    // run without sound. A recorded run needs this: its replay has no device to time the ends.
    void leaveSceneState(bool leave) { leaveSceneState_ = leave; }

    // The content files changed on disk: sounds of them are read again; a source that is
    // sounding one starts it again from its beginning, in its new form.
    void reread(const std::vector<std::string>& files);

    // True while a device is open and working.
    bool ready() const { return ready_; }
    // Sources with a mixer channel now (playing or paused), however many copies each has.
    std::size_t voiceCount() const;
    // Clips decoded so far (those that failed to load included).
    std::size_t clipCount() const;
    // Waits until every clip asked of the background decoder is in (tests, tools).
    void waitForDecoding();

    // Syncs (frames) that decoded music is kept after it last sounded: about ten seconds.
    static constexpr std::uint64_t kMusicKeptSyncs = 600;

private:
    struct State;
    void shutDown();

    Library& library_;
    bool ready_ = false;
    bool leaveSceneState_ = false;
    std::unique_ptr<State> state_;
};

} // namespace engine
