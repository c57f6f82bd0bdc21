// What the hand meets on the field for the resolver of its actions: plots (their seed or
// crop to lift or water, or the place to set the carried object down or merge it) and wild
// tiles to clear; and whether the carried object is a seed or a crop.
#pragma once

namespace game {

void registerFieldTargets();

} // namespace game
