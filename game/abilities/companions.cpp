// The cotton companion: healing a crop with a turret sharpens it for every cotton that
// helps it.
#include "game/abilities/ability_rules.h"
#include "game/abilities/crop_kinds.h"
#include "game/abilities/kind_numbers.h"
#include "game/combat/shoot.h"
#include "game/crops/plant.h"
#include "game/crops/plant_ctrl.h"
#include "game/match/match.h"

namespace game {

// Each cotton that qualifies adds its own share, so they stack. A level-1 cotton counts only when
// the healed crop is itself a cotton: with one cotton of each level on the field, a heal of 5
// gives another kind's turret 0.1 and a cotton's 0.15.
void abilities::cottonBoost(Plant& healed, float amount) {
    if (auto* turret = healed.gameObject().getComponent<Shoot>())
        if (auto* registry = service<PlantCtrl>()) {
            bool cotton = healed.gameObject().getComponent<Cotton>() != nullptr;
            auto entries = registry->crops;
            for (auto& ref : entries) {
                engine::GameObject* o = ref.get();
                Plant* p = o && o->getComponent<Cotton>() ? o->getComponent<Plant>() : nullptr;
                if (!p || !(p->level == 2 || p->level == 3 || (p->level == 1 && cotton))) continue;
                turret->extraDamage += amount / kinds::kCottonDivisor;
                healed.AddAbility(0.8f);
            }
        }
}

} // namespace game
