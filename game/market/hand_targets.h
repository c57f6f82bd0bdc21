// What the hand meets at the market for the resolver of its actions: the stall armed with the
// carried crop, and a shop card on offer under the empty hand.
#pragma once

namespace game {

void registerMarketTargets();

} // namespace game
