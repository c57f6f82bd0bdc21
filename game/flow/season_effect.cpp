#include "game/flow/season_effect.h"

#include "engine/content/instantiate.h"
#include "engine/content/validator.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"

#include "game/flow/season_ctrl.h"
#include "game/frontend/music.h"
#include "game/match/match.h"

namespace game {

void SeasonEffect::validate(engine::Validator& v) const {
    // One panel for every season the calendar can be in, or none at all.
    if (!seasonEffectShow.empty())
        v.require(seasonEffectShow.size() == 4,
                  "\"seasonEffectShow\" needs four panels, spring to winter, got " +
                      std::to_string(seasonEffectShow.size()));
}

void SeasonEffect::OnTriggerEnter(engine::GameObject& other) {
    if (other.tag != "mouse") return;
    if (!seasonEffectShow.empty()) {
        auto* calendar = service<SeasonCtrl>();
        int n = calendar ? calendar->seasonNum : 0;
        if (n >= 0 && n < static_cast<int>(seasonEffectShow.size())) {
            removePanel(); // a touch that began again before the last one ended
            _seasonEffectShow =
                engine::instantiate(scene(), seasonEffectShow[n], scene().find(engine::kCanvasName));
        }
    }
    playCue(cue::Hover);
    growVisuals(kGrow);
}

void SeasonEffect::OnTriggerExit(engine::GameObject& other) {
    if (other.tag != "mouse") return;
    removePanel();
    growVisuals(1);
}

void SeasonEffect::removePanel() {
    // The reference may already be empty, so a repeated call is harmless.
    if (auto* panel = _seasonEffectShow.get()) scene().remove(panel);
    _seasonEffectShow.reset();
}

void SeasonEffect::growVisuals(float to) {
    for (int i = 0; i < 2; ++i)
        if (auto* visual = gameObject().child(i)) engine::tween::scale(*visual, to, kGrowTime);
}

} // namespace game
