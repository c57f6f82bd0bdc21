// A turret's bullet, recycled by the object pool. Launched with Move, it flies straight at its
// speed, hurts every enemy whose contact begins with it until its pierce count is spent, and
// vanishes at the end of its range (fading while it flies on) or at its last hit (shrinking
// where it stands), then goes back to the pool.
//
// One return per flight: however often a flight asks to vanish (an enemy touching a bullet that
// already shrinks, a hit while it fades), it goes back to the pool once, 0.35 s after the first
// request; a delayed return left over from an earlier flight never takes back a copy that has
// been handed out again.
#pragma once

#include "engine/content/fields.h"
#include "engine/physics/rigid_body.h"

#include <cstdint>

namespace game {

class Bullet : public engine::Component {
    ENGINE_COMPONENT(Bullet)
public:
    engine::Ref<engine::RigidBody> rb;
    engine::Vec2 direction{};
    engine::Vec3 startPos{};
    engine::Color numberColor{};
    float bulletDistance = 0;
    float force = 0;
    float damage = 0;
    float distance = 0;
    float speed = 0;
    int across = 0;
    bool isDestroy = false;
    bool isRecord = false;
    engine::Vec3 startScale{1, 1, 1};

    // How long a vanishing bullet fades or shrinks before it goes back to the pool.
    static constexpr float kVanishTime = 0.35f;

    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter(engine::GameObject& other) override;
    void validate(engine::Validator& v) const override;

    // Launches the bullet from where it stands.
    void Move(engine::Vec2 dir, float _damage, int _across, float _distance, float _speed, float _force);
    // Ends the flight: back to the pool at its start scale, full alpha and free to move.
    void recycle();

    void fields(engine::Fields& f) override {
        f("rb", rb)("direction", direction)("startPos", startPos)("numberColor", numberColor)(
            "bulletDistance", bulletDistance)("force", force)("damage", damage)("distance", distance)(
            "speed", speed)("across", across)("isDestroy", isDestroy)("isRecord", isRecord)("startScale",
                                                                                            startScale);
    }

private:
    // Schedules this flight's return, once.
    void vanish();

    std::uint32_t flight_ = 0; // counts activations: each hand-out is a new flight
    bool inFlight_ = false;    // out of the pool and not yet returned
    bool returning_ = false;   // this flight's return is scheduled
};

} // namespace game
