#include "game/register_game.h"

#include "engine/content/registry.h"
#include "game/showcase/demo_pieces.h"

namespace game {

void registerGameComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::add<DemoCounter>();
    ComponentRegistry::add<DemoSpawner>();
    ComponentRegistry::add<DemoGoal>();
}

} // namespace game
