// Moves, ages and emits the particles of every ParticleEmitter in a scene, in the tween step
// (frame step 7) with scaled time: particles stand still while the game is paused.
//
// Emission is spread over the frame: at 60 particles a second and 10 frames a second each
// frame's six particles leave at evenly spaced moments, not in one clump. Directions come
// from the runtime's seeded random source, so a seeded run emits the same particles.
#pragma once

#include "engine/core/object_handle.h"
#include "engine/core/scene_system.h"

#include <vector>

namespace engine {

class ParticleEmitter;
class Random;

class ParticleSimulation : public SceneSystem {
public:
    void onComponentAdded(Component& component) override;
    void tweenStep(const Time& time) override;
    std::size_t count() const { return emitters_.size(); }

    // One step of one emitter (`carry`: the part of a particle owed from earlier frames).
    static void step(ParticleEmitter& emitter, float& carry, float deltaTime, Random& random);

private:
    struct Entry {
        ObjectHandle object; // proves the emitter still exists before the pointer is used
        ParticleEmitter* emitter;
        float carry = 0;
    };
    std::vector<Entry> emitters_;
};

} // namespace engine
