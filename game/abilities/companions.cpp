// The cotton companion: healing a crop with a turret sharpens it for every cotton that
// helps it. The crop hosts the rule and runs it when healed; the rule lives here with the crop
// kinds.
#include "game/abilities/crop_kinds.h"
#include "game/abilities/kind_numbers.h"
#include "game/combat/shoot.h"
#include "game/crops/plant.h"
#include "game/crops/plant_ctrl.h"

namespace game {

void Plant::cottonBoost(float amount) {
    if (auto* turret = gameObject().getComponent<Shoot>())
        if (auto* registry = PlantCtrl::Instance()) {
            bool cotton = gameObject().getComponent<Cotton>() != nullptr;
            auto entries = registry->plantPool;
            for (auto& ref : entries) {
                engine::GameObject* o = ref.get();
                Plant* p = o && o->getComponent<Cotton>() ? o->getComponent<Plant>() : nullptr;
                if (!p || !(p->level == 2 || p->level == 3 || (p->level == 1 && cotton))) continue;
                turret->extraDamage += amount / kinds::kCottonDivisor;
                AddAbblity(0.8f);
            }
        }
}

} // namespace game
