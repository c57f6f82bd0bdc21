// A particle emitter's state: playing or not, emission rate and the look of its particles.
// While playing, the ParticleSimulation system emits `emissionRate` particles a second at the
// emitter's world position, each flying off in a random direction in the plane at `speed`,
// and drops each after `lifetime` seconds; Stop ends emission and lets the live ones run out.
// A deactivated emitter loses its live particles.
#pragma once

#include "engine/content/fields.h"
#include "engine/content/validator.h"

#include <vector>

namespace engine {

class ParticleEmitter : public Component {
    ENGINE_COMPONENT(ParticleEmitter)
public:
    bool playing = false;
    bool playOnAwake = false;
    float emissionRate = 10; // particles per second
    float lifetime = 1;
    float speed = 1;
    float size = 0.2f;
    Color startColor{};
    Color endColor{1, 1, 1, 0};
    Asset sprite;
    int sortingOrder = 0;
    int playCount = 0;
    int maxParticles = 500; // live at once; a full emitter skips emission until some expire

    // Live particles, simulated in world space by the particle system (not content).
    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 0.2f;
    };
    std::vector<Particle> particles;

    void Play() {
        playing = true;
        ++playCount;
    }
    void Stop() { playing = false; }
    void Awake() override {
        if (playOnAwake) Play();
    }
    void OnDisable() override { particles.clear(); }
    // Every particle is simulated and drawn each frame: bounded, so no content stalls a frame.
    void validate(Validator& v) const override {
        v.range("emissionRate", emissionRate, 0.0f, 1000.0f);
        v.range("lifetime", lifetime, 0.0f, 600.0f);
        v.range("maxParticles", maxParticles, 0, 10000);
    }

    void fields(Fields& f) override {
        f("playing", playing)("playOnAwake", playOnAwake)("emissionRate", emissionRate)("lifetime", lifetime)(
            "speed", speed)("size", size)("startColor", startColor)("endColor", endColor)("sprite", sprite)(
            "sortingOrder", sortingOrder)("playCount", playCount)("maxParticles", maxParticles);
    }
};

} // namespace engine
