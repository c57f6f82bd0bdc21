// The sowing bonus between carrots and moolis, at the first sowing of a bought seed.
#include "game/abilities/ability_rules.h"
#include "game/abilities/crop_kinds.h"
#include "game/abilities/kind_numbers.h"
#include "game/combat/shoot.h"
#include "game/crops/plant.h"
#include "game/crops/plant_ctrl.h"
#include "game/crops/seed.h"
#include "game/match/match.h"

namespace game {

// Sowing a carrot rewards the moolis already registered, and sowing a mooli rewards the carrots;
// other seeds do nothing.
void abilities::sowingBonus(const Seed& seed) {
    const engine::GameObject* crop = seed.plant.get();
    if (!crop) return;
    bool carrot = crop->getComponent<Carrot>() != nullptr;
    bool mooli = crop->getComponent<Mooli>() != nullptr;
    auto* registry = service<PlantCtrl>();
    if (!registry || (!carrot && !mooli)) return;
    auto entries = registry->crops; // the bonus must not disturb the walk
    // Reaches every registered crop with a Plant, including the one whose level-3 bonus is being
    // spread.
    auto everyCrop = [&](auto&& fn) {
        for (auto& r : registry->crops)
            if (auto* o = r.get())
                if (auto* p = o->getComponent<Plant>()) fn(*p);
    };
    auto boost = [](Plant& p, float damage) {
        // AddAbility runs even for a crop without a turret; only the damage needs a Shoot.
        p.AddAbility(0);
        if (auto* turret = p.gameObject().getComponent<Shoot>()) turret->extraDamage += damage;
    };
    for (auto& ref : entries) {
        engine::GameObject* o = ref.get();
        Plant* p = o ? o->getComponent<Plant>() : nullptr;
        if (!p) continue;
        // Bonuses stack per mooli: with one at level 1 and two at level 3, sowing a carrot gives
        // every crop 4 + 4 health and maximum, and the level-1 mooli 2 more.
        if (carrot && o->getComponent<Mooli>()) {
            float heal = p->level >= 1 && p->level <= 3 ? kinds::kMooliHeal[p->level - 1] : 0;
            if (p->level == 1 || p->level == 2)
                p->AddHealth(heal, heal);
            else if (p->level == 3)
                everyCrop([heal](Plant& q) { q.AddHealth(heal, heal); });
        }
        if (mooli && o->getComponent<Carrot>()) {
            // A level outside 1 to 3 never indexes the table, and neither branch below acts on it.
            float sharpen = p->level >= 1 && p->level <= 3 ? kinds::kCarrotDamage[p->level - 1] : 0;
            if (p->level == 1 || p->level == 2)
                boost(*p, sharpen);
            else if (p->level == 3)
                everyCrop([&](Plant& q) { boost(q, sharpen); });
        }
    }
}

} // namespace game
