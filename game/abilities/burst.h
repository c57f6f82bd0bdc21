// A short burst of particles: the emitter plays for a moment and stops by itself (coins from
// the stall, a corn's bonus, a rice crop's harvest).
#pragma once

#include "engine/core/sequence.h"
#include "engine/media/particle_emitter.h"

namespace game {

inline constexpr float kBurstTime = 0.45f;

// The emitter owns the sequence, so the stop never outlives it.
inline engine::Sequence burst(engine::ParticleEmitter& emitter, float seconds = kBurstTime) {
    emitter.Play();
    co_await engine::seconds(seconds);
    emitter.Stop();
}

} // namespace game
