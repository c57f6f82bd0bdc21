#include "game/enemies/enemy_ins.h"

#include "engine/core/instance.h"

namespace game {

engine::Ref<EnemyIns> EnemyIns::instance;

EnemyIns* EnemyIns::Instance() {
    return engine::sceneInstance(instance);
}

} // namespace game
