// Plays the scene's AudioSources through SDL2_mixer. Without an audio device the game goes
// on silent after one warning line.
#pragma once

#include <string>

namespace engine {

class Library;
class Scene;

class AudioPlayer {
public:
    explicit AudioPlayer(Library& library) : library_(library) {}
    ~AudioPlayer();
    // Opens the audio device; false (and a warning already logged) when there is none.
    bool init();
    // Matches the mixer to every AudioSource of the scene (play, stop, pause, volume, loop).
    void sync(Scene& scene);

private:
    Library& library_;
    bool ready_ = false;
};

} // namespace engine
