#include "game/register_game.h"

#include "engine/content/registry.h"
#include "game/abilities/crop_kinds.h"
#include "game/achievements/steam_ctrl.h"
#include "game/combat/attack_sense.h"
#include "game/crops/plant.h"
#include "game/crops/plant_ctrl.h"
#include "game/enemies/enemy_ins.h"
#include "game/flow/mouse_ctrl.h"
#include "game/flow/season_ctrl.h"
#include "game/frontend/language_ctrl.h"
#include "game/frontend/music.h"
#include "game/showcase/demo_pieces.h"

namespace game {

void registerGameComponents() {
    using engine::ComponentRegistry;
    // Execution order (lower runs first within a frame). The registry's clean-up runs before
    // every reader so that an entry whose crop went away last frame is never seen; the hand
    // runs before the calendar so a match that ended this frame pays no more income.
    ComponentRegistry::add<PlantCtrl>(-100);
    ComponentRegistry::add<MouseCtrl>(-50);
    ComponentRegistry::add<SeasonCtrl>(0);
    ComponentRegistry::add<Mouse>();
    ComponentRegistry::add<Music>(50);
    ComponentRegistry::add<PlayMusic>();
    ComponentRegistry::add<SteamCtrl>();
    ComponentRegistry::add<LanguageCtrl>(-200);
    ComponentRegistry::add<AttackSense>();
    ComponentRegistry::add<EnemyIns>();
    ComponentRegistry::add<Plant>();

    ComponentRegistry::add<Bamboo>();
    ComponentRegistry::add<Ginseng>();
    ComponentRegistry::add<Wheat>();
    ComponentRegistry::add<Pepper>();
    ComponentRegistry::add<Gourd>();
    ComponentRegistry::add<Sugarcane>();
    ComponentRegistry::add<Rice>();
    ComponentRegistry::add<Carrot>();
    ComponentRegistry::add<Mooli>();
    ComponentRegistry::add<Cotton>();
    ComponentRegistry::add<Potato>();
    ComponentRegistry::add<Corn>();
    ComponentRegistry::add<Peanut>();

    ComponentRegistry::add<DemoCounter>();
    ComponentRegistry::add<DemoSpawner>();
    ComponentRegistry::add<DemoGoal>();
}

} // namespace game
