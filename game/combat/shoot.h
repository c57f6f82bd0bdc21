// A crop's turret. The bonuses that merges, companions and the sowing bonus add to it live
// here; the firing itself belongs to the turret rules.
#pragma once

#include "engine/content/fields.h"

namespace game {

class Shoot : public engine::Component {
    ENGINE_COMPONENT(Shoot)
public:
    float extraDamage = 0;
    float extraShootCD = 0;

    void fields(engine::Fields& f) override { f("extraDamage", extraDamage)("extraShootCD", extraShootCD); }
};

} // namespace game
