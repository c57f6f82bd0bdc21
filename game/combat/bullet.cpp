/*
 * Flies a pooled bullet from launch to return. OnEnable opens a new flight, Move sets its values,
 * Update steers it and watches the range, and OnTriggerEnter reports hits. Range end and last hit
 * both go through vanish, which delays recycle by the length of the fade or shrink.
 */
#include "game/combat/bullet.h"

#include "engine/content/validator.h"
#include "engine/core/scene.h"
#include "engine/media/sprite.h"
#include "engine/physics/collider.h"
#include "engine/tween/tween.h"

#include "game/combat/object_pool.h"
#include "game/match/events.h"

#include <cmath>

namespace game {

void Bullet::validate(engine::Validator& v) const {
    v.require(gameObject().getComponent<engine::RigidBody>() != nullptr,
              "a bullet needs a RigidBody on its root: it flies by its velocity");
    auto* c = gameObject().getComponent<engine::Collider>();
    v.require(c && c->isTrigger, "a bullet needs a trigger collider on its root: it hurts what it touches");
}

void Bullet::OnEnable() {
    // The scale is saved on the first activation only; recycle puts it back after a flight's
    // shrink.
    if (!isRecord) {
        isRecord = true;
        startScale = gameObject().localScale;
    }
    rb = gameObject().getComponent<engine::RigidBody>();
    ++flight_;
    inFlight_ = true;
    returning_ = false;
}

void Bullet::Move(engine::Vec2 dir, float _damage, int _across, float _distance, float _speed, float _force) {
    force = _force;
    speed = _speed;
    // A reused copy still has this flag set if its last flight ran out of range. The position read
    // next is the launch point, so the caller must place the bullet before calling Move.
    isDestroy = false;
    startPos = gameObject().position();
    bulletDistance = _distance;
    across = _across;
    damage = _damage;
    direction = dir;
}

void Bullet::Update() {
    distance = engine::distance(gameObject().position(), startPos);
    if (distance > bulletDistance && !isDestroy) {
        isDestroy = true;
        if (gameObject().getComponent<engine::Sprite>())
            engine::tween::fadeSprite(gameObject(), 0, kVanishTime);
        vanish();
    }
    gameObject().localRotation = std::atan2(direction.y, direction.x) * 180.0f / 3.14159265358979f;
    if (auto* body = rb.get()) body->velocity = direction * speed;
}

void Bullet::OnTriggerEnter(engine::GameObject& other) {
    if (other.tag != "enemy") return;
    if (across <= 0) {
        // Update writes the velocity every frame, so zeroing it would not hold the bullet; the
        // freeze does, until recycle lifts it. With across 2, two enemies are pierced and the
        // third stops the bullet.
        if (auto* body = rb.get()) body->constraints = engine::RigidBodyConstraints::FreezePosition;
        engine::tween::scale(gameObject(), 0, kVanishTime);
        vanish();
    } else {
        across -= 1;
    }
    publish(event::BulletHit{other, engine::towards(gameObject().position(), other.position()), force, damage,
                             numberColor});
}

void Bullet::vanish() {
    if (returning_) return;
    returning_ = true;
    std::uint32_t flight = flight_;
    invoke(kVanishTime, [this, flight] {
        // If flight 3 scheduled this and the copy is already on flight 4, the numbers differ and
        // nothing happens.
        if (flight == flight_) recycle();
    });
}

void Bullet::recycle() {
    if (!inFlight_) return;
    inFlight_ = false;
    if (auto* body = rb.get()) body->constraints = engine::RigidBodyConstraints::None;
    // A fade or shrink still running must not carry over into the next flight.
    if (auto* tweens = scene().system<engine::Tweens>()) tweens->killAll(gameObject());
    if (auto* p = ObjectPool::Instance()) p->PushObject(gameObject());
    gameObject().localScale = startScale;
    if (auto* sprite = gameObject().getComponent<engine::Sprite>()) sprite->color.a = 1;
}

} // namespace game
