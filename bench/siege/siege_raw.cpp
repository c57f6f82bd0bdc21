// The siege workload written directly on Box2D: the yardstick for what the engine adds.
// Contacts are recorded by a contact listener during the step and handled at the start of
// the next frame, as the workload's frame order asks.
#include "bench/siege/siege_world.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <vector>

namespace {

using namespace siege;

enum Kind : std::uintptr_t { kEnemy = 1, kRange = 2, kBullet = 3 };
constexpr std::uint16_t kEnemyBit = 1, kRangeBit = 2, kBulletBit = 4;

// What a fixture belongs to: its kind and its index in that kind's list.
std::uintptr_t tagOf(Kind kind, std::size_t index) {
    // Bullet 5 becomes 5 * 4 + 3 = 23; deliver() gets back 23 & 3 = 3 as the kind and 23 >> 2 = 5
    // as the index.
    return (static_cast<std::uintptr_t>(index) << 2) | kind;
}

struct Enemy {
    b2Body* body = nullptr;
    int health = kEnemyHealth;
    int knockback = 0;
};

struct Turret {
    std::vector<int> inRange; // enemies, in order of entry
    int cooldown = 0;
};

struct Bullet {
    b2Body* body = nullptr;
    bool active = false;
    int firedFrame = 0, age = 0, hits = 0, lastHit = -1;
};

struct Event {
    bool begin;
    std::uintptr_t a, b;
};

class Recorder : public b2ContactListener {
public:
    std::vector<Event> events;
    void BeginContact(b2Contact* c) override { add(true, c); }
    void EndContact(b2Contact* c) override { add(false, c); }

private:
    void add(bool begin, b2Contact* c) {
        // Box2D locks the world during a step and may destroy the contact afterwards, so only the
        // two tags are kept and bodies are changed later.
        events.push_back(
            {begin, c->GetFixtureA()->GetUserData().pointer, c->GetFixtureB()->GetUserData().pointer});
    }
};

class Siege {
public:
    Siege() : world_(b2Vec2(0, 0)) {
        world_.SetContactListener(&recorder_);
        for (int i = 0; i < kCrops; ++i)
            circleBody(b2_staticBody, cropAt(i),
                       {kRangeRadius, true, kRangeBit, kEnemyBit, tagOf(kRange, i)});
        turrets_.resize(kCrops);
        enemies_.resize(kEnemies);
        for (int i = 0; i < kEnemies; ++i) {
            Point at = startAt(rng_);
            // A contact needs each side's mask to admit the other's category: ranges and bullets
            // admit only enemies, so they never meet each other.
            b2Body* body = circleBody(
                b2_dynamicBody, at,
                {kEnemyRadius, false, kEnemyBit, kEnemyBit | kRangeBit | kBulletBit, tagOf(kEnemy, i)});
            body->SetFixedRotation(true);
            body->SetLinearDamping(kEnemyDamping);
            enemies_[i].body = body;
        }
    }

    Result run() {
        for (frame_ = 1; frame_ <= kFrames; ++frame_) {
            // Takes in the previous step's contacts before the turrets aim, so inRange is current.
            // In frame 1 no step has run and there are none.
            deliver();
            for (int i = 0; i < kCrops; ++i)
                turret(i);
            for (Enemy& e : enemies_)
                enemy(e);
            for (std::size_t i = 0; i < bullets_.size(); ++i)
                bullet(bullets_[i]);
            world_.Step(kDt, 8, 3);
        }
        result_.pool = static_cast<long>(bullets_.size());
        return result_;
    }

private:
    void deliver() {
        for (const Event& ev : recorder_.events) {
            Kind ka = static_cast<Kind>(ev.a & 3), kb = static_cast<Kind>(ev.b & 3);
            std::uintptr_t a = ev.a, b = ev.b;
            // Either fixture may come first, so the enemy is moved to a. Two touching enemies pass
            // the next test but match no branch below.
            if (kb == kEnemy) {
                std::swap(a, b);
                std::swap(ka, kb);
            }
            if (ka != kEnemy) continue;
            int enemy = static_cast<int>(a >> 2);
            std::size_t other = b >> 2;
            if (kb == kRange) {
                auto& list = turrets_[other].inRange;
                if (ev.begin) {
                    list.push_back(enemy);
                } else if (auto it = std::find(list.begin(), list.end(), enemy); it != list.end()) {
                    // Erasing keeps the order of the rest, so the front stays the enemy that has
                    // been inside longest.
                    list.erase(it);
                }
            } else if (kb == kBullet && ev.begin) {
                hit(bullets_[other], enemy);
            }
        }
        recorder_.events.clear();
    }

