// The damage popup: shows the damage of one enemy hit as a number that pops up, flies off on
// its rigid body and fades. Popups come from the object pool (their template carries a Text, so
// their pool group is the first child of "Canvas"); the hit enemy starts Show as its own
// sequence and colours the text like the bullet.
//
// Every activation starts a 1.5 s timer that hands the popup back, for shows cut short by the
// enemy's removal; a complete show hands it back after 1.1 s, which ends that timer. A popup
// handed out again starts at scale 0 and full alpha, whatever the show before left.
#pragma once

#include "engine/content/fields.h"
#include "engine/core/sequence.h"

#include <string>

namespace game {

class DamageNumber : public engine::Component {
    ENGINE_COMPONENT_NAMED(DamageNumber, "伤害数字")
public:
    static constexpr float kScale = 0.015f;
    static constexpr float kLifetime = 1.5f;

    void OnEnable() override;
    void validate(engine::Validator& v) const override;

    // The show of one hit, run as a sequence of `owner` (the hit enemy), so it ends with it.
    static engine::Sequence Show(engine::Component& owner, engine::Ref<DamageNumber> popup, float damage);
    // Hands the popup back 1.5 s after its activation.
    engine::Sequence destroy();

    // The damage as the popup writes it: one digit after the point ("12.0").
    static std::string format(float damage);
};

} // namespace game
