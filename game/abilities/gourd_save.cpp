// The gourd's save: a crop about to fall lives on when a gourd spends a charge on it. The crop
// asks it from its hurt sequence.
#include "game/abilities/ability_rules.h"
#include "game/abilities/crop_kinds.h"
#include "game/crops/plant.h"
#include "game/crops/plant_ctrl.h"
#include "game/match/match.h"

namespace game {

bool abilities::gourdRescue(Plant& falling) {
    if (falling.dying()) return false;
    Gourd* saver = falling.gameObject().getComponent<Gourd>();
    if (saver) {
        // A gourd saves itself whatever its level, while it has a charge.
        if (saver->gourdNum < 1) return false;
    } else if (auto* registry = service<PlantCtrl>()) {
        // Otherwise the first gourd of level 2 or 3 with a charge left, in registry order.
        for (auto& entry : registry->crops) {
            engine::GameObject* o = entry.get();
            Gourd* g = o ? o->getComponent<Gourd>() : nullptr;
            Plant* p = g ? o->getComponent<Plant>() : nullptr;
            if (p && g->gourdNum >= 1 && (p->level == 3 || p->level == 2)) {
                saver = g;
                break;
            }
        }
    }
    if (!saver) return false;
    falling.AddHealth(falling.fullHealth, 0);
    saver->gourdNum -= 1;
    return true;
}

} // namespace game
