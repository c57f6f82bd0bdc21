#include "app/autoplay/autoplay.h"

#include "app/autoplay/careless.h"
#include "app/autoplay/field_view.h"
#include "app/autoplay/sensible.h"

#include "engine/core/runtime.h"
#include "engine/core/scene.h"

#include "game/crops/land_clearing.h"
#include "game/flow/hand.h"
#include "game/flow/outcome.h"
#include "game/flow/purse.h"
#include "game/match/match.h"
#include "game/menus/button.h"

namespace app {

namespace {
constexpr double kLookAgainSeconds = 0.05;
// A title screen takes a moment to show; a click that did not start the match is tried again.
constexpr double kTitleLookSeconds = 0.5;

// On a menu scene (no hand), the button that switches to the match: the one that carries
// ChangeScene, shown and not covered by an open panel. Nothing elsewhere.
std::optional<engine::Vec3> startButton(engine::Scene* scene) {
    if (!scene || scene->findObjectOfType<game::Hand>(true)) return std::nullopt;
    for (game::ChangeScene* c : scene->findObjectsOfType<game::ChangeScene>())
        if (!c->gameObject().removing()) return c->gameObject().position();
    return std::nullopt;
}
} // namespace

std::optional<Strategy> parseStrategy(const std::string& name) {
    if (name == "idle") return Strategy::Idle;
    if (name == "careless") return Strategy::Careless;
    if (name == "sensible") return Strategy::Sensible;
    return std::nullopt;
}

Autoplay::Autoplay(Strategy strategy, std::uint32_t seed) {
    if (strategy == Strategy::Careless) planner_ = std::make_unique<Careless>(seed);
    if (strategy == Strategy::Sensible) planner_ = std::make_unique<Sensible>();
}

void Autoplay::drive(engine::Runtime& runtime) {
    const double now = runtime.time().unscaledTime;
    if (planner_ && pointer_.idle() && now >= nextLook_) {
        // On the title screen a player who came to play presses Start, as the bot does; it
        // looks again a little later, by when the match has begun.
        if (auto start = startButton(runtime.scene()); start && now >= titleSince(now) + kTitleLookSeconds) {
            pointer_.start(Gesture{*start}, now);
            nextLook_ = now + kTitleLookSeconds;
        } else if (start) {
            nextLook_ = now + kLookAgainSeconds;
        } else {
            titleSeen_.reset();
            FieldView view = FieldView::of(runtime.scene());
            std::optional<Gesture> g;
            if (view.playing()) g = planner_->next(view, runtime.input().touchMode, now);
            if (g) pointer_.start(*g, now);
            // With nothing to do, a player glances at the field now and then, not every frame.
            else
                nextLook_ = now + kLookAgainSeconds;
        }
    }
    pointer_.step(runtime, now);
}

double Autoplay::titleSince(double now) {
    if (!titleSeen_) titleSeen_ = now;
    return *titleSeen_;
}

} // namespace app
