#include "engine/backend/sdl/audio_player.h"

namespace engine {

AudioPlayer::~AudioPlayer() = default;
bool AudioPlayer::init() { return false; }
void AudioPlayer::sync(Scene&) { (void)library_; (void)ready_; }

} // namespace engine
