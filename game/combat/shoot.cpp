/*
 * Runs a crop's turret from sighting to shot. The trigger callbacks keep targetList, Update takes
 * the target from it and the aim from the target, and Fire counts down the cooldown and starts
 * burst, which sends each bullet through launch. Season and planted state come through the
 * function pointers winterNow and cropStands.
 */
#include "game/combat/shoot.h"

#include "engine/content/validator.h"
#include "engine/core/runtime.h"
#include "engine/media/animator.h"
#include "engine/media/sprite.h"
#include "engine/physics/collider.h"

#include "game/combat/bullet.h"
#include "game/combat/object_pool.h"
#include "game/combat/winter_marker.h"
#include "game/frontend/part.h"

#include <algorithm>
#include <cmath>

namespace game {

bool (*Shoot::winterNow)() = nullptr;
bool (*Shoot::cropStands)(const engine::GameObject&) = nullptr;

namespace {

// Bounds of the turret's designer numbers beyond the shared ones: a volley's bullets (each is
// a pooled object) and speeds in units a second (the field is 19 units wide).
constexpr int kMostBullets = 100;
constexpr float kMostPerSecond = 1000;

} // namespace

void launch(const engine::TemplateRef& tmpl, engine::Vec3 at, engine::Vec2 v, float damage, int across,
            float distance, float speed, float force) {
    // Order matters: Move records the position it finds as the start of the range, so the copy is
    // placed first. With no copy the shot is dropped.
    auto* pool = ObjectPool::Instance();
    engine::GameObject* copy = pool ? pool->GetObject(tmpl) : nullptr;
    if (!copy) return;
    copy->setPosition(at);
    if (auto* b = copy->getComponent<Bullet>()) b->Move(v, damage, across, distance, speed, force);
}

void Shoot::validate(engine::Validator& v) const {
    if (!bullet) return; // a crop without a gun
    v.range("damage", damage, 0.0f, float(v.kMostAmount));
    v.range("shootCD", shootCD, 0.01f, v.kLongestTimer);
    v.range("extraFireCD", extraFireCD, 0.0f, v.kLongestTimer);
    v.range("flySpeed", flySpeed, 0.0f, kMostPerSecond);
    v.range("hurtForce", hurtForce, 0.0f, kMostPerSecond);
    v.range("bulletAcross", bulletAcross, 0, kMostBullets);
    v.range("multiBulletNum", multiBulletNum, 0, kMostBullets);
    v.range("fireNum", fireNum, 0, kMostBullets);
    const engine::GameObject* b = bullet.get();
    v.field("bullet").require(b && b->getComponent<Bullet>(), "a bullet template that carries a Bullet");
    requirePart<engine::Sprite>(v, "winterMark", winterMark, gameObject(), kWinterMarker);
    const engine::CircleCollider* range = nullptr;
    for (auto& c : gameObject().components())
        if (auto* circle = dynamic_cast<const engine::CircleCollider*>(c.get()); circle && circle->isTrigger)
            range = circle;
    v.require(range != nullptr, "a turret needs its range: a CircleCollider trigger on layer \"ranges\"");
    // The collider decides which enemies are listed and bulletDistance how far bullets fly; with a
    // larger radius the turret would aim at enemies its bullets don't reach.
    v.require(std::abs(range->radius - bulletDistance) < 1e-4f,
              "the range collider's radius (" + std::to_string(range->radius) +
                  ") equals \"bulletDistance\" (" + std::to_string(bulletDistance) + ")");
    v.require(shootCD > 0 && fireNum >= 0 && multiBulletNum >= 0 && bulletAcross >= 0 && extraFireCD >= 0,
              "a turret needs a positive \"shootCD\" and no negative counts or pauses");
}

void Shoot::Awake() {
    timer = shootCD;
    // The range overlaps much of a crowd: the physics world finds what is inside it by a query
    // each step rather than by keeping a pair with every enemy (same contacts, same order).
    for (auto& c : gameObject().components())
        if (auto* circle = dynamic_cast<engine::CircleCollider*>(c.get()); circle && circle->isTrigger)
            circle->setQueried(true);
}

void Shoot::OnTriggerEnter(engine::GameObject& other) {
    if (other.tag != "enemy") return;
    engine::Ref<> entry(&other);
    if (std::find(targetList.begin(), targetList.end(), entry) == targetList.end())
        targetList.push_back(entry);
}

void Shoot::OnTriggerExit(engine::GameObject& other) {
    if (other.tag != "enemy") return;
    std::erase(targetList, engine::Ref<>(&other));
}

void Shoot::Update() {
    if (engine::GameObject* target = enemy.get()) {
        Fire();
        dir = engine::towards(gameObject().position(), target->position()).xy();
    }
    winterMarker();
    // The earliest entry still listed is the target; the choice takes effect in the next frame's
    // Update.
    if (!targetList.empty()) enemy = targetList.front();
    std::erase_if(targetList, [](const engine::Ref<>& r) { return !r; });
}

float Shoot::fireRate() const {
    // With the default winter value -0.2 and no bonus, winter gives 1 + 0 + 0.2 = 1.2, and a
    // shootCD of 1 becomes about 0.83 s.
    return 1 + extraShootCD - (isWinter() ? extraWinterDebuff : 0);
}

void Shoot::Fire() {
    // The clamp lands on exactly 0, which the equality test below relies on. The cooldown is set
    // when the burst starts, not when it ends, so isFire is what keeps a long burst from
    // overlapping the next.
    if (timer != 0) timer = std::max(0.0f, timer - time().deltaTime);
    if (timer == 0 && enemy.get() && planted() && !isFire) {
        burst();
        timer = shootCD / fireRate();
    }
}

engine::Vec2 Shoot::fanDirection(engine::Vec2 aim, int i, int n, float fireAngle, float spread) {
    // Whole bullets either side of the middle one; an even fan is turned by half its bullet
    // count in degrees, not by half the angle between bullets.
    const int half = n / 2;
    float angle = fireAngle * static_cast<float>(i - half) + spread;
    // Four bullets with a fireAngle of 10 and no spread stand at -20, -10, 0 and 10 degrees, and
    // this turns them to -18, -8, 2 and 12. Three stand at -10, 0 and 10 and are not turned.
    if (n % 2 == 0) angle += static_cast<float>(half);
    return engine::rotateZ({aim.x, aim.y, 0}, angle).xy();
}

engine::Sequence Shoot::burst() {
    isFire = true;
    for (int k = 0; k < fireNum; ++k) {
        if (auto* anim = gameObject().getComponent<engine::Animator>()) anim->SetTrigger("attack");
        for (int i = 0; i < multiBulletNum; ++i) {
            float spread = runtime().random().range(-offset, offset);
            // Aim and damage are read again for each bullet, so later volleys of a burst follow a
            // moving target and any bonus raised meanwhile.
            launch(bullet, gameObject().position(), fanDirection(dir, i, multiBulletNum, fireAngle, spread),
                   bulletDamage(), bulletAcross, bulletDistance, flySpeed, hurtForce);
        }
        // The pause follows the last volley too: 3 volleys with 0.1 s pauses keep isFire set for
        // about 0.3 s. It runs on real time, so a hit pause doesn't stretch it.
        co_await engine::realSeconds(extraFireCD);
    }
    isFire = false;
}

void Shoot::winterMarker() {
    engine::GameObject* marker = partOf(winterMark, gameObject(), kWinterMarker);
    if (!marker) return;
    bool show = isWinter() && planted();
    // This runs every frame, so setActive is called only when the state changes.
    if (marker->activeSelf() != show) marker->setActive(show);
    if (!show) return;
    showWinterMarker(*marker, extraWinterDebuff);
}

} // namespace game
