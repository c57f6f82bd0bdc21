// An enemy or a boss: scales its health and damage to the calendar on its first frame, then
// every frame walks to the nearest planted crop it has found (or to the middle of the field)
// and hurts it once within reach. The search looks kSearchRadius around the enemy; one that has
// found nothing for kWidenAfter seconds looks over the whole field.
//
// Template layout the rules rely on (checked at load): the root is tagged "enemy" and carries
// Enemy, a RigidBody (steered through its velocity) and a solid collider; child 0 carries the
// sprite that flashes when hit, and its child 0 is the attack visual, shown only while the
// enemy attacks; child 1 carries a second sprite that fades on death; one child carries an
// EnemyFinder with its own collider. The art faces left; the root's x scale turns it.
//
// Taking damage (Hurt, its flash and knockback, death: enemy_hurt.cpp) uses `health`,
// `canMove` (steering stops while it is false), `isDeath`, `rb`, `isBoss` and `hurtText`.
// The root's Animator, when there is one, gets "isWalk" while the enemy moves
// and "isAttack" while it bites, for the walk and attack clips.
#pragma once

#include "engine/content/fields.h"
#include "engine/core/sequence.h"
#include "engine/physics/rigid_body.h"

namespace game {

class Enemy : public engine::Component {
    ENGINE_COMPONENT(Enemy)
public:
    float fullHealth = 1;
    float speed = 1;
    int damage = 1;
    engine::TemplateRef hurtText;
    engine::Ref<> target;
    bool canMove = true;
    bool haveTarget = false;
    engine::Ref<engine::RigidBody> rb;
    // The enemy's looks (where content names none: child 0, its child 0, and child 1): the
    // body that flashes when hit, the attack shown while it bites, the shadow.
    engine::Ref<> bodyPart;
    engine::Ref<> attackPart;
    engine::Ref<> shadowPart;
    bool isDeath = false;
    float health = 0;
    bool isBoss = false;
    float distance = kSearchRadius;

    // How far the search looks while the enemy holds no target of its own choosing.
    static constexpr float kSearchRadius = 5;
    // Centre-to-centre distance from which a boss or a normal enemy hurts its target.
    static constexpr float kBossReach = 1.0f;
    static constexpr float kReach = 0.5f;
    // Without a target, enemies gather around the middle of the field and stand there.
    static constexpr float kGatherRadius = 2;
    // An enemy that has held no target this long looks over the whole field for the nearest
    // planted crop or sown seed, and looks again this often while it still finds none, so a
    // crop beyond every search radius cannot leave it (and the match) standing forever.
    static constexpr float kWidenAfter = 3;
    static constexpr float kWidenEvery = 0.5f;

    // A boss is pushed this much as far as a normal enemy by the same hit.
    static constexpr float kBossPush = 0.08f;
    // Steering is off this long after a hit.
    static constexpr float kKnockTime = 0.3f;
    // Hits this soon after a popup's first one add to its number.
    static constexpr float kMergeHits = 0.3f;

    void Start() override;
    void Update() override;
    void validate(engine::Validator& v) const override;

    // The one way an enemy takes damage: `dir` the unit direction of the hit (from the bullet
    // to the enemy), `force` the push, `color` that of the damage popup. Shows the popup and
    // plays the hit cue; then a living enemy flashes and is pushed back, and one left at 0
    // health or less dies: kill counters, fade, frozen body, removed 1 s later.
    void Hurt(engine::Vec3 dir, float force, float damage, engine::Color color);
    // Subscribes enemies to the bullets' hits.
    static void subscribe();
    // The hit flash, started by Hurt.
    engine::Sequence hitFlash();
    // The knockback, started by Hurt: steering off and the body pushed for 0.3 s.
    engine::Sequence HurtBack(engine::Vec3 dir, float force);

    void fields(engine::Fields& f) override {
        f("fullHealth", fullHealth)("speed", speed)("damage", damage)("hurtText", hurtText)("target", target)(
            "canMove", canMove)("haveTarget", haveTarget)("rb", rb)("isDeath", isDeath)("health", health)(
            "isBoss", isBoss)("distance", distance)("body", bodyPart)("attackLook", attackPart)("shadow",
                                                                                                shadowPart);
    }

private:
    engine::GameObject* bodyLook() const;
    engine::GameObject* attackVisual() const;
    engine::GameObject* shadowLook() const;
    void steer();
    void attack(engine::GameObject& prey);
    void search();
    void release();
    void searchWholeField();
    void showAttack(bool on);
    void showDamage(float damage, engine::Color color);
    void sparks();
    void die();

    float withoutTarget_ = 0; // scaled seconds since the enemy last held a target
    // The damage popup of the hits landing now: hits within kMergeHits of its first add up in
    // it, so a burst shows one number counting up instead of a pile of small ones.
    engine::Ref<> popup_;
    double popupAt_ = 0; // game time of the popup's first hit
    float popupSum_ = 0;
};

// The health and damage an enemy is created with at a point of the calendar: health grows
// with every term and every year, damage by one base step every five seasons.
float scaledHealth(float base, int terms, int year);
int scaledDamage(int base, int season);

} // namespace game
