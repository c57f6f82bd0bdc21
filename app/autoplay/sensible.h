// The sensible player: keeps a compact field in the middle of the ground, buys the seeds that
// defend best for their price (above all a second crop of a kind it already has, so the two
// merge), waters, merges pairs of a kind and level into the next level, sells its weakest crop
// when the ground is full and a better one is on offer, and refreshes the shop when nothing on
// offer fits. What fails a few times is given up for a while.
#pragma once

#include "app/autoplay/memory.h"
#include "app/autoplay/planner.h"

#include <cstdint>

namespace game {
class Plant;
class PlantGround;
class MoveObj;
} // namespace game

namespace app {

class Sensible : public Planner {
public:
    std::optional<Gesture> next(const FieldView& view, bool touch, double now) override;

private:
    enum class Intent { None, Merge, Sell };
    struct Offer {
        game::MoveObj* card = nullptr;
        float value = 0;    // what it adds to the field, in defence
        bool pairs = false; // completes a pair that merges
    };

    std::optional<Gesture> putDown(const FieldView& view, bool touch, double now);
    std::optional<Gesture> merge(const FieldView& view, bool touch, double now);
    std::optional<Gesture> buy(const FieldView& view, bool touch, double now, const Offer& best);
    std::optional<Gesture> sell(const FieldView& view, bool touch, double now);
    // A crop about to die under attack is sold while it is still worth something; a potato is
    // sold when its heal mends much of the field.
    std::optional<Gesture> rescue(const FieldView& view, bool touch, double now);
    std::optional<Gesture> clear(const FieldView& view, double now);
    std::optional<Gesture> refresh(const FieldView& view, double now);
    // The card that adds most per coin among those costing at most `budget`.
    Offer bestOffer(const FieldView& view, int budget) const;
    // Worth a plot: it completes a pair, or defends well for its price.
    bool fits(const Offer& offer) const;
    // Where a bought seed or a moved crop goes: the free plot nearest the middle of the field.
    game::PlantGround* sowingPlot(const FieldView& view) const;
    // Starts lifting `crop` for `intent` towards `to` (in touch mode one drag).
    std::optional<Gesture> lift(const FieldView& view, game::Plant& crop, Intent intent, std::uint64_t target,
                                engine::Vec3 to, bool touch, double now);

    Memory memory_;
    Intent intent_ = Intent::None;
    std::uint64_t target_ = 0; // the crop a lifted crop merges with
};

} // namespace app
