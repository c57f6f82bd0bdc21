#include "game/crops/plant_ctrl.h"

#include "engine/core/instance.h"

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

} // namespace game
