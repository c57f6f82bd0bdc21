#include "game/register_game.h"

#include "engine/content/registry.h"
#include "engine/core/scene.h"
#include "engine/physics/collision_layers.h"

#include "game/abilities/ability_rules.h"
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
#include "game/crops/hand_targets.h"
#include "game/crops/land_clearing.h"
#include "game/crops/plant.h"
#include "game/crops/plant_ctrl.h"
#include "game/crops/plant_ground.h"
#include "game/crops/range_ring.h"
#include "game/crops/seed.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_finder.h"
#include "game/enemies/enemy_ins.h"
#include "game/flow/follow_mouse.h"
#include "game/flow/hand.h"
#include "game/flow/hand_actions.h"
#include "game/flow/hand_steering.h"
#include "game/flow/match_sample.h"
#include "game/flow/outcome.h"
#include "game/flow/purse.h"
#include "game/flow/season_ctrl.h"
#include "game/flow/season_music.h"
#include "game/frontend/language_ctrl.h"
#include "game/frontend/music.h"
#include "game/frontend/price_cue.h"
#include "game/frontend/ui_bar.h"
#include "game/frontend/ui_scale.h"
#include "game/market/cue_sample.h"
#include "game/market/hand_targets.h"
#include "game/market/move_obj.h"
#include "game/market/plant_choose.h"
#include "game/market/price.h"
#include "game/market/progress_panel.h"
#include "game/market/refresh.h"
#include "game/market/selling.h"
#include "game/match/match.h"
#include "game/match/phases.h"
#include "game/menus/first_hints.h"
#include "game/menus/register_menus.h"
#include "game/stats/match_stats.h"
#include "game/stats/stat_number.h"

namespace game {

void registerGameComponents() {
    using engine::ComponentRegistry;
    // Phases of the frame step (game/match/phases.h). What a press means is decided once, by
    // the hand's action resolver (HandActions) before the rules run; each rule then carries
    // out its granted action in its own phase:
    // - the registry's clean-up runs before every reader, so an entry whose crop went away
    //   last frame is never seen;
    // - plots run before the hand, so a lift (Hand::PickUp) holds in the frame of the press;
    // - the outcome runs before the calendar, so a match that ended this frame pays no income.
    ComponentRegistry::add<PlantCtrl>(phase::Registry);
    ComponentRegistry::add<HandSteering>(phase::Steer);
    ComponentRegistry::add<HandActions>(phase::Resolve);
    ComponentRegistry::add<PlantGround>(phase::Plots);
    ComponentRegistry::add<Outcome>(phase::Outcome);
    ComponentRegistry::add<Purse>(phase::Purse);
    ComponentRegistry::add<Hand>(phase::Hand);
    ComponentRegistry::add<LandClearing>(phase::Clearing);
    ComponentRegistry::add<Selling>(phase::Stall);
    ComponentRegistry::add<Seed>(phase::Carried);
    ComponentRegistry::add<Plant>(phase::Carried);
    ComponentRegistry::add<FollowMouse>(phase::Following);
    ComponentRegistry::add<MoveObj>(phase::Cards);
    // What the hand meets, for the resolver of its actions: registered by the folders that
    // own plots, tiles, cards and the stall.
    registerFieldTargets();
    registerMarketTargets();
    // What lower folders ask of higher ones, answered by the folders that know.
    Outcome::fieldLost = &PlantCtrl::fieldLost;
    Outcome::lastWaveGone = &EnemyIns::lastWaveGone;
    SeasonMusic::bossesStanding = &EnemyIns::bossesStand;
    setMatchSampler(&EnemyIns::sampleMatch);
    Shoot::winterNow = &SeasonCtrl::winterNow;
    Shoot::cropStands = &Plant::standsOnPlot;
    Plant::pricing = &priceNow;
    // The match's events reach their subscribers in this order: the statistics, the
    // achievements, the crop abilities (which also answer the gourd's rescue), the enemies,
    // the first actions' hints.
    MatchStats::subscribe();
    SteamCtrl::subscribe();
    abilities::subscribe();
    Enemy::subscribe();
    FirstHints::subscribe();
    FirstHints::seedWantsWater = [](engine::Scene& scene) {
        for (auto* seed : scene.findObjectsOfType<Seed>())
            if (seed->canWater && seed->isplant) return true;
        return false;
    };
    FirstHints::cropStands = [](engine::Scene&) {
        auto* registry = findService<PlantCtrl>();
        return registry && !registry->crops.empty();
    };
    ComponentRegistry::add<PlantChoose>();
    ComponentRegistry::add<PriceMarks>();
    ComponentRegistry::add<CueSample>();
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
    ComponentRegistry::add<SeasonCtrl>(phase::Field);
    ComponentRegistry::add<Mouse>();
    ComponentRegistry::add<Music>(phase::Music);
    ComponentRegistry::add<UiBar>();
    ComponentRegistry::add<SeasonMusic>(phase::SeasonMusic);
    ComponentRegistry::add<PlayMusic>();
    ComponentRegistry::add<SteamCtrl>();
    ComponentRegistry::add<MatchStats>();
    ComponentRegistry::add<StatNumber>();
    ComponentRegistry::add<LanguageCtrl>(phase::Language);
    ComponentRegistry::add<UiScale>();
    ComponentRegistry::add<AttackSense>();
    ComponentRegistry::add<EnemyIns>();
    ComponentRegistry::add<Enemy>();
    ComponentRegistry::add<EnemyFinder>();
    ComponentRegistry::add<Shoot>();
    ComponentRegistry::add<ObjectPool>();
    ComponentRegistry::add<Bullet>();
    ComponentRegistry::add<DamageNumber>();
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
