// The siege workload on the engine, written the way game components are: a turret, a bullet
// and an enemy component, rigid bodies and trigger colliders, contact moments, singletons
// through Instance(), and a bullet pool that deactivates copies and hands them out again.
#include "bench/siege/siege_world.h"

#include "engine/content/instantiate.h"
#include "engine/content/registry.h"
#include "engine/core/instance.h"
#include "engine/core/runtime.h"
#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using namespace siege;
using engine::GameObject;
using engine::Ref;
using engine::Vec2;
using engine::Vec3;

// Shared by the whole run: bullets add shots and hits, enemies add kills, and main fills in the
// pool size at the end.
Result totals;

Point xy(Vec3 v) {
    return {v.x, v.y};
}

// The crops the enemies walk to, in grid order.
class CropList : public engine::Component {
    ENGINE_COMPONENT(CropList)
public:
    // The static Ref below is the slot that sceneInstance works with; callers here use the result
    // without a null test, so the keeper must exist before the first frame.
    static CropList* Instance() { return engine::sceneInstance<CropList>(instance); }
    std::vector<Ref<>> crops;

private:
    static inline Ref<CropList> instance;
};

// Walks to the nearest crop, drifts for a while after a hit, and starts again elsewhere when its
// health is gone. The object is never removed, so the number of enemies stays constant.
class Enemy : public engine::Component {
    ENGINE_COMPONENT(Enemy)
public:
    int health = kEnemyHealth;
    int knockback = 0;
    // Set by main before the first frame, since a respawn dereferences it. It is the generator
    // that also chose the starting places, so respawns continue the same sequence.
    static inline Lcg* rng = nullptr;

    // Only records the hit and sets the kick velocity. Death is left to Update, so several hits
    // before it can take health below zero and still count as one kill.
    void Hurt(Point dir) {
        health -= 1;
        gameObject().getComponent<engine::RigidBody>()->velocity = {dir.x * kKnockSpeed, dir.y * kKnockSpeed};
        knockback = kKnockFrames;
    }

    void Update() override {
        auto* body = gameObject().getComponent<engine::RigidBody>();
        // Clearing the knockback lets the enemy steer from its new place in this same frame, and
        // clearing the velocity drops the kick of the last hit.
        if (health <= 0) {
            Point at = respawnAt(*rng);
            gameObject().setPosition({at.x, at.y, 0});
            body->velocity = {};
            health = kEnemyHealth;
            knockback = 0;
            totals.kills++;
        }
        // While this counts down the velocity is left to the physics, where damping slows the
        // kick. A count of 3 means three updates without steering, and the fourth steers again.
        if (knockback > 0) {
            knockback -= 1;
            return;
        }
        // Nearest crop by a scan over the crop list, as the game's enemies do.
        Point at = xy(gameObject().position());
        GameObject* nearest = nullptr;
        // Squared distances are enough for comparing: a crop 3 across and 4 up gives 25, and the
        // root is taken once, for the stop test. The strict comparison keeps the earlier crop in
        // the list on a tie.
        float best = INFINITY;
        for (const Ref<>& crop : CropList::Instance()->crops) {
            GameObject* c = crop.get();
            if (!c) continue;
            Point p = xy(c->position());
            float d2 = (p.x - at.x) * (p.x - at.x) + (p.y - at.y) * (p.y - at.y);
            if (d2 < best) {
                best = d2;
                nearest = c;
            }
        }
        if (!nearest || std::sqrt(best) < kStopDistance) {
            body->velocity = {};
            return;
        }
        Point d = direction(at, xy(nearest->position()));
        body->velocity = {d.x * kEnemySpeed, d.y * kEnemySpeed};
    }
};

class Bullet;

// Hands out inactive copies of the bullet template, making a new copy when none is free.
class BulletPool : public engine::Component {
    ENGINE_COMPONENT(BulletPool)
public:
    static BulletPool* Instance() { return engine::sceneInstance<BulletPool>(instance); }
    GameObject* prototype = nullptr;
    std::vector<Ref<>> idle;
    long created = 0;

    // Takes the most recently returned bullet first and drops entries whose object is gone.
    // `created` grows only when the list runs out, so it tells how many copies the run needed. The
    // caller must call Move on the result, since a reused bullet still has its old hits and age.
    GameObject* GetObject(Vec3 at) {
        while (!idle.empty()) {
            GameObject* o = idle.back().get();
            idle.pop_back();
            if (!o) continue;
            // Placed before it is activated, so that it does not become active at the spot where
            // its last flight ended.
            o->setPosition(at);
            o->setActive(true);
            return o;
        }
        ++created;
        return engine::instantiate(scene(), *prototype, at);
    }
    // Must be called once per flight: a bullet listed twice would be handed out for two shots at
    // once.
    void Return(GameObject& o) {
        o.setActive(false);
        idle.push_back(&o);
    }

private:
    static inline Ref<BulletPool> instance;
};

class Bullet : public engine::Component {
    ENGINE_COMPONENT(Bullet)
public:
    std::uint64_t firedFrame = 0;
    int age = 0, hits = 0;
    Ref<> lastHit;

    // Starts a flight and resets all that the last one left behind. Without that a reused bullet
    // with its hits used up would go back to the pool at its first aging.
    void Move(Point dir) {
        firedFrame = time().frameCount;
        age = 0;
        hits = 0;
        lastHit.reset();
        gameObject().getComponent<engine::RigidBody>()->velocity = {dir.x * kBulletSpeed,
                                                                    dir.y * kBulletSpeed};
        totals.fired++;
    }

