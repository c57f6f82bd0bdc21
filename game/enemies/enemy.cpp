/*
 * Drives an enemy from its first frame: it scales its strength to the calendar once, then every
 * frame moves, bites and looks for prey. Steering comes before the searches, so a target they find
 * is walked to in the next frame. They share `target`, `haveTarget` and `distance` with the
 * release: `distance` is the mark a crop must beat to become the target, and it returns to the
 * search radius when a target is lost, or else only crops nearer than the lost one would count.
 * While `canMove` is false steering rests, but the searches go on.
 */
#include "game/enemies/enemy.h"

#include "engine/content/validator.h"
#include "engine/core/runtime.h"
#include "engine/media/animator.h"
#include "engine/media/sprite.h"
#include "engine/physics/collider.h"

#include "game/crops/plant.h"
#include "game/crops/plant_ctrl.h"
#include "game/crops/seed.h"
#include "game/enemies/enemy_finder.h"
#include "game/flow/season_ctrl.h"
#include "game/frontend/part.h"
#include "game/match/events.h"
#include "game/match/match.h"

namespace game {

namespace {
constexpr float kFastestEnemy = 100; // units a second; the field is 19 units wide
} // namespace

// Terms and years multiply: a base of 10 with terms 10 and year 2 gives 10 * 2.9 * 1.5 = 43.5,
// while terms 0 and year 1 leave the base as it is.
float scaledHealth(float base, int terms, int year) {
    return base * (static_cast<float>(terms) * 0.19f + 1) * ((static_cast<float>(year) - 1) * 0.5f + 1);
}

// The cast drops the fraction, so damage rises in jumps: season 4 gives 0.8, cut to 0, and the
// plain base; season 9 gives 1.8, cut to 1, and twice the base.
int scaledDamage(int base, int season) {
    int steps = static_cast<int>(static_cast<float>(season) * 0.2f);
    return base * (steps + 1);
}

void Enemy::validate(engine::Validator& v) const {
    const engine::GameObject& self = gameObject();
    v.require(self.tag == "enemy", "an enemy template is tagged \"enemy\" (turrets and bullets look for it)");
    v.require(self.getComponent<engine::RigidBody>() != nullptr,
              "an enemy needs a RigidBody on its root: it walks by its velocity");
    auto* body = self.getComponent<engine::Collider>();
    v.require(body && !body->isTrigger, "an enemy needs a solid collider on its root");
    v.require(fullHealth > 0 && speed >= 0 && damage >= 0,
              "an enemy needs positive \"fullHealth\" and no negative \"speed\" or \"damage\"");
    v.range("fullHealth", fullHealth, 0.0f, float(v.kMostAmount));
    v.range("speed", speed, 0.0f, kFastestEnemy);
    v.range("damage", damage, 0, v.kMostAmount);
    requirePart<engine::Sprite>(v, "body", bodyPart, self, 0);
    // The attack look is sought under the body, so it can only be checked once a body is found.
    if (engine::GameObject* look = bodyLook()) requirePart(v, "attackLook", attackPart, *look, 0);
    requirePart<engine::Sprite>(v, "shadow", shadowPart, self, 1);
    bool finder = false;
    for (auto* c : self.children())
        finder = finder || c->getComponent<EnemyFinder>();
    v.require(finder, "one child of an enemy carries an EnemyFinder");
}

// Without a calendar the defaults make every factor 1 and the template's numbers stand. The scaled
// values replace the loaded ones in place, so a second run would scale them again.
void Enemy::Start() {
    auto* calendar = service<SeasonCtrl>();
    int terms = calendar ? calendar->terms : 0;
    int year = calendar ? calendar->year : 1;
    int season = calendar ? calendar->season : 0;
    fullHealth = scaledHealth(fullHealth, terms, year);
    damage = scaledDamage(damage, season);
    health = fullHealth;
    rb = gameObject().getComponent<engine::RigidBody>();
    distance = kSearchRadius;
}

void Enemy::Update() {
    if (canMove) steer();
    search();
    release();
    if (target.get()) {
        withoutTarget_ = 0;
        return;
    }
    withoutTarget_ += time().deltaTime;
    if (withoutTarget_ >= kWidenAfter) {
        searchWholeField();
        // After a failed look the clock goes back to 2.5 s rather than 0, so the next look comes
        // 0.5 s later and not 3 s.
        withoutTarget_ = target.get() ? 0 : kWidenAfter - kWidenEvery;
    }
}

void Enemy::steer() {
    engine::RigidBody* body = rb.get();
    engine::Vec3 at = gameObject().position();
    engine::Vec3 velocity{};
    bool attacking = false;
    if (engine::GameObject* prey = target.get()) {
        float reach = isBoss ? kBossReach : kReach;
        if (engine::distance(at, prey->position()) <= reach) {
            attacking = true;
            showAttack(true);
            attack(*prey);
        } else {
            showAttack(false);
            velocity = engine::towards(at, prey->position()) * speed;
        }
    }
    // Also right after a bite that let the target go: the enemy turns to the middle at once.
    if (!target.get()) {
        attacking = false;
        showAttack(false);
        velocity = at.length() <= kGatherRadius ? engine::Vec3{} : engine::towards(at, {}) * speed;
    }
    if (body) body->velocity = velocity.xy();

    // The art faces left; walking right mirrors it. Standing still keeps the last facing.
    if (velocity.x > 0)
        gameObject().localScale = {-1, 1, 1};
    else if (velocity.x < 0)
        gameObject().localScale = {1, 1, 1};

    if (auto* anim = gameObject().getComponent<engine::Animator>()) {
        anim->SetBool("isAttack", attacking);
        anim->SetBool("isWalk", velocity.x != 0 || velocity.y != 0);
    }
}

void Enemy::attack(engine::GameObject& prey) {
    float hit = static_cast<float>(damage);
    // Called every frame within reach, as nothing here paces the bites; a seed's Hurt ends early
    // when landHit turns the hit down.
    if (auto* seed = prey.getComponent<Seed>()) seed->Hurt(hit);
    if (auto* crop = prey.getComponent<Plant>()) {
        // Taken before the hit, so CropDied goes out only for the bite that starts the crop's
        // dying, not for later bites on a crop already dying.
        bool standing = !crop->dying();
        crop->Hurt(hit);
        if (standing && crop->dying()) publish(event::CropDied{});
        // The hit has landed by now; a crop about to fall is left for the next one.
        if (crop->health <= hit) {
            target.reset();
            distance = kSearchRadius;
        }
    }
}

void Enemy::search() {
    auto* registry = service<PlantCtrl>();
    if (!registry) return;
    engine::Vec3 at = gameObject().position();
    for (auto& entry : registry->crops) {
        engine::GameObject* crop = entry.get();
        if (!crop) continue;
        float d = engine::distance(at, crop->position());
        auto* p = crop->getComponent<Plant>();
        // The mark shrinks as the loop goes: from 5, crops at 4 and then 3 units leave the one at
        // 3 as target, while one at exactly 5 is passed over. A held crop that has come nearer is
        // chosen again, which keeps `distance` current on the way to it.
        if (distance > d && p && p->isplant) {
            distance = d;
            target = crop;
            haveTarget = true;
        }
    }
}

void Enemy::searchWholeField() {
    engine::Vec3 at = gameObject().position();
    engine::GameObject* nearest = nullptr;
    float best = 0;
    auto consider = [&](engine::GameObject& o) {
        float d = engine::distance(at, o.position());
        if (!nearest || d < best) {
            nearest = &o;
            best = d;
        }
    };
    if (auto* registry = PlantCtrl::Instance())
        for (auto& entry : registry->crops)
            if (engine::GameObject* crop = entry.get())
                if (auto* p = crop->getComponent<Plant>(); p && p->isplant && !p->issell) consider(*crop);
    for (auto* seed : scene().findObjectsOfType<Seed>())
        if (seed->isplant && !seed->dying() && !seed->gameObject().removing()) consider(seed->gameObject());
    if (!nearest) return;
    // Held like a target of the usual search: a nearer crop still takes over, and losing it
    // brings the search back to its usual radius.
    target = nearest;
    haveTarget = true;
    distance = best;
}

void Enemy::release() {
    // Only crops are let go here; a target without a Plant, such as a seed, stays until its
    // reference empties or is replaced.
    if (engine::GameObject* prey = target.get())
        if (auto* p = prey->getComponent<Plant>(); p && (!p->isplant || p->issell)) target.reset();
    // `haveTarget` outlasts `target`, which is how a loss is noticed wherever the target was
    // cleared.
    if (!target.get() && haveTarget) {
        haveTarget = false;
        distance = kSearchRadius;
    }
}

engine::GameObject* Enemy::bodyLook() const {
    return partOf(bodyPart, gameObject(), 0);
}

engine::GameObject* Enemy::attackVisual() const {
    if (engine::GameObject* named = attackPart.get()) return named;
    engine::GameObject* look = bodyLook();
    return look ? look->child(0) : nullptr;
}

engine::GameObject* Enemy::shadowLook() const {
    return partOf(shadowPart, gameObject(), 1);
}

void Enemy::showAttack(bool on) {
    engine::GameObject* visual = attackVisual();
    // Steering calls this every frame, so the active state is set only when it changes.
    if (visual && visual->activeSelf() != on) visual->setActive(on);
}

} // namespace game
