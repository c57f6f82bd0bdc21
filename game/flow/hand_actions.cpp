#include "game/flow/hand_actions.h"

#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/ui/press_router.h"

#include "game/flow/hand.h"
#include "game/match/match.h"

#include <algorithm>

namespace game {

HandActions::Kind HandActions::kind_ = nullptr;

std::vector<std::pair<HandActions::Precedence, HandActions::Probe>>& HandActions::probes() {
    static std::vector<std::pair<Precedence, Probe>> list;
    return list;
}

void HandActions::addProbe(Precedence precedence, Probe probe) {
    auto& list = probes();
    for (auto& [p, existing] : list)
        if (existing == probe) return; // registered again (another runtime in the same process)
    auto at = std::upper_bound(list.begin(), list.end(), precedence,
                               [](Precedence p, const auto& entry) { return p < entry.first; });
    list.insert(at, {precedence, probe});
}

bool HandActions::granted(hand::Action action, const engine::GameObject& object) const {
    return frame_.action == action && frame_.actsOn == object.handle();
}

bool HandActions::taking() const {
    const hand::Gesture take = frame_.mode == hand::Mode::Touch ? hand::Gesture::Hold : hand::Gesture::Press;
    for (hand::Gesture g : frame_.gestures)
        if (g == take) return true;
    return false;
}

hand::Carried HandActions::carriedBy(const Hand& hand) {
    const engine::GameObject* carried = hand.plant.get();
    if (carried && kind_) return kind_(*carried);
    if (carried || hand.havePlant) return hand::Carried::Seed;
    return hand::Carried::Nothing;
}

hand::Action HandActions::arriving(hand::Under under) const {
    // Contacts come before this frame's step: the mode, the carry and the finger are read now.
    auto* hand = service<Hand>();
    const hand::Mode mode = hand && hand->isMobile ? hand::Mode::Touch : hand::Mode::Desktop;
    const bool down = submitted_ ? submittedHolding_ : engine::worldInput().held();
    if (mode == hand::Mode::Touch && !down) return hand::Action::None;
    return hand::resolve(mode, hand ? carriedBy(*hand) : hand::Carried::Nothing, under,
                         hand::Gesture::Arrive);
}

hand::Action HandActions::staying(hand::Under under) const {
    const bool rest = frame_.mode == hand::Mode::Touch && !holding_;
    return hand::resolve(frame_.mode, frame_.carried, under,
                         rest ? hand::Gesture::Rest : hand::Gesture::Stay);
}

void HandActions::submit(hand::Gesture gesture, bool holding) {
    if (!submitted_) submitted_.emplace();
    submitted_->push_back(gesture);
    submittedHolding_ = submittedHolding_ || holding;
}

std::vector<hand::Gesture> HandActions::pointerGestures(hand::Mode mode, bool pressed, bool held,
                                                        bool released, bool secondaryPressed) {
    using hand::Gesture;
    std::vector<Gesture> gestures;
    if (mode == hand::Mode::Touch) {
        // The finger acts while it is down and sets down as it lifts.
        if (released) gestures.push_back(Gesture::Release);
        if (held) gestures.push_back(Gesture::Hold);
        return gestures;
    }
    if (pressed) gestures.push_back(Gesture::Press);
    if (secondaryPressed) gestures.push_back(Gesture::Cancel);
    if (held) gestures.push_back(Gesture::Hold);
    if (released) gestures.push_back(Gesture::Release);
    return gestures;
}

void HandActions::Update() {
    frame_ = Frame{};
    auto* hand = service<Hand>();
    if (!hand) return;
    frame_.mode = hand->isMobile ? hand::Mode::Touch : hand::Mode::Desktop;
    if (submitted_) {
        frame_.gestures = std::move(*submitted_);
        holding_ = submittedHolding_;
        submitted_.reset();
        submittedHolding_ = false;
    } else {
        const auto& in = engine::worldInput();
        bool pressed = in.pressed();
        if (frame_.mode == hand::Mode::Desktop && !hand->isFollow) {
            // The hand joins the pointer later this frame; what lies under the pointer is known
            // once the physics has seen the hand there, next frame. Nothing acts where the hand
            // rested, and the press is kept for the next frame, so a first click takes the card
            // it was aimed at.
            pressPending_ = pressed;
            holding_ = in.held();
            return;
        }
        if (pressPending_) {
            pressed = true;
            pressPending_ = false;
        }
        frame_.gestures = pointerGestures(frame_.mode, pressed, in.held(), in.released(),
                                          in.pressed(engine::Button::Secondary));
        holding_ = in.held();
    }
    const engine::GameObject* carried = hand->plant.get();
    frame_.carried = carriedBy(*hand);
    if (frame_.gestures.empty()) return;
    for (auto& [precedence, probe] : probes()) {
        frame_.target = probe(scene(), *hand, carried);
        if (frame_.target.under != hand::Under::Nothing) break;
    }
    for (hand::Gesture g : frame_.gestures) {
        frame_.action = hand::resolve(frame_.mode, frame_.carried, frame_.target.under, g);
        if (frame_.action != hand::Action::None) break;
    }
    // Giving back acts on the carried object; every other action on what is under the hand.
    const engine::GameObject* on = frame_.action == hand::Action::GiveBack ? carried : frame_.target.object;
    if (frame_.action != hand::Action::None && on)
        frame_.actsOn = on->handle();
    else
        frame_.action = hand::Action::None;
}

} // namespace game
