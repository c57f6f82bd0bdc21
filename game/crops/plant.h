// A grown crop: stands on a plot, carries its kind's turret, can be picked up, moved to a
// free plot, or dropped on a crop of its kind to merge the two into the next level.
#pragma once

#include "engine/content/fields.h"
#include "engine/core/sequence.h"

namespace game {

class PlantGround;

class Plant : public engine::Component {
    ENGINE_COMPONENT(Plant)
public:
    bool isplant = false;
    bool issell = false;
    engine::Ref<> _shadow;
    float timer = 0.2f;
    engine::TemplateRef healthBar;
    engine::Ref<> _healthBar;
    float fullHealth = 0;
    float startHealth = 0;
    engine::TemplateRef shadow;
    engine::Ref<> startGround;
    engine::Ref<> _plantEffect;
    int price = 0;
    int level = 1;
    int cardID = 0;
    float health = 10;
    engine::TemplateRef nextLevel;
    engine::TemplateRef plantEffect;
    bool isHurt = false;
    // Parts of the crop (child 1, 3 and 4 where content names none).
    engine::Ref<> mergeHint;   // shown while a crop it merges with is carried
    engine::Ref<> healEffect;  // plays on a heal
    engine::Ref<> boostEffect; // plays on a boost
    engine::Ref<> incomeBurst; // bursts when the crop's kind pays coins (child 2 where content names none)

    static constexpr float kPickUpGuard = 0.2f;

    // Creation steps run on the crop's first frame, so a merge can raise the new crop's health
    // before its maximum is taken.
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void validate(engine::Validator& v) const override;

    // Takes a hit, unless one landed less than half a second ago: health falls at once, the
    // crop flashes, and when the health left is at most the hit a gourd saves it or it dies.
    // A crop that dies leaves the registry inside this call, so walk a copy of the registry
    // when hurting crops from a walk over it.
    void Hurt(float damage) { _Hurt(damage); }
    // Raises health by `_health` and the maximum by `_fullHealth`, with the heal effect.
    void AddHealth(float _health, float _fullHealth) { addHealth(_health, _fullHealth); }
    // Shows the boost effect after `wait` seconds.
    void AddAbility(float wait) { showBoost(wait); }
    // The put-back of a crop lifted off `plot`: it stands there again, without sound. Called
    // by the plot when the hand gives the crop back.
    void PutBack(PlantGround& plot);
    // True from the fatal hit until the crop is gone: it fades out, out of the registry, and
    // cannot be picked up.
    bool dying() const { return dead_; }
    // Dropped on `other`, the two become one crop of the next level: same kind, neither at
    // the top level, and a next level to become.
    // The burst that shows the coins the crop's kind pays.
    engine::GameObject* incomeBurstObject() const;
    bool mergesWith(const Plant& other) const {
        return &other != this && other.cardID == cardID && nextLevel && level != 3 && other.level != 3;
    }

    // Rules of other folders that a crop asks, set when the game registers its rules: what
    // its template price is worth this season and year (the market), and whether something
    // keeps it alive as it would fall (a gourd's charge). Unset, the price stays and nothing
    // saves it.
    static int (*pricing)(int templatePrice);
    static bool (*rescue)(Plant& falling);
    // Whether `crop` is a crop standing on a plot (what its turret asks before it fires).
    static bool standsOnPlot(const engine::GameObject& crop) {
        auto* p = crop.getComponent<Plant>();
        return p && p->isplant;
    }

    void fields(engine::Fields& f) override {
        f("isplant", isplant)("issell", issell)("_shadow", _shadow)("timer", timer)("healthBar", healthBar)(
            "_healthBar", _healthBar)("fullHealth", fullHealth)("startHealth", startHealth)("shadow", shadow)(
            "startGround", startGround)("_plantEffect", _plantEffect)("price", price)("level", level)(
            "cardID", cardID)("health", health)("nextLevel", nextLevel)("plantEffect", plantEffect)(
            "isHurt", isHurt)("mergeHint", mergeHint)("healEffect", healEffect)("boostEffect", boostEffect)(
            "incomeBurst", incomeBurst);
    }

private:
    void preview();
    bool tryPlantOrMerge();
    void showMergeHint();
    void healthBarStep();
    engine::Sequence addHealth(float amount, float maximum);
    engine::Sequence showBoost(float wait);
    engine::Sequence _Hurt(float _damage);
    static constexpr float kGraceAfterFlash = 0.35f; // hits are ignored for 0.5 s in all
    void die();

    bool barLeaving_ = false; // the full-health fade of the health bar has begun
    bool dead_ = false;       // fading out; a crop dies once
};

} // namespace game
