// Panels over a scene (settings, tutorial) and the buttons that open and close them. A panel
// is a group shown at scale 1 and hidden at scale 0; while shown it blocks the pointer, so
// nothing under it takes a press. Panels animate in real time: they also open over the
// paused game, where scaled time stands still.
#pragma once

#include "engine/content/fields.h"
#include "engine/core/sequence.h"

namespace game {

class PanelButton : public engine::Component {
    ENGINE_COMPONENT(PanelButton)
public:
    engine::Ref<> panel;

    static constexpr float kShowTime = 0.25f;

    void Open();
    void Close();
    void validate(engine::Validator& v) const override;

    static bool isOpen(const engine::GameObject* panel);
    static void show(engine::GameObject& panel, bool on);

    void fields(engine::Fields& f) override { f("panel", panel); }
};

// Press feedback in real time: the object shrinks a little and comes back, with the click
// sound. The sequence belongs to `owner`.
engine::Sequence pressFeedback(engine::Component& owner, engine::Ref<> target);
// The click sound (the scene object "q"), when the scene has one.
void clickSound(engine::Scene& scene);

} // namespace game
