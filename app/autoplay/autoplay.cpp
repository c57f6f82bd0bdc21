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

std::optional<Strategy> parseStrategy(const std::string& full) {
    std::string name = full;
    if (auto colon = full.find(':'); colon != std::string::npos) {
        std::string device = full.substr(colon + 1);
        if (device != "keys" && device != "pad") return std::nullopt;
        name = full.substr(0, colon);
    }
    if (name == "idle") return Strategy::Idle;
    if (name == "careless") return Strategy::Careless;
    if (name == "sensible") return Strategy::Sensible;
    return std::nullopt;
}

Device parseDevice(const std::string& name) {
    if (name.ends_with(":keys")) return Device::Keys;
    if (name.ends_with(":pad")) return Device::Pad;
    return Device::Mouse;
}

Autoplay::Autoplay(Strategy strategy, std::uint32_t seed, Device device)
    : device_(device), controller_(device == Device::Mouse ? Device::Keys : device) {
    if (strategy == Strategy::Careless) planner_ = std::make_unique<Careless>(seed);
    if (strategy == Strategy::Sensible) planner_ = std::make_unique<Sensible>();
}

void Autoplay::drive(engine::Runtime& runtime) {
    const double now = runtime.time().unscaledTime;
    const bool mouse = device_ == Device::Mouse;
    const bool idle = mouse ? pointer_.idle() : controller_.idle();
    if (planner_ && idle && now >= nextLook_) {
        // On the title screen a player who came to play presses Start, as the bot does; it
        // looks again a little later, by when the match has begun.
        if (auto start = startButton(runtime.scene()); start && now >= titleSince(now) + kTitleLookSeconds) {
            if (mouse)
                pointer_.start(Gesture{*start}, now);
            else
                controller_.startMenuAccept(now); // Start is the title's first control
            nextLook_ = now + kTitleLookSeconds;
        } else if (start) {
            nextLook_ = now + kLookAgainSeconds;
        } else {
            titleSeen_.reset();
            FieldView view = FieldView::of(runtime.scene());
            std::optional<Gesture> g;
            if (view.playing()) g = planner_->next(view, runtime.input().touchMode, now);
            if (g && mouse) pointer_.start(*g, now);
            if (g && !mouse) controller_.start(*g, now);
            // With nothing to do, a player glances at the field now and then, not every frame.
            if (!g) nextLook_ = now + kLookAgainSeconds;
        }
    }
    if (mouse)
        pointer_.step(runtime, now);
    else
        controller_.step(runtime, now);
}

double Autoplay::titleSince(double now) {
    if (!titleSeen_) titleSeen_ = now;
    return *titleSeen_;
}

} // namespace app
