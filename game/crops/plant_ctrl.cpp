#include "game/crops/plant_ctrl.h"

#include "engine/core/instance.h"

#include "game/crops/plant.h"
#include "game/flow/mouse_ctrl.h"

namespace game {

engine::Ref<PlantCtrl> PlantCtrl::instance;

PlantCtrl* PlantCtrl::Instance() {
    return engine::sceneInstance(instance);
}

void PlantCtrl::Update() {
    std::erase_if(plantPool, [](const engine::Ref<>& r) { return !r.get(); });
}

void PlantCtrl::removeCrop(const engine::GameObject& crop) {
    std::erase_if(plantPool, [&](const engine::Ref<>& r) { return r.get() == &crop; });
}

// The hand's lose check reads the registry, so it is defined here beside it.
bool MouseCtrl::lost() const {
    auto* registry = PlantCtrl::Instance();
    if (!registry) return false;
    const auto& pool = registry->plantPool;
    if (pool.empty()) return true;
    if (pool.size() != 1) return false;
    // A lone crop in the hand is no field at all; a removed entry counts as none.
    auto* crop = pool.front().get();
    auto* p = crop ? crop->getComponent<Plant>() : nullptr;
    return !p || !p->isplant;
}

} // namespace game
