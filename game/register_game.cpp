#include "game/register_game.h"

#include "engine/content/registry.h"
#include "engine/physics/collision_layers.h"

#include "game/abilities/ability_text.h"
#include "game/abilities/crop_kinds.h"
#include "game/achievements/steam_ctrl.h"
#include "game/combat/attack_sense.h"
#include "game/combat/bullet.h"
#include "game/combat/damage_number.h"
#include "game/combat/object_pool.h"
#include "game/combat/shoot.h"
#include "game/combat/turret_figures.h"
#include "game/crops/ground.h"
#include "game/crops/plant.h"
#include "game/crops/plant_ctrl.h"
#include "game/crops/plant_ground.h"
#include "game/crops/range_ring.h"
#include "game/crops/seed.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_finder.h"
#include "game/enemies/enemy_ins.h"
#include "game/flow/follow_mouse.h"
#include "game/flow/mouse_ctrl.h"
#include "game/flow/season_ctrl.h"
#include "game/flow/season_music.h"
#include "game/frontend/language_ctrl.h"
#include "game/frontend/music.h"
#include "game/market/move_obj.h"
#include "game/market/plant_choose.h"
#include "game/market/progress_panel.h"
#include "game/market/refresh.h"
#include "game/market/selling.h"
#include "game/menus/register_menus.h"
#include "game/stats/match_stats.h"
#include "game/stats/stat_number.h"

namespace game {

void registerGameComponents() {
    using engine::ComponentRegistry;
    // Execution order (lower runs first within a frame):
    // - the registry's clean-up runs before every reader, so an entry whose crop went away
    //   last frame is never seen;
    // - plots run before the hand, so a pick-up (MouseCtrl::PickUp) holds in the frame of the
    //   press and the hand clears nothing with it;
    // - seeds and crops run before FollowMouse: a release or press that sows, plants or merges
    //   sets the object down first, and only what is still carried turns the cancel input into
    //   MouseCtrl::Cancel;
    // - the first card that buys marks the hand busy, so a second card under the hand in the
    //   same frame does not sell;
    // - the hand runs before the calendar, so a match that ended this frame pays no income.
    ComponentRegistry::add<PlantCtrl>(-100);
    ComponentRegistry::add<PlantGround>(-80);
    ComponentRegistry::add<MouseCtrl>(-50);
    // The stall takes a sale before the crop's touch put-back and the carried object's cancel
    // see the same release.
    ComponentRegistry::add<Selling>(-46);
    ComponentRegistry::add<Seed>(-45);
    ComponentRegistry::add<Plant>(-45);
    ComponentRegistry::add<FollowMouse>(-44);
    ComponentRegistry::add<MoveObj>(-40);
    ComponentRegistry::add<PlantChoose>();
    ComponentRegistry::add<Refresh>();
    ComponentRegistry::add<ShowPlant>();
    ComponentRegistry::add<ProgressPanel>();
    ComponentRegistry::method<PlantChoose>("Refresh", &PlantChoose::Refresh);
    // Scenes bind the hit pause to their animations (the beast's bite), with its length in
    // sixtieths of a second.
    ComponentRegistry::method<AttackSense>("HitPause", &AttackSense::HitPause);
    ComponentRegistry::method<Refresh>("ScaleChange", &Refresh::ScaleChange);
    ComponentRegistry::method<ShowPlant>("ChangePos", &ShowPlant::ChangePos);
    ComponentRegistry::add<Ground>();
    ComponentRegistry::add<SeasonCtrl>(0);
    ComponentRegistry::add<Mouse>();
    ComponentRegistry::add<Music>(50);
    ComponentRegistry::add<SeasonMusic>(60); // after Music: it shares out the volume Music sets
    ComponentRegistry::add<PlayMusic>();
    ComponentRegistry::add<SteamCtrl>();
    ComponentRegistry::add<MatchStats>();
    ComponentRegistry::add<StatNumber>();
    ComponentRegistry::add<LanguageCtrl>(-200);
    ComponentRegistry::add<AttackSense>();
    ComponentRegistry::add<EnemyIns>();
    ComponentRegistry::add<Enemy>();
    ComponentRegistry::add<EnemyFinder>();
    ComponentRegistry::add<Shoot>();
    ComponentRegistry::add<ObjectPool>();
    ComponentRegistry::add<Bullet>();
    ComponentRegistry::add<伤害数字>();
    ComponentRegistry::add<RangeRing>();
    ComponentRegistry::add<TurretFigures>();
    registerMenuComponents();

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
    ComponentRegistry::add<AbilityText>();

    // The layers colliders name in content ("layer", "collidesWith"): the hand, the field's
    // tiles and plots, crops (and carried seeds), turret ranges, enemies, bullets, and the
    // triggers of controls the hand hovers (shop cards).
    for (const char* layer : {"hand", "field", "crops", "ranges", "enemies", "bullets", "ui"})
        engine::CollisionLayers::define(layer);
}

} // namespace game
