// What the hand and the music read of the spawner, defined here beside it so that game/flow
// stands below the enemies.
#include "game/enemies/enemy_ins.h"
#include "game/flow/outcome.h"
#include "game/flow/season_music.h"

#include <algorithm>

namespace game {

bool EnemyIns::lastWaveGone() {
    auto* spawner = EnemyIns::Instance();
    return spawner && spawner->isEnd && spawner->_boss.empty();
}

bool SeasonMusic::bossesStand() {
    auto* spawner = EnemyIns::Instance();
    if (!spawner) return false;
    return std::any_of(spawner->_boss.begin(), spawner->_boss.end(),
                       [](const engine::Ref<>& b) { return b.get(); });
}

} // namespace game
