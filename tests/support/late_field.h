// The shipped game scene as a late-game player has it: every wild tile cleared into a plot, a
// level-3 crop planted on each, and the calendar moved on to a chosen point. Tests and the
// year-5 benchmark build their matches on it.
#pragma once

#include "engine/content/instantiate.h"
#include "engine/content/library.h"
#include "engine/core/scene.h"

#include "game/crops/ground.h"
#include "game/crops/plant.h"
#include "game/crops/plant_ground.h"
#include "game/enemies/enemy_ins.h"
#include "game/flow/season_ctrl.h"

#include <string>
#include <vector>

namespace testing_support {

// Every kind at level 3, in the order the field is filled.
inline const std::vector<std::string> kLevelThreeCrops = {
    "crops/pepper_3", "crops/corn_3",   "crops/wheat_3",  "crops/bamboo_3",    "crops/carrot_3",
    "crops/rice_3",   "crops/mooli_3",  "crops/peanut_3", "crops/sugarcane_3", "crops/potato_3",
    "crops/gourd_3",  "crops/cotton_3", "crops/ginseng_3"};

// Clears every wild tile and plants a level-3 crop on each new plot, kinds in turn. Returns the
// number of crops planted.
inline int plantLateField(engine::Scene& scene, engine::Library& library,
                          const std::vector<std::string>& crops = kLevelThreeCrops) {
    for (auto* tile : scene.findObjectsOfType<game::Ground>())
        tile->CreatNewGround();
    int planted = 0;
    for (auto* plot : scene.findObjectsOfType<game::PlantGround>()) {
        if (plot->plant.get()) continue;
        engine::GameObject& at = plot->gameObject();
        engine::GameObject* crop =
            engine::instantiate(scene, library.ref(crops[static_cast<std::size_t>(planted) % crops.size()]),
                                game::PlantGround::standPosition(at));
        crop->getComponent<game::Plant>()->isplant = true;
        plot->Hold(crop);
        ++planted;
    }
    return planted;
}

// Plants the crop on the plot, in place of what stood there (a merge's result).
inline engine::GameObject* plantOn(engine::Scene& scene, engine::Library& library, game::PlantGround& plot,
                                   const std::string& crop) {
    if (engine::GameObject* old = plot.plant.get()) scene.remove(old);
    engine::GameObject* planted =
        engine::instantiate(scene, library.ref(crop), game::PlantGround::standPosition(plot.gameObject()));
    planted->getComponent<game::Plant>()->isplant = true;
    plot.Hold(planted);
    return planted;
}

// Clears the wild tile of that name into a plot, as a player would; null when there is none.
inline game::PlantGround* clearTile(engine::Scene& scene, const std::string& tile) {
    engine::GameObject* wild = scene.find(tile);
    auto* ground = wild ? wild->getComponent<game::Ground>() : nullptr;
    if (!ground) return nullptr;
    engine::Vec3 at = wild->position();
    ground->CreatNewGround();
    for (auto* plot : scene.findObjectsOfType<game::PlantGround>())
        if (plot->gameObject().position() == at) return plot;
    return nullptr;
}

// Moves the calendar to just before term `terms` + 1 of the match, and the spawner past its
// start delay.
inline void moveCalendarTo(int terms) {
    auto* calendar = game::SeasonCtrl::Instance();
    calendar->terms = terms;
    calendar->season = (terms + 5) / 6;
    calendar->year = (terms + 23) / 24;
    calendar->seasonNum = (calendar->season + 3) % 4;
    if (auto* spawner = game::EnemyIns::Instance()) spawner->matchTime = game::EnemyIns::kStartDelay;
}

} // namespace testing_support
