/*
 * Gathers one audio source per child on waking, along with its volume at that moment, and each
 * frame sets the volume to the master level times that remembered value, so the scaling never
 * compounds. Cues are played and stopped by child index, and the free functions do nothing when no
 * manager is found.
 */
#include "game/frontend/music.h"

#include "engine/content/validator.h"
#include "engine/core/runtime.h"
#include "engine/platform/log.h"

#include "game/match/match.h"

namespace game {

Music* Music::Instance() {
    return findService<Music>();
}

void Music::Awake() {
    music.clear();
    sound.clear();
    for (engine::GameObject* child : gameObject().children()) {
        auto* source = child->getComponent<engine::AudioSource>();
        // A child without a source still takes a slot in both lists, so the cue numbers after it
        // keep matching their children.
        music.emplace_back(source);
        sound.push_back(source ? source->volume : 0.0f);
    }
    if (auto* b = bgm.get()) bgmSound = b->volume;
}

void Music::Update() {
    float master = soundUI ? soundUI->value : 1.0f;
    for (std::size_t i = 0; i < music.size(); ++i)
        if (auto* source = music[i].get()) source->volume = master * sound[i];
    if (auto* b = bgm.get()) b->volume = bgmVolume();
}

float Music::bgmVolume() const {
    // With the slider at 0.5, musicVolume at 0.8 and a designed volume of 0.5, the result is 0.2.
    return (soundUI ? soundUI->value : 1.0f) * musicVolume * bgmSound;
}

void Music::validate(engine::Validator& v) const {
    for (int i = 0; i < cue::kCount; ++i)
        v.requireChild<engine::AudioSource>(gameObject(), i);
}

void Music::play(int n) {
    if (n < 0 || n >= static_cast<int>(music.size())) {
        engine::log::error("Music: no cue " + std::to_string(n) + " (the cues are 0 to " +
                           std::to_string(static_cast<int>(music.size()) - 1) + "); nothing played");
        return;
    }
    if (auto* source = music[n].get()) source->Play();
}

void Music::stop(int n) {
    if (n < 0 || n >= static_cast<int>(music.size())) return;
    if (auto* source = music[n].get()) source->Stop();
}

void Music::stopLoops() {
    for (auto& ref : music)
        if (auto* source = ref.get(); source && source->loop) source->Stop();
}

void playCue(cue::Id id) {
    if (auto* m = findService<Music>()) m->play(id);
}

void stopCue(cue::Id id) {
    if (auto* m = findService<Music>()) m->stop(id);
}

} // namespace game
