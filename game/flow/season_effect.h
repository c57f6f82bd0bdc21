// A hover target that explains the current season: while the hand touches it, the panel of
// the calendar's season shows on the canvas and the target's own visuals (children 0 and 1)
// grow. The panel is chosen when the touch begins and stays for the whole touch.
#pragma once

#include "engine/content/asset.h"
#include "engine/content/fields.h"

namespace game {

class SeasonEffect : public engine::Component {
    ENGINE_COMPONENT(SeasonEffect)
public:
    std::vector<engine::TemplateRef> seasonEffectShow; // by SeasonCtrl.seasonNum: spring to winter
    engine::Ref<> _seasonEffectShow;

    static constexpr float kGrow = 1.2f;
    static constexpr float kGrowTime = 0.35f;

    void OnTriggerEnter(engine::GameObject& other) override;
    void OnTriggerExit(engine::GameObject& other) override;
    // The panel goes with its owner.
    void OnDestroy() override { removePanel(); }
    void validate(engine::Validator& v) const override;

    void fields(engine::Fields& f) override {
        f("seasonEffectShow", seasonEffectShow)("_seasonEffectShow", _seasonEffectShow);
    }

private:
    void removePanel();
    void growVisuals(float to);
};

} // namespace game
