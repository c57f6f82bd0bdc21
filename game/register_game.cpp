#include "game/register_game.h"

namespace game {

void registerGameComponents() {}

} // namespace game
