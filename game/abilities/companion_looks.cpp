// What the companions show on the field: links to their neighbours while the hand rests on
// them, and the pepper's warm winter glow over the turrets it covers.
#include "engine/content/instantiate.h"
#include "engine/core/scene.h"

#include "game/abilities/crop_kinds.h"
#include "game/crops/land_clearing.h"
#include "game/crops/plant.h"
#include "game/crops/plant_ground.h"
#include "game/flow/hand.h"
#include "game/flow/season_ctrl.h"
#include "game/match/match.h"

namespace game {

namespace {

// The dots divide a link into four equal parts, standing at 1/4, 1/2 and 3/4 of the way.
constexpr int kDotsPerLink = 3;
constexpr int kWinter = 3; // seasonNum
// A level-1 pepper covers only its own turret, so its glow stays small.
constexpr float kOwnCoverScale = 0.45f;

// True only when the plot last held in the clearing service's _ground carries this very crop and
// the hand is not carrying a plant.
bool handRestsOn(const engine::GameObject& crop) {
    auto* hand = service<Hand>();
    auto* clearing = service<LandClearing>();
    engine::GameObject* touched = hand && clearing ? clearing->_ground.get() : nullptr;
    auto* plot = touched ? touched->getComponent<PlantGround>() : nullptr;
    return plot && plot->plant.get() == &crop && !hand->havePlant;
}

} // namespace

void NearCrops::clearLinks() {
    for (auto& r : links_)
        if (auto* o = r.get()) scene().remove(o);
    links_.clear();
}

void NearCrops::drawLinks() {
    if (!link || NearPlant.empty() || !handRestsOn(gameObject())) {
        if (!links_.empty()) clearLinks();
        return;
    }
    // Dots removed elsewhere are dropped first, so the count below covers live dots only; two
    // neighbours want 6.
    std::erase_if(links_, [](const engine::Ref<>& r) { return !r.get(); });
    std::size_t wanted = NearPlant.size() * kDotsPerLink;
    while (links_.size() < wanted) {
        engine::GameObject* dot = engine::instantiate(scene(), link, gameObject().position());
        // Gives up for this frame if no dot can be made; otherwise the loop would never reach its
        // count.
        if (!dot) return;
        links_.emplace_back(dot);
    }
    while (links_.size() > wanted) {
        if (auto* o = links_.back().get()) scene().remove(o);
        links_.pop_back();
    }
    engine::Vec3 from = gameObject().position();
    for (std::size_t i = 0; i < NearPlant.size(); ++i) {
        // Neighbour i owns dots 3i to 3i+2. All are placed anew each frame, so a dot may pass from
        // one link to another; if the neighbour is gone, its dots fall back onto this crop.
        engine::GameObject* to = NearPlant[i].get();
        for (int k = 0; k < kDotsPerLink; ++k)
            if (auto* dot = links_[i * kDotsPerLink + static_cast<std::size_t>(k)].get()) {
                float t = static_cast<float>(k + 1) / (kDotsPerLink + 1);
                engine::Vec3 at = to ? from + (to->position() - from) * t : from;
                dot->setPosition(at);
            }
    }
}

void Pepper::showCover() {
    const Plant* self = gameObject().getComponent<Plant>();
    auto* calendar = service<SeasonCtrl>();
    // Needs a glow template, a planted crop and winter. Once one fails, the glow is removed and
    // the reference reset, so a later winter builds a new one.
    bool show = cover && self && self->isplant && calendar && calendar->seasonNum == kWinter;
    engine::GameObject* glow = _cover.get();
    if (!show) {
        if (glow) scene().remove(glow);
        _cover.reset();
        return;
    }
    if (!glow) {
        glow = engine::instantiate(scene(), cover, gameObject().position());
        if (!glow) return;
        _cover = glow;
        // The scale is chosen only when the glow is made; the position is refreshed on each call.
        float s = self->level == 1 ? kOwnCoverScale : 1.0f;
        glow->localScale = {s, s, 1};
    }
    glow->setPosition(gameObject().position());
}

} // namespace game
