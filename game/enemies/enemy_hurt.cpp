// Enemy damage: the hit, its popup and cue, the flash and knockback of a living enemy, and the
// death of one whose health is gone. Also the bullets' side of a hit, which lands here.
#include "engine/core/runtime.h"
#include "engine/media/particle_emitter.h"
#include "engine/media/sprite.h"
#include "engine/physics/collider.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"

#include "game/combat/bullet.h"
#include "game/combat/damage_number.h"
#include "game/combat/object_pool.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_ins.h"
#include "game/frontend/music.h"
#include "game/frontend/options.h"
#include "game/match/events.h"
#include "game/match/match.h"

namespace game {

namespace {
constexpr float kPopupScatter = 0.2f;
constexpr float kFlash = 0.8f;
constexpr float kFlashTime = 0.15f;
constexpr float kFadeTime = 0.8f;
// Longer than the 0.8 s fade, so the looks have faded out before the object goes.
constexpr float kRemoveAfter = 1.0f;
constexpr float kSparkTime = 0.06f; // a puff of sparks per hit
} // namespace

void Enemy::subscribe() {
    Events<event::BulletHit>::subscribe([](const event::BulletHit& hit) {
        if (auto* e = hit.enemy.getComponent<Enemy>())
            e->Hurt(hit.direction, hit.force, hit.damage, hit.color);
    });
}

void Enemy::Hurt(engine::Vec3 dir, float force, float damage, engine::Color color) {
    health -= damage;
    showDamage(damage, color);
    playCue(cue::EnemyHit);
    sparks();
    // A dead enemy stays in the scene for its fade, and `isDeath` keeps a late hit on it from
    // running die() again. Health of exactly 0 counts as death: 5 health and a hit of 5 end in
    // die().
    if (health > 0 || isDeath) {
        hitFlash();
        HurtBack(dir, force);
        return;
    }
    die();
}

void Enemy::showDamage(float damage, engine::Color color) {
    if (!options::damageNumbersOn() || !hurtText) return;
    double now = runtime().time().time;
    // The window runs from the popup's first hit and is not extended: hits of 3, 4 and 2 at 0, 0.2
    // and 0.35 s show 3, then 7 in the same popup, then 2 in a new one.
    if (auto* shown = popup_.get(); shown && shown->activeInHierarchy() && now - popupAt_ < kMergeHits) {
        // A hit of the same burst: the number that is still rising counts it.
        popupSum_ += damage;
        if (auto* text = shown->getComponent<engine::Text>()) {
            text->text = DamageNumber::format(popupSum_);
            text->color = color;
        }
        return;
    }
    auto* pool = ObjectPool::Instance();
    engine::GameObject* popup = pool ? pool->GetObject(hurtText) : nullptr;
    if (!popup) return;
    auto& random = runtime().effectsRandom(); // looks only: the setting must not change the match
    float a = random.range(-kPopupScatter, kPopupScatter);
    float b = random.range(-kPopupScatter, kPopupScatter);
    popup->setPosition(gameObject().position() + engine::Vec3{a, b, 0});
    if (auto* number = popup->getComponent<DamageNumber>()) DamageNumber::Show(*this, number, damage);
    if (auto* text = popup->getComponent<engine::Text>()) text->color = color;
    popup_ = popup;
    popupAt_ = now;
    popupSum_ = damage;
}

void Enemy::sparks() {
    engine::GameObject* fx = gameObject().findChild("hitFx");
    auto* emitter = fx ? fx->getComponent<engine::ParticleEmitter>() : nullptr;
    if (!emitter) return;
    emitter->Play();
    invoke(kSparkTime, [this] {
        // Looked up again, as the child may have gone in the meantime.
        if (engine::GameObject* f = gameObject().findChild("hitFx"))
            if (auto* e = f->getComponent<engine::ParticleEmitter>()) e->Stop();
    });
}

void Enemy::die() {
    isDeath = true;
    publish(event::EnemyDied{isBoss});
    if (auto* body = gameObject().getComponent<engine::Collider>()) body->setEnabled(false);
    for (engine::GameObject* look : {bodyLook(), shadowLook()})
        if (look && look->getComponent<engine::Sprite>()) engine::tween::fadeSprite(*look, 0, kFadeTime);
    // The object stays for another second and its Enemy may still update; freezing holds the body
    // against velocities that steering or a knockback set in that time.
    if (auto* body = rb.get()) body->constraints = engine::RigidBodyConstraints::FreezeAll;
    scene().remove(&gameObject(), kRemoveAfter);
    // The count drops at death, not at removal, so a fading enemy takes no place under the
    // spawner's limit. A boss's entry in `_boss` is not touched here; the spawner drops it once
    // the reference is empty.
    if (auto* spawner = findService<EnemyIns>()) spawner->enemyNum -= 1; // enemies may stand without one
}

engine::Sequence Enemy::hitFlash() {
    engine::GameObject* look = bodyLook();
    auto* sprite = look ? look->getComponent<engine::Sprite>() : nullptr;
    if (!(health > 0) || !sprite) co_return;
    sprite->setFloat("_FlashAmount", kFlash);
    co_await engine::seconds(kFlashTime);
    // The body is fetched afresh after the wait, since it may have changed or gone by then.
    if ((look = bodyLook()))
        if (auto* s = look->getComponent<engine::Sprite>()) s->setFloat("_FlashAmount", 0);
}

engine::Sequence Enemy::HurtBack(engine::Vec3 dir, float force) {
    // Without a usable direction there is no push, and leaving before `canMove` is cleared keeps
    // the enemy steering.
    if (dir.x * dir.x + dir.y * dir.y + dir.z * dir.z < 1e-10f) co_return;
    // Steering writes the velocity every frame it runs and would wipe out the push set below.
    canMove = false;
    float push = isBoss ? force * kBossPush : force;
    if (auto* body = rb.get()) body->velocity = engine::Vec2{dir.x, dir.y} * push;
    co_await engine::seconds(kKnockTime);
    canMove = true;
}

} // namespace game
