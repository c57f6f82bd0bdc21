// The winter marker over a turret crop: how winter changes its fire. The snowflake's tint
// tells it by colour; an arrow beside it tells it by shape (up: fires faster, down: slower,
// none: as ever), so it reads without telling blue, red and white apart.
#pragma once

#include "engine/core/game_object.h"

namespace game {

// The marker's children by name: the arrows shown for each change.
inline constexpr const char* kWinterFasterArrow = "faster";
inline constexpr const char* kWinterSlowerArrow = "slower";

// Tints the marker for the turret's winter value and shows the arrow that goes with it; in
// the high-contrast mode the snowflake is opaque.
void showWinterMarker(engine::GameObject& marker, float extraWinterDebuff);

} // namespace game
