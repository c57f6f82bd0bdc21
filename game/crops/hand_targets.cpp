#include "game/crops/hand_targets.h"

#include "engine/core/scene.h"

#include "game/crops/ground.h"
#include "game/crops/land_clearing.h"
#include "game/crops/placement.h"
#include "game/crops/plant.h"
#include "game/crops/plant_ground.h"
#include "game/crops/seed.h"
#include "game/flow/hand.h"
#include "game/flow/hand_actions.h"
#include "game/flow/hand_steering.h"
#include "game/match/match.h"

namespace game {

namespace {

using hand::Under;
using Target = HandActions::Target;

// The empty hand rests on plots (isMouseOn); the first, in the order plots came, whose seed or
// crop can be lifted now, else the first whose seed waits for water.
Target restingPlot(engine::Scene& scene) {
    Target waiting, busy;
    for (auto* plot : scene.findObjectsOfType<PlantGround>()) {
        engine::GameObject* held = plot->plant.get();
        if (!plot->isMouseOn || !held) continue;
        // A seed or crop that has fallen fades where it stands: the hand would carry it only
        // until it is gone, so it is not lifted.
        bool liftable = false, wantsWater = false;
        if (auto* seed = held->getComponent<Seed>()) {
            liftable = seed->timer <= 0 && !seed->canWater && !seed->dying();
            wantsWater = seed->canWater && seed->isplant;
        } else if (auto* crop = held->getComponent<Plant>()) {
            liftable = crop->timer <= 0 && !crop->dying();
        }
        if (liftable) return {Under::LiftablePlot, &plot->gameObject()};
        if (wantsWater && !waiting.object) waiting = {Under::WaitingSeed, &plot->gameObject()};
        if (!busy.object) busy = {Under::BusyPlot, &plot->gameObject()};
    }
    return waiting.object ? waiting : busy;
}

// The plot the carried object hovers: free, holding a crop it merges with, or neither.
Target hoveredPlot(const engine::GameObject& carried) {
    auto* clearing = service<LandClearing>();
    engine::GameObject* touched = clearing ? clearing->_ground.get() : nullptr;
    PlantGround* plot = plotOf(touched);
    if (!plot) return {};
    engine::GameObject* held = plot->plant.get();
    if (!held) return {Under::FreePlot, touched};
    auto* mine = carried.getComponent<Plant>();
    auto* theirs = held->getComponent<Plant>();
    if (mine && theirs && mine->mergesWith(*theirs)) return {Under::MatchingCrop, touched};
    return {Under::BusyPlot, touched};
}

Target plots(engine::Scene& scene, const Hand& hand, const engine::GameObject* carried) {
    if (carried) return hoveredPlot(*carried);
    if (hand.havePlant) return {};
    return restingPlot(scene);
}

// A wild tile under the empty hand, unless the hand is watering.
Target tiles(engine::Scene&, const Hand& hand, const engine::GameObject* carried) {
    auto* clearing = service<LandClearing>();
    if (carried || hand.havePlant || !clearing || !clearing->isOnGround || clearing->watering()) return {};
    engine::GameObject* ground = clearing->_ground.get();
    if (!ground || !ground->getComponent<Ground>()) return {};
    return {Under::WildTile, ground};
}

hand::Carried kindOf(const engine::GameObject& carried) {
    return carried.getComponent<Plant>() && !carried.getComponent<Seed>() ? hand::Carried::Crop
                                                                          : hand::Carried::Seed;
}

// Every wild tile and plot is a place the keys and the stick stop at.
void fieldStops(engine::Scene& scene, std::vector<engine::Vec3>& out) {
    for (auto* tile : scene.findObjectsOfType<Ground>())
        if (!tile->gameObject().removing()) out.push_back(tile->gameObject().position());
    for (auto* plot : scene.findObjectsOfType<PlantGround>())
        if (!plot->gameObject().removing()) out.push_back(plot->gameObject().position());
}

} // namespace

void registerFieldTargets() {
    HandSteering::addStops(&fieldStops);
    HandActions::addProbe(HandActions::Precedence::Plot, &plots);
    HandActions::addProbe(HandActions::Precedence::Tile, &tiles);
    HandActions::setKind(&kindOf);
}

} // namespace game
