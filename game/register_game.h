// Registers every game component type with the content loader.
#pragma once

namespace game {
void registerGameComponents();
}
