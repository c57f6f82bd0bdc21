// Land clearing, on the hand: holding the primary button with the empty hand on a wild tile
// fills the clearing bar; when it is full the tile becomes a plot, its price leaves the purse
// and the next clearing costs 5 more (at most 99). It also keeps the hand's tool animation
// flags ("isCreat" while clearing, "isWater" while watering) and knows which tile or plot the
// hand touches.
#pragma once

#include "engine/content/fields.h"
#include "engine/core/sequence.h"
#include "engine/media/animator.h"

namespace game {

class LandClearing : public engine::Component {
    ENGINE_COMPONENT(LandClearing)
public:
    // Thin accessor for the rules that look at what the hand touches.
    static LandClearing* Instance();

    int creatPrice = 10;
    engine::Ref<> ProgressBar;
    engine::Ref<> creatPriceUI;
    float clearingTime = 1; // seconds of holding that clear one tile
    float heldTime = 0;     // seconds held on the current tile so far
    bool isOnGround = false;
    engine::Ref<> _ground; // the wild tile or plot the hand touches
    engine::Ref<engine::Animator> anim;
    bool isPlay = false;
    bool isError = false;

    // Clearing prices rise by 5 per plot up to this.
    static constexpr int kMaxCreatPrice = 99;

    void Awake() override;
    void Update() override;
    void validate(engine::Validator& v) const override;
    // Touching a tile or plot (the first frame counts like every later one).
    void OnTriggerEnter(engine::GameObject& other) override { OnTriggerStay(other); }
    void OnTriggerStay(engine::GameObject& other) override;
    void OnTriggerExit(engine::GameObject& other) override;

    // The per-frame clearing step, while the hand carries nothing.
    void CreatGround();
    // The short-of-coins refusal: cue, shake, and isError until the press ends.
    engine::Sequence Error();
    // Fades out and hides the clearing progress bar.
    engine::Sequence HideBar();

    // The hand's tool flags.
    void setWatering(bool on) {
        if (anim) anim->SetBool("isWater", on);
    }
    void setClearing(bool on) {
        if (anim) anim->SetBool("isCreat", on);
    }
    bool watering() const { return anim && anim->GetBool("isWater"); }
    bool clearing() const { return anim && anim->GetBool("isCreat"); }

    void fields(engine::Fields& f) override {
        f("creatPrice", creatPrice)("ProgressBar", ProgressBar)("creatPriceUI", creatPriceUI)(
            "creatGroundTimer", clearingTime)("_creatGroundTimer", heldTime)("isOnGround", isOnGround)(
            "_ground", _ground)("anim", anim)("isPlay", isPlay)("isError", isError);
    }
};

} // namespace game
