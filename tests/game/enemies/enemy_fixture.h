// The small game scene with an enemy spawner and the fixture's enemy templates ("enemies/bug",
// a boss "enemies/boss").
#pragma once

#include "support/game_scene_fixture.h"

#include "game/enemies/enemy.h"
#include "game/enemies/enemy_ins.h"

namespace testing_support {

class EnemyScene : public GameScene {
protected:
    game::EnemyIns& addSpawner() {
        auto& spawner = scene().create("EnemyIns").addComponent<game::EnemyIns>();
        spawner.enemy = t.library().ref("enemies/bug");
        spawner.boss = t.library().ref("enemies/boss");
        return spawner;
    }
    std::vector<game::Enemy*> enemies() { return scene().findObjectsOfType<game::Enemy>(); }
    std::size_t count(bool bosses) {
        std::size_t n = 0;
        for (auto* e : enemies())
            n += e->isBoss == bosses && !e->gameObject().removing();
        return n;
    }
    game::Enemy& addEnemy(const std::string& tmpl, engine::Vec3 at) {
        return *spawn(tmpl, at)->getComponent<game::Enemy>();
    }
};

} // namespace testing_support
