/*
 * Turns a strategy into a planner and runs it a frame at a time: a new gesture is asked for only
 * while the pointer is idle, and the pointer then plays it out over many frames.
 */
#include "app/autoplay/autoplay.h"

#include "app/autoplay/careless.h"
#include "app/autoplay/field_view.h"
#include "app/autoplay/sensible.h"

#include "engine/core/runtime.h"

namespace app {

namespace {
constexpr double kLookAgainSeconds = 0.05;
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
        FieldView view = FieldView::of(runtime.scene());
        std::optional<Gesture> g;
        // Planners use the hand without checking it, so one is asked only while playing() holds,
        // which also ends the bot's moves once the match is over.
        if (view.playing()) g = planner_->next(view, runtime.input().touchMode, now);
        if (g) pointer_.start(*g, now);
        // With nothing to do, a player glances at the field now and then, not every frame.
        else
            nextLook_ = now + kLookAgainSeconds;
    }
    // Runs every frame, even without a planner: it advances the gesture under way and rewrites
    // both buttons, which read as up when no gesture is held.
    pointer_.step(runtime, now);
}

} // namespace app
