// What a player relies on in every frame of a match, checked from outside the game after the
// frame has ended (its removals done). Each check reads the scene only and answers with the
// broken promises it found, one sentence each; none means it holds.
//
//   carry     at most one object follows the pointer; havePlant says whether one does and
//             the hand's plant names it
//   registry  the crop registry holds each live crop once (a crop that is dying has left
//             it); an entry that no longer resolves is gone by the next frame
//   plots     a plot names only a sown seed or a planted crop, one that stands on it; every
//             sown seed and planted crop stands on the plot that names it
//   purse     the coins never go below zero
//   cards     a shop card is bought only while drawn in full; a spent card (its seed sown)
//             only fades out, and is gone from the screen soon after
//   refs      a reflected ref of any component resolves to nothing or to a live object of
//             this scene under that very handle: never to one being removed or gone
#pragma once

#include "engine/core/object_handle.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {
class Scene;
} // namespace engine

namespace app {

struct Survey;
using Broken = std::vector<std::string>;

// "won" or "lost" once the match has ended (its outcome panel shows), else empty.
std::string outcome(const engine::Scene& scene);

Broken checkCarry(const engine::Scene& scene);
Broken checkPurse(const engine::Scene& scene);
Broken checkRefs(const engine::Scene& scene);

// The checks that need to remember the previous frame: a plot may name the crop the hand has
// just lifted off it until the frame after the pick-up, and a registry entry may outlive its
// crop until the registry's next clean-up.
class Invariants {
public:
    // All checks, in the order above.
    Broken check(const engine::Scene& scene);
    // The outcome (see outcome()) as the last check saw it.
    const std::string& outcome() const { return outcome_; }

    Broken checkRegistry(const engine::Scene& scene);
    Broken checkPlots(const engine::Scene& scene);
    Broken checkCards(const engine::Scene& scene);

private:
    Broken registryOf(const Survey& s);
    Broken plotsOf(const Survey& s);
    Broken cardsOf(const Survey& s, double now);
    std::set<std::pair<std::uint32_t, std::uint32_t>> staleEntries_; // slot, generation
    std::map<std::uint64_t, int> liftedFrames_; // plot serial -> frames it named a carried object
    struct CardSeen {
        bool bought = false;
        float alpha = 0;   // as drawn at the end of the last frame
        double spent = -1; // game time it was first seen spent, or -1
    };
    std::map<std::uint64_t, CardSeen> cards_; // card serial -> how the last frame left it
    std::string outcome_;
};

} // namespace app
