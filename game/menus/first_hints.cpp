/*
 * Picks at most one hint per frame from what the hand holds and which steps are still open, and
 * fades the panel in or out with it. Update first marks the steps the player has just done and
 * then calls show(pick()), so a finished hint gives way in the same frame. Clearing is the
 * exception: it arrives through the plot event. done_ holds the finished steps as bits, and both
 * pick and done work from it.
 */
#include "game/menus/first_hints.h"

#include "engine/core/runtime.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"

#include "game/flow/hand.h"
#include "game/flow/hand_actions.h"
#include "game/flow/outcome.h"
#include "game/frontend/language_ctrl.h"
#include "game/frontend/options.h"
#include "game/match/events.h"
#include "game/match/match.h"

namespace game {

namespace hint {

const char* line(Step s, bool english) {
    switch (s) {
    case Step::Clear:
        return english ? "Hold down on a wild tile to clear it into a plot."
                       : "按住一块荒地，把它开垦成田地。";
    case Step::Buy:
        return english ? "Pick a seed card below to buy its seed." : "点一张下方的种子卡，买下种子。";
    case Step::Sow:
        return english ? "Put the seed on a free plot to sow it." : "把种子放到空田地上播种。";
    case Step::Water:
        return english ? "A seed wants water: hold down on it to water it."
                       : "有种子要浇水了：在它上面按住。";
    case Step::Merge:
        return english ? "Drop a crop on one of its kind to merge the two."
                       : "把作物放到同种作物上，合成一株更强的。";
    case Step::Sell:
        return english ? "Bring a crop to the stall to sell it." : "把作物拿到摊位上卖掉。";
    }
    return "";
}

} // namespace hint

namespace {

constexpr float kFadeTime = 0.3f;
constexpr float kWateringTaught = 0.3f; // seconds of watering that count as having done it

void onPlotMade(const event::PlotMade&) {
    // The component is looked up when the event comes, so one subscription serves whichever scene
    // is running, and a scene without hints ignores it.
    if (auto* hints = findService<FirstHints>()) hints->done(hint::Step::Clear);
}

} // namespace

FirstHints::Ask FirstHints::seedWantsWater = nullptr;
FirstHints::Ask FirstHints::cropStands = nullptr;
bool FirstHints::storesProgress = true;

void FirstHints::subscribe() {
    Events<event::PlotMade>::subscribe(&onPlotMade);
}

void FirstHints::Start() {
    started_ = true;
    // Until this line done_ counts every step as finished, so nothing is open before the settings
    // are read.
    done_ = runtime().settings().getInt(hint::kDone);
    show(pick());
}

void FirstHints::done(hint::Step step) {
    // The plots a scene starts with are made before the player can act.
    if (!started_ || (done_ & hint::bit(step))) return;
    done_ |= hint::bit(step);
    // The new bits are joined to the stored ones, so bits already there survive: 1 stored and
    // Water (8) done gives 9. With storing off, done_ still moves the hints on.
    if (storesProgress)
        runtime().settings().setInt(hint::kDone, runtime().settings().getInt(hint::kDone) | done_);
}

std::optional<hint::Step> FirstHints::pick() const {
    using hint::Step;
    const int stored = done_;
    // Only the six step bits are compared (63 when all are done), so a higher bit in the stored
    // number does not matter.
    if ((stored & hint::kAllDone) == hint::kAllDone) return std::nullopt;
    auto* hand = findService<Hand>();
    auto* outcome = findService<Outcome>();
    if (!hand || (outcome && outcome->isOver) || !options::switchOn(hint::kSwitch, true)) return std::nullopt;
    auto open = [&](Step s) { return (stored & hint::bit(s)) == 0; };
    // What the hand holds now, after this frame's rules.
    const engine::GameObject* held = hand->plant.get();
    // An object in the hand is classified by kindOf; havePlant without an object counts as a seed.
    const hand::Carried carried = held              ? HandActions::kindOf(*held)
                                  : hand->havePlant ? hand::Carried::Seed
                                                    : hand::Carried::Nothing;
    // What the hand holds decides what comes next; otherwise the first steps in their order.
    if (carried == hand::Carried::Seed) return open(Step::Sow) ? std::optional(Step::Sow) : std::nullopt;
    if (carried == hand::Carried::Crop) {
        for (Step s : {Step::Merge, Step::Sell})
            if (open(s)) return s;
        // With a crop in hand and both its steps done, no hint shows, even if Clear or Buy is
        // still open.
        return std::nullopt;
    }
    // A waiting seed comes ahead of Clear and Buy, but only with an empty hand. An unregistered
    // question is skipped by the null test.
    if (open(Step::Water) && seedWantsWater && seedWantsWater(scene())) return Step::Water;
    for (Step s : {Step::Clear, Step::Buy})
        if (open(s)) return s;
    // Once the field has a crop: what to do with it.
    if ((open(Step::Merge) || open(Step::Sell)) && cropStands && cropStands(scene()))
        for (Step s : {Step::Merge, Step::Sell})
            if (open(s)) return s;
    return std::nullopt;
}

void FirstHints::show(std::optional<hint::Step> step) {
    auto* text = label.get() ? label->getComponent<engine::Text>() : nullptr;
    // Set before the early return below, so a language switch reaches a hint already showing. With
    // no step the old words stay, and remain readable during the fade out.
    if (step && text) text->text = hint::line(*step, englishNow());
    if (step == showing_) return;
    const bool wasShown = showing_.has_value();
    showing_ = step;
    // Going from one hint straight to another only changes the text; the fade runs when the panel
    // appears or disappears.
    if (wasShown != step.has_value()) engine::tween::fadeGroup(gameObject(), step ? 1.0f : 0.0f, kFadeTime);
}

void FirstHints::Update() {
    using hint::Step;
    auto* actions = findService<HandActions>();
    auto* hand = findService<Hand>();
    if (actions && hand && done_ != hint::kAllDone) {
        const auto& f = actions->frame();
        const bool emptied = hand->empty();
        // The rules ran before this: an action that took has changed what the hand holds.
        if (f.action == hand::Action::Buy && !emptied) done(Step::Buy);
        // The carried kind tells sowing apart from putting down a crop, which teaches nothing
        // here.
        if (f.action == hand::Action::Place && f.carried == hand::Carried::Seed && emptied) done(Step::Sow);
        if (f.action == hand::Action::Merge && emptied) done(Step::Merge);
        if (f.action == hand::Action::Sell && emptied) done(Step::Sell);
        if (f.action == hand::Action::Water) {
            // The time adds up over separate holds: two of 0.2 seconds pass the 0.3 needed.
            watered += time().deltaTime;
            if (watered >= kWateringTaught) done(Step::Water);
        }
    }
    show(pick());
}

} // namespace game
