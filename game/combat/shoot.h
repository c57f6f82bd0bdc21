// A crop's turret. The bonuses that merges, companions and the sowing bonus add to it live
// here; the firing itself belongs to the turret rules.
#pragma once

#include "engine/content/fields.h"

namespace game {

class Shoot : public engine::Component {
    ENGINE_COMPONENT(Shoot)
public:
    float shootCD = 1; // seconds between volleys, before the bonuses
    float extraDamage = 0;
    float extraShootCD = 0;
    float extraWinterDebuff = -0.2f; // the winter change to the fire rate; peppers cover it

    void fields(engine::Fields& f) override {
        f("shootCD", shootCD)("extraDamage", extraDamage)("extraShootCD", extraShootCD)("extraWinterDebuff",
                                                                                        extraWinterDebuff);
    }
};

} // namespace game
