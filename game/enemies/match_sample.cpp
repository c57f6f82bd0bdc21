// The statistics' view of the whole match, taken here where the spawner, the registry and
// the calendar are all in reach; registered as the match's sampler.
#include "game/flow/match_sample.h"

#include "engine/core/runtime.h"
#include "engine/core/scene.h"

#include "game/crops/plant_ctrl.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_ins.h"
#include "game/flow/outcome.h"
#include "game/flow/purse.h"
#include "game/flow/season_ctrl.h"
#include "game/match/match.h"

namespace game {

TermSample EnemyIns::sampleMatch() {
    TermSample s;
    if (auto* outcome = service<Outcome>()) s.time = outcome->matchTime;
    if (auto* purse = service<Purse>()) s.coin = purse->coin;
    if (auto* calendar = service<SeasonCtrl>()) {
        s.year = calendar->year;
        s.term = calendar->terms;
    }
    if (auto* registry = service<PlantCtrl>())
        for (const auto& crop : registry->crops)
            if (crop.get()) ++s.crops;
    auto* rt = engine::Runtime::current();
    if (auto* scene = rt ? rt->scene() : nullptr)
        for (auto* enemy : scene->findObjectsOfType<Enemy>())
            if (!enemy->isDeath) ++s.enemies;
    return s;
}

} // namespace game
