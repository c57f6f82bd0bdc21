// The refresh button: shows what the next refresh costs ("-N" on its price label), grows while the
// hand is on it and bounces when pressed. The press itself is bound to PlantChoose.Refresh.
#pragma once

#include "engine/content/fields.h"
#include "engine/core/sequence.h"

namespace engine {
class Text;
}

namespace game {

class Refresh : public engine::Component {
    ENGINE_COMPONENT(Refresh)
public:
    engine::Ref<> plantShop;
    engine::Ref<> priceLabel; // shows the refresh price (child 0 where content names none)

    void Update() override;
    void OnTriggerEnter(engine::GameObject& other) override;
    void OnTriggerExit(engine::GameObject& other) override;
    void validate(engine::Validator& v) const override;
    // The press feedback.
    void ScaleChange() { scaleChange(); }

    // The label that shows the refresh price.
    engine::GameObject* priceLabelObject() const;

    void fields(engine::Fields& f) override { f("plantShop", plantShop)("priceLabel", priceLabel); }

private:
    engine::Sequence scaleChange();
    engine::Text* label() const;
};

// The HUD toggle: slides the crop panel (plantUI) and the progress panel (progressUI) past each
// other, so that one of them is in view. A press during a slide is ignored.
class ShowPlant : public engine::Component {
    ENGINE_COMPONENT(ShowPlant)
public:
    engine::Ref<> change1;
    engine::Ref<> change2;
    engine::Ref<> plantUI;
    engine::Ref<> progressUI;

    static constexpr float kSlide = 2;
    static constexpr float kSlideTime = 0.7f;

    void OnTriggerEnter(engine::GameObject& other) override;
    void OnTriggerExit(engine::GameObject& other) override;
    void ChangePos() { changePos(); }
    bool showing() const { return isShow; }

    void fields(engine::Fields& f) override {
        f("change1", change1)("change2", change2)("isShow", isShow)("isChange", isChange)("plantUI", plantUI)(
            "progressUI", progressUI);
    }

private:
    engine::Sequence changePos();
    bool isShow = true;
    bool isChange = false;
};

} // namespace game
