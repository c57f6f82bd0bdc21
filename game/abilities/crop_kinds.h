// Marker components naming a crop's kind; rules find a kind by testing a crop for one.
#pragma once

#include "engine/content/fields.h"
#include "engine/core/sequence.h"

namespace game {

#define GAME_CROP_KIND(Kind)                                                                                 \
    class Kind : public engine::Component {                                                                  \
        ENGINE_COMPONENT(Kind)                                                                               \
    };

GAME_CROP_KIND(Bamboo)
GAME_CROP_KIND(Ginseng)
GAME_CROP_KIND(Wheat)
GAME_CROP_KIND(Pepper)
GAME_CROP_KIND(Sugarcane)
GAME_CROP_KIND(Rice)
GAME_CROP_KIND(Carrot)
GAME_CROP_KIND(Mooli)
GAME_CROP_KIND(Cotton)
GAME_CROP_KIND(Potato)
GAME_CROP_KIND(Corn)

#undef GAME_CROP_KIND

// The gourd keeps charges that each new season refills; a dying crop spends one to live on.
class Gourd : public engine::Component {
    ENGINE_COMPONENT(Gourd)
public:
    int gourdNum = 0; // rescue charges left; the template holds the charges of a new gourd
    int repairs = 0;  // seasons that refilled it
    void Repair() { ++repairs; }
    void fields(engine::Fields& f) override { f("gourdNum", gourdNum)("repairs", repairs); }
};

// The peanut fires rings: one ring per level of the crop, 0.1 s apart, each 15 bullets of its
// own template in a full circle from the crop's right direction, with its turret's damage.
// Rings ignore the turret's cooldown, its target and whether the crop is planted.
class Peanut : public engine::Component {
    ENGINE_COMPONENT(Peanut)
public:
    engine::TemplateRef bullet;

    static constexpr int kRingBullets = 15;
    static constexpr float kRingStep = 24;    // degrees between neighbours
    static constexpr float kRingPause = 0.1f; // scaled seconds between rings
    static constexpr int kRingAcross = 99;
    static constexpr float kRingDistance = 8, kRingSpeed = 3, kRingForce = 0.2f;

    // Starts one ring burst (the per-term effects call it on every peanut crop).
    void Fire() { rings(); }
    void validate(engine::Validator& v) const override;
    void fields(engine::Fields& f) override { f("bullet", bullet); }

private:
    engine::Sequence rings();
};

} // namespace game
