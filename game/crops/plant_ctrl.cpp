#include "game/crops/plant_ctrl.h"

#include "engine/content/validator.h"
#include "engine/core/runtime.h"

#include "game/crops/plant.h"
#include "game/flow/outcome.h"
#include "game/match/match.h"

namespace game {

PlantCtrl* PlantCtrl::Instance() {
    return findService<PlantCtrl>();
}

void PlantCtrl::validate(engine::Validator& v) const {
    // The shop row deals four different cards from this catalogue.
    v.field("card").require(card.size() >= 4,
                            "expected at least 4 shop cards, got " + std::to_string(card.size()));
    for (std::size_t i = 0; i < card.size(); ++i) {
        const engine::GameObject* c = card[i].get();
        v.field("card/" + std::to_string(i))
            .require(c && c->componentByType("MoveObj"), // the market's card, named to keep crops below it
                     "expected a shop card template (one with a MoveObj), got \"" + card[i].name() + "\"");
    }
}

void PlantCtrl::Update() {
    std::erase_if(crops, [](const engine::Ref<>& r) { return !r.get(); });
}

void PlantCtrl::removeCrop(const engine::GameObject& crop) {
    std::erase_if(crops, [&](const engine::Ref<>& r) { return r.get() == &crop; });
}

bool PlantCtrl::fieldLost() {
    auto* registry = service<PlantCtrl>();
    if (!registry) return false;
    const auto& pool = registry->crops;
    if (pool.empty()) return true;
    if (pool.size() != 1) return false;
    // A lone crop in the hand is no field at all; a removed entry counts as none.
    auto* crop = pool.front().get();
    auto* p = crop ? crop->getComponent<Plant>() : nullptr;
    return !p || !p->isplant;
}

} // namespace game
