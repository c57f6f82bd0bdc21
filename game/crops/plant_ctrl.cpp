#include "game/crops/plant_ctrl.h"

#include "engine/content/validator.h"
#include "engine/core/instance.h"

#include "game/market/move_obj.h"

namespace game {

engine::Ref<PlantCtrl> PlantCtrl::instance;

PlantCtrl* PlantCtrl::Instance() {
    return engine::sceneInstance(instance);
}

void PlantCtrl::validate(engine::Validator& v) const {
    // The shop row deals four different cards from this catalogue.
    v.field("card").require(card.size() >= 4,
                            "expected at least 4 shop cards, got " + std::to_string(card.size()));
    for (std::size_t i = 0; i < card.size(); ++i) {
        const engine::GameObject* c = card[i].get();
        v.field("card/" + std::to_string(i))
            .require(c && c->getComponent<MoveObj>(),
                     "expected a shop card template (one with a MoveObj), got \"" + card[i].name() + "\"");
    }
}

void PlantCtrl::Update() {
    std::erase_if(plantPool, [](const engine::Ref<>& r) { return !r.get(); });
}

void PlantCtrl::removeCrop(const engine::GameObject& crop) {
    std::erase_if(plantPool, [&](const engine::Ref<>& r) { return r.get() == &crop; });
}

} // namespace game
