// The resolver of the hand's actions. Once per frame, before the rules run, it turns the
// world's press, hold, release and cancel into a gesture for the current input mode, looks at
// what the hand carries and what is under it, and picks exactly one action with the object
// it acts on (a card, a plot, the stall, the carried object, a tile). The rule that owns the
// action carries it out in its own phase of the frame: it asks granted(action, itself).
//
// What is under the hand is found by probes that the folders owning cards, plots, tiles and
// the stall register, in the order they take precedence. Later input sources drive the same
// actions by handing the resolver their gestures (submit) instead of the pointer's.
#pragma once

#include "engine/content/fields.h"

#include "game/flow/hand_action_table.h"

#include <optional>
#include <vector>

namespace game {

class Hand;

class HandActions : public engine::Component {
    ENGINE_COMPONENT(HandActions)
public:
    // What a probe found under the hand, and the object an action there would act on.
    struct Target {
        hand::Under under = hand::Under::Nothing;
        engine::GameObject* object = nullptr;
    };
    // Looks for its kind of target under `hand`, which carries `carried` (null: nothing);
    // Nothing when it finds none. Probes run in registration order; the first find wins.
    using Probe = Target (*)(engine::Scene& scene, const Hand& hand, const engine::GameObject* carried);
    // Which probe is asked first: what the hand carries meets the stall before a plot, the
    // empty hand meets a plot's seed or crop before a card, and the ground beneath last.
    enum class Precedence { Stall, Plot, Card, Tile };
    static void addProbe(Precedence precedence, Probe probe);
    // Tells a carried seed from a carried crop; registered by the folder that knows them.
    using Kind = hand::Carried (*)(const engine::GameObject& carried);
    static void setKind(Kind kind) { kind_ = kind; }
    // What `carried` is, by the registered kind (a seed where none is registered).
    static hand::Carried kindOf(const engine::GameObject& carried) {
        return kind_ ? kind_(carried) : hand::Carried::Seed;
    }

    // The frame as the resolver saw it.
    struct Frame {
        hand::Mode mode = hand::Mode::Desktop;
        hand::Carried carried = hand::Carried::Nothing;
        std::vector<hand::Gesture> gestures; // this frame's, in the order they are tried
        Target target;
        hand::Action action = hand::Action::None;
        engine::ObjectHandle actsOn; // what the action acts on
    };
    const Frame& frame() const { return frame_; }

    // True when this frame's action is `action` on `object`.
    bool granted(hand::Action action, const engine::GameObject& object) const;
    // The gesture of this frame that takes a card or a plot's object (press; touch: hold).
    bool taking() const;
    // Whether the primary button or finger is down this frame.
    bool holding() const { return holding_; }

    // The hover rules, asked by what the hand is over (a card, a plot) when they apply, with
    // what it is to the hand (`under`): the meaning of the hand arriving on it now (at the
    // contact, before this frame's action is resolved), and of the hand staying over it this
    // frame. Both go through the same table as the frame's action.
    hand::Action arriving(hand::Under under) const;
    hand::Action staying(hand::Under under) const;

    // Gestures from another source for the next frame (keys, a gamepad); while any are
    // submitted the pointer's buttons are not read.
    void submit(hand::Gesture gesture, bool holding);

    void Update() override;

    // The gestures the pointer's buttons make this frame in `mode`, most specific first.
    static std::vector<hand::Gesture> pointerGestures(hand::Mode mode, bool pressed, bool held, bool released,
                                                      bool secondaryPressed);

private:
    static std::vector<std::pair<Precedence, Probe>>& probes();
    static hand::Carried carriedBy(const Hand& hand);
    static Kind kind_;
    Frame frame_;
    bool holding_ = false;
    std::optional<std::vector<hand::Gesture>> submitted_;
    bool submittedHolding_ = false;
    bool pressPending_ = false; // a press made before the hand followed the pointer
};

} // namespace game