    void hit(Bullet& b, int index) {
        // A bullet can touch several enemies in one step: with one hit already made, the first of
        // them counts and the rest are dropped here.
        if (!b.active || b.hits >= kBulletHits || b.lastHit == index) return;
        Enemy& e = enemies_[index];
        b.hits++;
        b.lastHit = index;
        e.health -= 1;
        b2Vec2 bp = b.body->GetPosition(), ep = e.body->GetPosition();
        Point d = direction({bp.x, bp.y}, {ep.x, ep.y});
        e.body->SetLinearVelocity(b2Vec2(d.x * kKnockSpeed, d.y * kKnockSpeed));
        e.knockback = kKnockFrames;
        result_.hits++;
    }

    void turret(int i) {
        Turret& t = turrets_[i];
        // With nobody in range the cooldown stands still too: 12 frames left stay 12 until an
        // enemy enters.
        if (t.inRange.empty()) return;
        if (t.cooldown <= 0) {
            b2Vec2 target = enemies_[t.inRange.front()].body->GetPosition();
            Point from = cropAt(i);
            Point aim = direction(from, {target.x, target.y});
            for (float angle : {-kFanDegrees, 0.0f, kFanDegrees})
                fire(from, rotated(aim, angle));
            t.cooldown = kFireCooldown;
        }
        // Runs in the firing frame as well: 30 becomes 29 at once, and under steady fire the next
        // volley comes 30 frames after this one.
        t.cooldown -= 1;
    }

    void fire(Point from, Point dir) {
        // Points into bullets_, whose elements move when it grows, so it is taken after push_back
        // and not kept beyond this call; idle_ holds indices for the same reason.
        Bullet* b = nullptr;
        if (!idle_.empty()) {
            b = &bullets_[idle_.back()];
            idle_.pop_back();
        } else {
            bullets_.push_back({});
            b = &bullets_.back();
            b->body =
                circleBody(b2_kinematicBody, from,
                           {kBulletRadius, true, kBulletBit, kEnemyBit, tagOf(kBullet, bullets_.size() - 1)});
        }
        // A reused body is still disabled here, so it is back at the crop before it can collide
        // again.
        b->body->SetTransform(b2Vec2(from.x, from.y), 0);
        b->body->SetEnabled(true);
        b->body->SetLinearVelocity(b2Vec2(dir.x * kBulletSpeed, dir.y * kBulletSpeed));
        b->active = true;
        b->firedFrame = frame_;
        b->age = 0;
        b->hits = 0;
        b->lastHit = -1;
        result_.fired++;
    }

    struct Circle {
        float radius;
        bool sensor;
        std::uint16_t category, mask;
        std::uintptr_t tag;
    };
    b2Body* circleBody(b2BodyType type, Point at, const Circle& c) {
        b2BodyDef def;
        def.type = type;
        def.position.Set(at.x, at.y);
        b2Body* body = world_.CreateBody(&def);
        // CreateFixture copies the shape, so a local one is enough.
        b2CircleShape shape;
        shape.m_radius = c.radius;
        b2FixtureDef fix;
        fix.shape = &shape;
        fix.density = 1;
        fix.friction = 0.2f;
        fix.isSensor = c.sensor;
        fix.filter.categoryBits = c.category;
        fix.filter.maskBits = c.mask;
        fix.userData.pointer = c.tag;
        body->CreateFixture(&fix);
        return body;
    }

    void enemy(Enemy& e) {
        if (e.health <= 0) {
            Point at = respawnAt(rng_);
            // Turrets may still list this enemy, but the coming step ends those contacts and
            // deliver() removes it before a turret aims again.
            e.body->SetTransform(b2Vec2(at.x, at.y), 0);
            e.body->SetLinearVelocity(b2Vec2(0, 0));
            e.health = kEnemyHealth;
            e.knockback = 0;
            result_.kills++;
        }
        // No walk velocity is set while this counts down, so the knock from hit() lasts, slowed by
        // damping, for 18 frames including the hit's own.
        if (e.knockback > 0) {
            e.knockback -= 1;
            return;
        }
        b2Vec2 p = e.body->GetPosition();
        Point v = walkVelocity({p.x, p.y});
        e.body->SetLinearVelocity(b2Vec2(v.x, v.y));
    }

    void bullet(Bullet& b) {
        // Turrets fire earlier in the same frame, so a new bullet is skipped until it has moved.
        // Age 45 is then reached after 45 steps of 8/60, a flight of 6 units.
        if (!b.active || b.firedFrame == frame_) return;
        b.age += 1;
        if (b.hits >= kBulletHits || b.age >= kBulletLife) {
            b.active = false;
            b.body->SetEnabled(false);
            idle_.push_back(static_cast<int>(&b - bullets_.data()));
        }
    }

    b2World world_;
    Recorder recorder_;
    Lcg rng_;
    std::vector<Turret> turrets_;
    std::vector<Enemy> enemies_;
    std::vector<Bullet> bullets_;
    std::vector<int> idle_;
    Result result_;
    int frame_ = 0;
};

} // namespace

int main() {
    Siege siege;
    // Started after the world is built, so only the frames are timed.
    Stopwatch watch;
    Result r = siege.run();
    print("raw", watch.seconds(), r);
}
