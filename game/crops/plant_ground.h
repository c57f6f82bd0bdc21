// A plot: holds at most one sown seed or planted crop. The hand waters a waiting seed here,
// picks a seed or crop up again, and (on desktops) sees the info panel of the crop.
#pragma once

#include "engine/content/fields.h"
#include "engine/core/sequence.h"

#include "game/flow/carry_origin.h"

namespace game {

class PlantGround : public engine::Component, public CarryOrigin {
    ENGINE_COMPONENT(PlantGround)
public:
    engine::Ref<> plant;
    engine::Ref<> _plantEffect;
    bool isMouseOn = false;
    bool isPlay = false;
    bool isGet = false;

    void Awake() override;
    void Update() override;
    // The hand resting on the plot (the first frame of the touch counts like every later one).
    void OnTriggerEnter(engine::GameObject& other) override { OnTriggerStay(other); }
    void OnTriggerStay(engine::GameObject& other) override;
    void OnTriggerExit(engine::GameObject& other) override;

    // The pick-up, run at the start of every frame's step: lifts the seed or crop when the
    // hand's action this frame is to lift it from here.
    void pickUpStep();
    // Hands the held object to the hand, then frees the plot a frame later, unless something
    // has been set on the plot in between (the object put back, another one sown).
    engine::Sequence handOver();

    // Sets `object` standing on the plot (sown, planted, grown, merged, put back).
    void Hold(engine::GameObject* object);
    // A cancelled seed or crop lifted off this plot stands on it again, when the plot is free.
    bool TakeBack(engine::GameObject& carried) override;

    // Where sown, planted and merged objects stand on a plot.
    static engine::Vec3 standPosition(const engine::GameObject& plot) {
        return plot.position() + engine::Vec3{0, -0.2f, 0};
    }

    void fields(engine::Fields& f) override {
        f("plant", plant)("_plantEffect", _plantEffect)("isMouseOn", isMouseOn)("isPlay", isPlay)("isGet",
                                                                                                  isGet);
    }

private:
    void setHeldFlash(float amount);
    bool watered() const; // the hand's action this frame is to water here
    unsigned holds_ = 0;  // counts Hold calls, so a pending pick-up sees a newer holder
};

} // namespace game
