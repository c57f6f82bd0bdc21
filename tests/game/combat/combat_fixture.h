// The small game scene with the fixture's turret crop ("crops/turret": one pellet a second,
// range 3, and peanut rings of "bullets/bare"), its bullets and the popup "popups/number",
// plus the enemy templates of the enemy tests.
#pragma once

#include "../enemies/enemy_fixture.h"

#include "game/abilities/crop_kinds.h"
#include "game/combat/bullet.h"
#include "game/combat/object_pool.h"
#include "game/combat/shoot.h"

#include <cmath>

namespace testing_support {

class CombatScene : public EnemyScene {
protected:
    void SetUp() override {
        EnemyScene::SetUp();
        t.frame(); // the calendar opens its first term
        calendar().season = 1;
    }
    game::ObjectPool& pool() { return *game::ObjectPool::Instance(); }
    engine::TemplateRef tmpl(const std::string& name) { return t.library().ref(name); }

    // An enemy that stands still where it is put, with the given health.
    game::Enemy& standingEnemy(engine::Vec3 at, float health = 100, const std::string& kind = "enemies/bug") {
        auto& e = addEnemy(kind, at);
        t.frame();
        e.speed = 0;
        e.health = health;
        e.hurtText = tmpl("popups/number");
        return e;
    }
    game::Shoot& turret(engine::Vec3 at, bool planted = true) {
        engine::GameObject* crop = spawn("crops/turret", at);
        crop->getComponent<game::Plant>()->isplant = planted;
        return *crop->getComponent<game::Shoot>();
    }
    // A pooled bullet launched from `at`.
    game::Bullet& fire(const std::string& kind, engine::Vec3 at, engine::Vec2 dir, int across, float distance,
                       float speed = 5) {
        engine::GameObject* b = pool().GetObject(tmpl(kind));
        b->setPosition(at);
        auto& bullet = *b->getComponent<game::Bullet>();
        bullet.Move(dir, 1, across, distance, speed, 0);
        return bullet;
    }
    std::vector<game::Bullet*> flying() { return scene().findObjectsOfType<game::Bullet>(); }
    static float degrees(engine::Vec2 v) { return std::atan2(v.y, v.x) * 180.0f / 3.14159265f; }
};

} // namespace testing_support