    void OnTriggerEnter(GameObject& other) override {
        // The hit limit is tested here as well as in Update, because more contacts can arrive
        // before the bullet is returned. Only the latest enemy is remembered: touching A, B and A
        // again counts three hits if the limit allows.
        if (other.tag != "enemy" || hits >= kBulletHits || lastHit.get() == &other) return;
        auto* enemy = other.getComponent<Enemy>();
        if (!enemy) return;
        hits++;
        lastHit = &other;
        enemy->Hurt(direction(xy(gameObject().position()), xy(other.position())));
        totals.hits++;
    }

    // Turrets are registered to update before bullets, so a new shot could otherwise age in its
    // firing frame. Fired in frame 100 with a life of 60, a bullet has age 1 in frame 101 and is
    // returned in frame 160, unless its hits run out first.
    void Update() override {
        if (firedFrame == time().frameCount) return; // fired this frame: aged from the next
        age += 1;
        if (hits >= kBulletHits || age >= kBulletLife) BulletPool::Instance()->Return(gameObject());
    }
};

// Its trigger circle is the firing range: contact moments keep the list of enemies inside, and
// Update fires at the one that has been there longest.
class Turret : public engine::Component {
    ENGINE_COMPONENT(Turret)
public:
    std::vector<Ref<>> inRange; // enemies in order of entry
    int cooldown = 0;

    void OnTriggerEnter(GameObject& other) override {
        if (other.tag == "enemy") inRange.push_back(&other);
    }
    void OnTriggerExit(GameObject& other) override {
        // Erasing in place keeps the order of entry, on which the choice of target depends.
        auto it = std::find(inRange.begin(), inRange.end(), Ref<>(&other));
        if (it != inRange.end()) inRange.erase(it);
    }

    // The cooldown stands still while nobody is in range. It is lowered in the firing frame too,
    // so a cooldown of 10 set in frame 0 leaves 9, reaches 0 in frame 9 and fires again in frame
    // 10.
    void Update() override {
        if (inRange.empty()) return;
        if (cooldown <= 0) {
            GameObject* target = inRange.front().get();
            Point from = xy(gameObject().position());
            Point aim = direction(from, target ? xy(target->position()) : from);
            // One volley is three bullets, so it can take up to three from the pool.
            for (float angle : {-kFanDegrees, 0.0f, kFanDegrees}) {
                GameObject* b = BulletPool::Instance()->GetObject(gameObject().position());
                b->getComponent<Bullet>()->Move(rotated(aim, angle));
            }
            cooldown = kFireCooldown;
        }
        cooldown -= 1;
    }
};

// Called with the same name for many colliders, and used both as a collider's own layer and as a
// mask of layers to touch.
std::uint16_t layer(const char* name) {
    return engine::CollisionLayers::define(name);
}

// A circle collider on a layer, touching only the given layers.
void circle(GameObject& o, float radius, bool trigger, const char* on, std::uint16_t touches) {
    auto& c = o.addComponent<engine::CircleCollider>();
    c.radius = radius;
    c.isTrigger = trigger;
    c.layer = engine::CollisionLayer{layer(on)};
    c.collidesWith = engine::LayerMask{touches};
}

} // namespace

// Registration, template, keeper, crops and enemies are set up first, then a fixed number of equal
// frames is timed.
int main() {
    engine::Runtime rt;
    engine::setUpRuntime(rt);
    // Turrets, then enemies, then bullets, as the workload's frame order has them.
    engine::ComponentRegistry::add<Turret>(0);
    engine::ComponentRegistry::add<Enemy>(1);
    engine::ComponentRegistry::add<Bullet>(2);
    engine::ComponentRegistry::add<CropList>();
    engine::ComponentRegistry::add<BulletPool>();
    engine::Scene& scene = rt.newScene("siege");
    Lcg rng;
    Enemy::rng = &rng;

    // The bullet template lives outside the scene, as loaded templates do.
    GameObject proto("bullet");
    proto.tag = "bullet";
    // Bullets and ranges name only enemies, so they take no part in contacts with each other.
    circle(proto, kBulletRadius, true, "bullets", layer("enemies"));
    auto& bulletBody = proto.addComponent<engine::RigidBody>();
    bulletBody.gravityScale = 0;
    bulletBody.kinematic = true; // moved at its own speed, never pushed
    proto.addComponent<Bullet>();

    GameObject& keeper = scene.create("keeper");
    auto& crops = keeper.addComponent<CropList>();
    keeper.addComponent<BulletPool>().prototype = &proto;
    for (int i = 0; i < kCrops; ++i) {
        Point at = cropAt(i);
        GameObject& crop = scene.create("crop");
        crop.tag = "plant";
        crop.setPosition({at.x, at.y, 0});
        circle(crop, kRangeRadius, true, "ranges", layer("enemies"));
        crop.addComponent<Turret>();
        // Filled in grid order, which settles ties in the enemies' search.
        crops.crops.push_back(&crop);
    }
    for (int i = 0; i < kEnemies; ++i) {
        Point at = startAt(rng);
        GameObject& enemy = scene.create("enemy");
        enemy.tag = "enemy";
        enemy.setPosition({at.x, at.y, 0});
        // Not a trigger, unlike the other circles, so enemies push each other apart instead of
        // overlapping freely.
        circle(enemy, kEnemyRadius, false, "enemies", engine::LayerMask::kAll);
        auto& body = enemy.addComponent<engine::RigidBody>();
        body.gravityScale = 0;
        body.linearDamping = kEnemyDamping;
        body.freezeRotation = true;
        enemy.addComponent<Enemy>();
    }

    // Started after the scene is built, so creating the objects is not part of the measured time.
    Stopwatch watch;
    for (int f = 0; f < kFrames; ++f) {
        rt.input().beginFrame();
        rt.frame(kDt);
    }
    double wall = watch.seconds();
    totals.pool = BulletPool::Instance()->created;
    print("engine", wall, totals);
}
