// A seed: bought from the shop into the hand, sown on a free plot, counts down its growth
// time (some seeds must then be watered) and turns into its crop on the same spot.
#pragma once

#include "engine/content/fields.h"
#include "engine/core/sequence.h"

namespace game {

class PlantGround;

class Seed : public engine::Component {
    ENGINE_COMPONENT(Seed)
public:
    float _growTimer = 0;
    bool isplant = false;
    engine::TemplateRef shadow;
    engine::Ref<> _shadow;
    engine::TemplateRef growBar;
    engine::Ref<> _growBar;
    engine::TemplateRef waterBar;
    engine::Ref<> _waterBar;
    engine::TemplateRef plant;
    engine::Ref<> _plant;
    engine::Ref<> _ground;
    bool isGrow = false;
    bool needWater = false;
    bool canWater = false;
    float _waterTimer = 0;
    float timer = 0.2f;
    engine::Ref<> startGround;
    float waterPercent = 0;
    float waterTimer = 1;
    float growTimer = 5;
    float health = 5;
    bool isHurt = false;

    // Seconds after a sowing during which the seed cannot be picked up again.
    static constexpr float kPickUpGuard = 0.2f;

    // Takes a hit, unless one landed less than a second ago; a seed whose health left is at
    // most the hit fades away and frees its plot.
    void Hurt(float damage) { _Hurt(damage); }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void validate(engine::Validator& v) const override;

    // The put-back of a seed lifted off `plot`: it stands there again, without sound, card
    // handling or bonus. Called by the plot when the hand gives the seed back.
    void PutBack(PlantGround& plot);
    // True from the fatal hit until the seed is gone: it fades out and cannot be picked up.
    bool dying() const { return dead_; }

    void fields(engine::Fields& f) override {
        f("_growTimer", _growTimer)("isplant", isplant)("shadow", shadow)("_shadow", _shadow)(
            "growBar", growBar)("_growBar", _growBar)("waterBar", waterBar)("_waterBar", _waterBar)(
            "plant", plant)("_plant", _plant)("_ground", _ground)("isGrow", isGrow)("needWater", needWater)(
            "canWater", canWater)("_waterTimer", _waterTimer)("timer", timer)("startGround", startGround)(
            "waterPercent", waterPercent)("waterTimer", waterTimer)("growTimer", growTimer)("health", health)(
            "isHurt", isHurt);
    }

private:
    void preview();
    bool trySow();
    void showGrowBar();
    void grow();
    void countDown();
    engine::Sequence _Hurt(float damage);
    static constexpr float kGraceAfterFlash = 0.85f; // hits are ignored for 1 s in all

    bool dead_ = false; // fading out: it neither grows nor dies again
};

} // namespace game
