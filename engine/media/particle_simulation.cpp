#include "engine/media/particle_simulation.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/media/particle_emitter.h"

#include <algorithm>

namespace engine {

namespace {
Vec3 directionInPlane(Random& random) {
    for (;;) {
        Vec3 p = random.insideUnitSphere();
        p.z = 0;
        if (p.length() > 1e-3f) return p.normalized();
    }
}
} // namespace

void ParticleSimulation::onComponentAdded(Component& component) {
    if (auto* e = dynamic_cast<ParticleEmitter*>(&component))
        emitters_.push_back({e->gameObject().handle(), e});
}

void ParticleSimulation::tweenStep(const Time& time) {
    for (Entry& entry : emitters_) {
        GameObject* o = entry.object.resolve();
        if (!o) continue;
        if (!o->activeInHierarchy()) {
            entry.carry = 0; // its particles went with OnDisable; it starts afresh when back
            continue;
        }
        if (time.deltaTime > 0)
            step(*entry.emitter, entry.carry, time.deltaTime, entry.emitter->runtime().effectsRandom());
    }
    std::erase_if(emitters_, [](const Entry& e) { return !e.object.resolve(); });
}

void ParticleSimulation::step(ParticleEmitter& e, float& carry, float dt, Random& random) {
    for (auto& p : e.particles) {
        p.age += dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(e.particles, [](const ParticleEmitter::Particle& p) { return p.age >= p.lifetime; });

    if (!e.playing || e.emissionRate <= 0 || e.lifetime <= 0) {
        carry = 0;
        return;
    }
    // Capped so an absurd rate cannot overflow the count; the cap only drops particles that
    // would not fit anyway.
    carry = std::min(carry + e.emissionRate * dt, static_cast<float>(std::max(e.maxParticles, 0)) + 1.0f);
    // The small allowance keeps 10 a second over ten 0.1 s frames at ten, despite rounding.
    int owed = static_cast<int>(carry + 1e-4f);
    carry = std::max(carry - static_cast<float>(owed), 0.0f);
    int room = std::max(e.maxParticles - static_cast<int>(e.particles.size()), 0);
    int n = std::min(owed, room); // a full emitter skips what it owes rather than bursting later

    Vec3 origin = e.gameObject().position();
    for (int j = 0; j < n; ++j) {
        // The j-th of n left (n - 1 - j) emission intervals, plus the unspent part, ago.
        float age = (carry + static_cast<float>(n - 1 - j)) / e.emissionRate;
        if (age >= e.lifetime) continue;
        Vec3 velocity = directionInPlane(random) * e.speed;
        e.particles.push_back({origin + velocity * age, velocity, age, e.lifetime, e.size});
    }
}

} // namespace engine
