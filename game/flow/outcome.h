// The end of the match: the match clock, the lose and win checks, the outcome panel, the
// stopped music and the stored win count. On the hand in content. isOver never turns back
// within a scene; while it is set the calendar and the spawner stand still.
#pragma once

#include "engine/content/fields.h"

#include "game/frontend/music.h"

namespace game {

class Outcome : public engine::Component {
    ENGINE_COMPONENT(Outcome)
public:
    bool isOver = false;
    float matchTime = 0; // scaled seconds of play since the scene began
    engine::Ref<> deathMenu;
    engine::Ref<> winMenu;

    // Seconds of play before an empty field loses the match.
    static constexpr float kGracePeriod = 40;

    // What the checks look at lives in folders above this one, which set these when the game
    // registers its rules: the field holds no crop of its own (the crop registry), and the
    // last wave has come and gone (the spawner). Unset, the check never holds.
    using Check = bool (*)();
    static Check fieldLost;
    static Check lastWaveGone;

    void Update() override;
    void fields(engine::Fields& f) override {
        f("isOver", isOver)("gametimer", matchTime)("deathMenu", deathMenu)("winMenu", winMenu);
    }

private:
    void show(engine::GameObject* panel, cue::Id sound);
};

} // namespace game
