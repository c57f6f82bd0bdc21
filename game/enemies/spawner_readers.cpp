// What the outcome and the music read of the spawner; registered with them, so that game/flow
// stands below the enemies.
#include "game/enemies/enemy_ins.h"
#include "game/match/match.h"

#include <algorithm>

namespace game {

bool EnemyIns::lastWaveGone() {
    auto* spawner = findService<EnemyIns>(); // a field without a spawner has no waves
    return spawner && spawner->isEnd && spawner->_boss.empty();
}

bool EnemyIns::bossesStand() {
    auto* spawner = findService<EnemyIns>(); // a field without a spawner has no waves
    if (!spawner) return false;
    return std::any_of(spawner->_boss.begin(), spawner->_boss.end(),
                       [](const engine::Ref<>& b) { return b.get(); });
}

} // namespace game
