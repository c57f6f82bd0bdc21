#include "game/register_game.h"

#include "engine/content/registry.h"

#include "game/abilities/crop_kinds.h"
#include "game/achievements/steam_ctrl.h"
#include "game/combat/attack_sense.h"
#include "game/combat/shoot.h"
#include "game/crops/ground.h"
#include "game/crops/plant.h"
#include "game/crops/plant_ctrl.h"
#include "game/crops/plant_ground.h"
#include "game/crops/seed.h"
#include "game/enemies/enemy_ins.h"
#include "game/flow/mouse_ctrl.h"
#include "game/flow/season_ctrl.h"
#include "game/frontend/language_ctrl.h"
#include "game/frontend/music.h"
#include "game/frontend/register_frontend.h"
#include "game/market/follow_mouse.h"
#include "game/market/move_obj.h"
#include "game/market/purse_label.h"
#include "game/showcase/demo_pieces.h"
#include "game/showcase/showcase_beat.h"
#include "game/showcase/showcase_button.h"

namespace game {

void registerGameComponents() {
    using engine::ComponentRegistry;
    // Execution order (lower runs first within a frame):
    // - the registry's clean-up runs before every reader, so an entry whose crop went away
    //   last frame is never seen;
    // - a plot's pick-up marks the hand busy, then the picked object's FollowMouse names it in
    //   MouseCtrl.plant, and only then does the hand run its carry check, so a pick-up is not
    //   dropped in its own frame;
    // - cards run after the hand: a card bought this frame spawns a seed whose FollowMouse
    //   first runs next frame, before the hand's carry check again;
    // - the first card that buys marks the hand busy, so a second card under the hand in the
    //   same frame does not sell;
    // - the hand runs before the calendar, so a match that ended this frame pays no income.
    ComponentRegistry::add<PlantCtrl>(-100);
    ComponentRegistry::add<PlantGround>(-80);
    ComponentRegistry::add<FollowMouse>(-60);
    ComponentRegistry::add<MouseCtrl>(-50);
    ComponentRegistry::add<Seed>(-45);
    ComponentRegistry::add<Plant>(-45);
    ComponentRegistry::add<MoveObj>(-40);
    ComponentRegistry::add<PurseLabel>();
    ComponentRegistry::add<Ground>();
    ComponentRegistry::add<SeasonCtrl>(0);
    ComponentRegistry::add<Mouse>();
    ComponentRegistry::add<Music>(50);
    ComponentRegistry::add<PlayMusic>();
    ComponentRegistry::add<SteamCtrl>();
    ComponentRegistry::add<LanguageCtrl>(-200);
    ComponentRegistry::add<AttackSense>();
    ComponentRegistry::add<EnemyIns>();
    ComponentRegistry::add<Shoot>();
    registerFrontendComponents();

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
    ComponentRegistry::add<ShowcaseButton>();
    ComponentRegistry::add<ShowcaseBeat>();
    ComponentRegistry::method<ShowcaseButton>("Press", &ShowcaseButton::Press);
}

} // namespace game
