#include "game/flow/outcome.h"

#include "engine/core/runtime.h"
#include "engine/media/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/tween/tween.h"
#include "engine/ui/group.h"

#include "game/flow/match_sample.h"
#include "game/match/events.h"
#include "game/match/match.h"

namespace game {

Outcome::Check Outcome::fieldLost = nullptr;
Outcome::Check Outcome::lastWaveGone = nullptr;

void Outcome::Update() {
    matchTime += time().deltaTime;
    // The loss is checked first: a frame in which both hold ends in a loss.
    if (matchTime >= kGracePeriod && fieldLost && fieldLost() && !isOver) {
        publish(event::MatchOver{false, matchSample()});
        show(deathMenu.get(), cue::Lose);
        isOver = true;
    }
    if (lastWaveGone && lastWaveGone() && !isOver) {
        publish(event::MatchOver{true, matchSample()});
        show(winMenu.get(), cue::Win);
        runtime().settings().raiseInt("winNum");
        isOver = true;
    }
}

void Outcome::show(engine::GameObject* panel, cue::Id sound) {
    if (panel) {
        // Bars and info panels spawned under the canvas during the match come after the
        // outcome panels in sibling order; the panel moves above them (the pointer, which keeps
        // itself last, comes back on top in its next update).
        panel->setAsLastSibling();
        engine::tween::moveY(*panel, panel->position().y + 5, 2.0f).from();
        engine::tween::fadeGroup(*panel, 1, 0.5f);
        if (auto* g = panel->getComponent<engine::Group>()) g->blocksRaycasts = true;
    }
    // The hand touches nothing more.
    if (auto* collider = gameObject().getComponent<engine::Collider>()) collider->setEnabled(false);
    if (auto* bgm = scene().find("bgm"))
        if (auto* source = bgm->getComponent<engine::AudioSource>()) source->Stop();
    // No clearing, watering or summer loop outlives the match.
    if (auto* music = service<Music>()) music->stopLoops();
    playCue(sound);
}

} // namespace game
