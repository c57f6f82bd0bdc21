/*
 * Each call falls through a fixed order: empty the hand, water, buy, pay for a new row, clear.
 * Only the random generator lasts between calls, so a card picked up by mouse is put down by a
 * later call that finds it in view.carried.
 */
#include "app/autoplay/careless.h"

#include "app/autoplay/field_view.h"

#include "game/crops/ground.h"
#include "game/crops/land_clearing.h"
#include "game/crops/plant_ground.h"
#include "game/crops/seed.h"
#include "game/market/move_obj.h"
#include "game/market/plant_choose.h"
#include "game/market/refresh.h"

namespace app {

std::optional<Gesture> Careless::next(const FieldView& view, bool touch, double) {
    if (view.carried) {
        // any() needs a non-empty list, as size() - 1 would wrap around.
        if (view.free.empty()) return giveBack(view, touch);
        return Gesture{at(any(view.free))};
    }
    for (auto* seed : view.seeds)
        if (seed->canWater) return holdOn(at(seed), seed->waterTimer);

    std::vector<game::MoveObj*> affordable;
    for (auto* card : view.offers)
        if (card->price <= view.coin()) affordable.push_back(card);
    const bool canClear = !view.tiles.empty() && view.coin() >= view.clearing->creatPrice;
    const bool canBuy = !view.free.empty() && !affordable.empty();
    // If clearing is possible too, half the looks fall through to it, since canRefresh needs
    // affordable to be empty.
    if (canBuy && (!canClear || std::bernoulli_distribution(0.5)(random_)))
        return carry(at(any(affordable)), at(any(view.free)), touch);
    // When no card on offer can be bought (all taken, or too dear) it pays for a new row now
    // and then, as any player would.
    const bool canRefresh = affordable.empty() && !view.free.empty() && view.refresh && view.row &&
                            !view.dealing() && view.coin() >= view.row->reFreshPrice;
    if (canRefresh && (!canClear || std::bernoulli_distribution(0.5)(random_)))
        return Gesture{at(view.refresh)};
    // A clearingTime of 2 is held for 2.3 seconds.
    if (canClear) return holdOn(at(any(view.tiles)), view.clearing->clearingTime);
    return std::nullopt;
}

} // namespace app
