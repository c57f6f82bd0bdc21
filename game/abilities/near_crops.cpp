// Neighbours of the companion kinds, the pepper's winter cover and the gourd's charges.
// Neighbours are found from the crop registry: a planted crop always stands on a plot, so the
// planted entries within reach are exactly the crops in the plots around this one.
#include "engine/core/game_object.h"
#include "engine/core/scene.h"

#include "game/abilities/crop_kinds.h"
#include "game/abilities/kind_numbers.h"
#include "game/combat/shoot.h"
#include "game/crops/plant.h"
#include "game/crops/plant_ctrl.h"
#include "game/frontend/part.h"
#include "game/match/match.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

bool planted(const engine::GameObject* o) {
    const Plant* p = o ? o->getComponent<Plant>() : nullptr;
    return p && p->isplant;
}

float distance(const engine::GameObject& a, const engine::GameObject& b) {
    engine::Vec3 d = a.position() - b.position();
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

} // namespace

void NearCrops::Update() {
    cleanUp();
    gather();
    drawLinks();
}

void NearCrops::cleanUp() {
    if (!planted(&gameObject())) NearPlant.clear();
    std::erase_if(NearPlant, [](const engine::Ref<>& r) { return !planted(r.get()); });
}

void NearCrops::gather() {
    auto* registry = service<PlantCtrl>();
    if (!registry || !planted(&gameObject())) return;
    for (const auto& entry : registry->crops) {
        engine::GameObject* o = entry.get();
        if (!o || o == &gameObject() || !planted(o) || distance(*o, gameObject()) > kReach) continue;
        if (std::none_of(NearPlant.begin(), NearPlant.end(),
                         [o](const engine::Ref<>& r) { return r.get() == o; }))
            NearPlant.emplace_back(o);
    }
}

namespace {

// The winter value of a turret that leaves a pepper's cover; another pepper keeps its own.
void uncover(engine::GameObject& crop, bool sparePeppers) {
    if (sparePeppers && crop.getComponent<Pepper>()) return;
    if (auto* turret = crop.getComponent<Shoot>()) turret->extraWinterDebuff = Pepper::kUncovered;
}

} // namespace

void Pepper::uncoverAll() {
    for (auto& r : NearPlant)
        if (auto* o = r.get()) uncover(*o, false);
    NearPlant.clear();
}

void Pepper::ClearFar() {
    std::erase_if(NearPlant, [this](const engine::Ref<>& r) {
        engine::GameObject* o = r.get();
        if (!o || !o->getComponent<Plant>()) return true;
        // A lifted neighbour, or one that no longer stands within reach, leaves the cover.
        if (!planted(o) || distance(*o, gameObject()) > kReach) {
            uncover(*o, true);
            return true;
        }
        return false;
    });
}

void Pepper::Update() {
    const Plant* self = gameObject().getComponent<Plant>();
    if (!self || !self->isplant) uncoverAll();
    ClearFar();
    gather();
    drawLinks();
    showCover();
    int level = self ? self->level : 0;
    if (auto* own = gameObject().getComponent<Shoot>()) {
        if (level == 1 || level == 2)
            own->extraWinterDebuff = std::max(own->extraWinterDebuff, kCovered);
        else
            own->extraWinterDebuff = kWarmCover;
    }
    if (level != 2 && level != 3) return;
    for (auto& r : NearPlant)
        if (auto* o = r.get())
            if (auto* turret = o->getComponent<Shoot>())
                turret->extraWinterDebuff = level == 2 ? kCovered : kWarmCover;
}

void Pepper::OnDestroy() {
    uncoverAll();
    clearLinks();
    if (auto* glow = _cover.get()) scene().remove(glow);
}

void Gourd::fill() {
    const Plant* p = gameObject().getComponent<Plant>();
    int level = p ? p->level : 1;
    gourdNum = kinds::kGourdCharges[level >= 1 && level <= 3 ? level - 1 : 2];
}

void Gourd::Update() {
    engine::GameObject* icons = partOf(charges, gameObject(), 2);
    if (!icons) return;
    for (std::size_t k = 0; k < icons->childCount(); ++k)
        if (auto* icon = icons->child(k)) {
            bool show = static_cast<int>(k) < gourdNum;
            if (icon->activeSelf() != show) icon->setActive(show);
        }
}

} // namespace game
