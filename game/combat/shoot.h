// A crop's turret. It lists the enemies inside its range (a trigger collider on the crop, on
// the "ranges" layer) in order of entry, aims at the first of them, and whenever its cooldown
// has run out fires a burst: `fireNum` volleys `extraFireCD` real seconds apart, each volley
// `multiBulletNum` pooled bullets in a fan around the aim. The cooldown counts down only in
// frames with a target.
//
// Bonuses raised by other rules (merging, companions, the sowing bonus, selling): every bullet
// carries damage x (1 + extraDamage); the cooldown after a burst is shootCD / f, with the
// fire-rate factor f = 1 + extraShootCD, less extraWinterDebuff in winter.
//
// Template layout (checked at load when the turret has a bullet): child 5 of the crop is the
// winter marker with a Sprite, shown in winter on a planted crop, blue when the turret is
// faster in winter, red when slower, white otherwise; the range is a CircleCollider trigger on
// layer "ranges" whose radius is bulletDistance. The crop's Animator gets "attack" per volley.
#pragma once

#include "engine/content/fields.h"
#include "engine/core/sequence.h"

namespace game {

class Shoot : public engine::Component {
    ENGINE_COMPONENT(Shoot)
public:
    engine::TemplateRef bullet;
    engine::Vec2 dir{};
    float timer = 0;
    engine::Ref<> enemy;
    std::vector<engine::Ref<>> targetList;
    // 额外属性 (bonuses)
    float extraDamage = 0;
    float extraShootCD = 0;
    float extraWinterDebuff = -0.2f; // a turret outside a pepper's cover; peppers raise it
    // 子弹属性 (bullet)
    float damage = 1;
    float shootCD = 1;
    float bulletDistance = 3;
    int bulletAcross = 0;
    float flySpeed = 6;
    float hurtForce = 1;
    float offset = 0;
    // 多发属性 (multi-shot)
    int multiBulletNum = 1;
    float fireAngle = 0;
    // 连发属性 (burst)
    int fireNum = 1;
    float extraFireCD = 0.1f;
    bool isFire = false;

    static constexpr int kWinterMarker = 5;
    engine::Ref<> winterMark; // the winter marker (child kWinterMarker where content names none)

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::GameObject& other) override;
    void OnTriggerExit(engine::GameObject& other) override;
    void validate(engine::Validator& v) const override;

    // The cooldown step, run every frame while the turret has a target.
    void Fire();
    // Fire-rate factor now: 1 + extraShootCD, less extraWinterDebuff in winter.
    float fireRate() const;
    // The winter fire-rate factor of a turret with no other bonus and this winter value: the
    // value is taken off, so a negative one fires faster in winter and a positive one slower.
    static float winterRate(float winterDebuff) { return 1 - winterDebuff; }
    // The damage every bullet carries now.
    float bulletDamage() const { return damage * (1 + extraDamage); }
    // The direction of bullet i of a volley of n, `spread` degrees off its place in the fan.
    static engine::Vec2 fanDirection(engine::Vec2 aim, int i, int n, float fireAngle, float spread);

    void fields(engine::Fields& f) override {
        f("bullet", bullet)("dir", dir)("timer", timer)("enemy", enemy)("targetList", targetList)(
            "extraDamage", extraDamage)("extraShootCD", extraShootCD)("extraWinterDebuff", extraWinterDebuff)(
            "damage", damage)("shootCD", shootCD)("bulletDistance", bulletDistance)(
            "bulletAcross", bulletAcross)("flySpeed", flySpeed)("hurtForce", hurtForce)("offset", offset)(
            "multiBulletNum", multiBulletNum)("fireAngle", fireAngle)("fireNum", fireNum)(
            "extraFireCD", extraFireCD)("isFire", isFire)("winterMark", winterMark);
    }

private:
    engine::Sequence burst();
    void winterMarker();
    bool isWinter() const { return winterNow && winterNow(); }
    bool planted() const { return cropStands && cropStands(gameObject()); }

public:
    // What the turret asks of folders above it, set when the game registers its rules:
    // whether the calendar stands in winter, and whether the turret's crop stands on a plot.
    // Unset, it is never winter and the turret never fires.
    static bool (*winterNow)();
    static bool (*cropStands)(const engine::GameObject& crop);
};

// Launches one pooled bullet of `tmpl` from `at` along `v` with the given flight.
void launch(const engine::TemplateRef& tmpl, engine::Vec3 at, engine::Vec2 v, float damage, int across,
            float distance, float speed, float force);

} // namespace game
