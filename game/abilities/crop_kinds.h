// The crop kind components; rules find a kind by testing a crop for one. Bamboo, ginseng,
// wheat and pepper keep the crops planted around them (their neighbours), the gourd keeps its
// rescue charges; the other kinds are markers that other rules look for.
#pragma once

#include "engine/content/fields.h"
#include "engine/core/sequence.h"

#include <vector>

namespace game {

#define GAME_CROP_KIND(Kind)                                                                                 \
    class Kind : public engine::Component {                                                                  \
        ENGINE_COMPONENT(Kind)                                                                               \
    };

GAME_CROP_KIND(Sugarcane)
GAME_CROP_KIND(Rice)
GAME_CROP_KIND(Carrot)
GAME_CROP_KIND(Mooli)
GAME_CROP_KIND(Cotton)
GAME_CROP_KIND(Potato)
GAME_CROP_KIND(Corn)

#undef GAME_CROP_KIND

// A kind that works on its neighbours: after each frame's step NearPlant holds the planted
// crops (a Plant whose isplant is set) standing within kReach of this crop, each once, never
// the crop itself, in the order they became neighbours. A crop that is picked up has none.
class NearCrops : public engine::Component {
public:
    std::vector<engine::Ref<>> NearPlant;
    // A faint marker, drawn three times along each link while the hand rests on this crop.
    engine::TemplateRef link;

    // Plots are 1.1 apart across and 1.0 down, so this takes in the eight plots around.
    static constexpr float kReach = 1.5f;

    void Update() override;
    void OnDestroy() override { clearLinks(); }
    void fields(engine::Fields& f) override { f("NearPlant", NearPlant)("link", link); }

protected:
    // Shows the links to the neighbours while the hand rests on this crop's plot
    // (game/abilities/companion_looks.cpp).
    void drawLinks();
    void clearLinks();
    // Drops entries that went away or were lifted (every entry, when this crop is lifted).
    void cleanUp();
    // Appends the planted crops within reach that are not listed yet.
    void gather();

private:
    std::vector<engine::Ref<>> links_;
};

class Bamboo : public NearCrops {
    ENGINE_COMPONENT(Bamboo)
};
class Ginseng : public NearCrops {
    ENGINE_COMPONENT(Ginseng)
};
class Wheat : public NearCrops {
    ENGINE_COMPONENT(Wheat)
};

// The pepper shelters turrets from the winter: its own turret and, from level 2, its
// neighbours' keep a better winter value while it stands; a turret that leaves its cover goes
// back to kUncovered.
class Pepper : public NearCrops {
    ENGINE_COMPONENT(Pepper)
public:
    static constexpr float kUncovered = -0.2f;
    static constexpr float kCovered = 0;      // under a level-2 pepper; a level-1 or 2 pepper's own floor
    static constexpr float kWarmCover = 0.2f; // under a level-3 pepper, and its own turret

    // A warm glow over what the pepper covers, shown through the winter while it stands.
    engine::TemplateRef cover;

    void Update() override;
    void OnDestroy() override;
    // Drops neighbours that went away or were lifted; a lifted neighbour leaves the cover.
    void ClearFar();

    void fields(engine::Fields& f) override {
        NearCrops::fields(f);
        f("cover", cover)("_cover", _cover);
    }

private:
    void uncoverAll();
    void showCover(); // game/abilities/companion_looks.cpp
    engine::Ref<> _cover;
};

// The gourd keeps charges that each new season refills; a dying crop spends one to live on.
// Child k of its charge icons ("charges"; child 2 where content names none) shows while
// k < gourdNum.
class Gourd : public engine::Component {
    ENGINE_COMPONENT(Gourd)
public:
    int gourdNum = 0; // rescue charges left
    int repairs = 0;  // seasons that refilled it
    engine::Ref<> charges;

    // A new gourd starts full.
    void Awake() override { fill(); }
    void Update() override;
    // The season's refill: one charge at level 1 or 2, three at level 3.
    void Repair() {
        fill();
        ++repairs;
    }
    void fields(engine::Fields& f) override {
        f("gourdNum", gourdNum)("repairs", repairs)("charges", charges);
    }

private:
    void fill();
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
