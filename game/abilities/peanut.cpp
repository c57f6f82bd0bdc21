/*
 * Checks the peanut's setup and fires its rings as a timed sequence, launching each ring's bullets
 * together and then pausing. Damage is read from the turret anew for each ring, so a boost during
 * the burst counts from the next one.
 */
#include "engine/content/validator.h"
#include "engine/media/animator.h"

#include "game/abilities/crop_kinds.h"
#include "game/combat/bullet.h"
#include "game/combat/shoot.h"
#include "game/crops/plant.h"

namespace game {

void Peanut::validate(engine::Validator& v) const {
    const engine::GameObject* b = bullet.get();
    v.field("bullet").require(b && b->getComponent<Bullet>(), "a ring bullet template that carries a Bullet");
    v.require(gameObject().getComponent<Shoot>() != nullptr,
              "a peanut takes its rings' damage from its Shoot");
}

engine::Sequence Peanut::rings() {
    auto* crop = gameObject().getComponent<Plant>();
    int level = crop ? crop->level : 1;
    for (int k = 0; k < level; ++k) {
        auto* turret = gameObject().getComponent<Shoot>();
        float damage = turret ? turret->bulletDamage() : 0;
        // Each ring plays the crop's attack, as each volley of a burst does.
        if (auto* anim = gameObject().getComponent<engine::Animator>()) anim->SetTrigger("attack");
        engine::Vec3 right = gameObject().right();
        for (int i = 0; i < kRingBullets; ++i) {
            // Angles run from -180 to 156 degrees; the half step puts bullets 7 and 8 at -12 and
            // +12, either side of the right direction.
            engine::Vec3 v = engine::rotateZ(right, (static_cast<float>(i) - 7.5f) * kRingStep);
            launch(bullet, gameObject().position(), v.xy(), damage, kRingAcross, kRingDistance, kRingSpeed,
                   kRingForce);
        }
        co_await engine::seconds(kRingPause);
        // The crop is looked up again after the pause, so a changed level alters the number of
        // rings still to come.
        if (!(crop = gameObject().getComponent<Plant>())) break;
        level = crop->level;
    }
}

} // namespace game
