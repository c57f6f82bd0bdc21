// The sowing bonus between carrots and moolis: a seed hosts it and runs it at its first
// sowing; the rule lives here with the crop kinds.
#include "game/abilities/crop_kinds.h"
#include "game/combat/shoot.h"
#include "game/crops/plant.h"
#include "game/crops/plant_ctrl.h"
#include "game/crops/seed.h"

namespace game {

void Seed::sowingBonus() {
    const engine::GameObject* crop = plant.get();
    if (!crop) return;
    bool carrot = crop->getComponent<Carrot>() != nullptr;
    bool mooli = crop->getComponent<Mooli>() != nullptr;
    auto* registry = PlantCtrl::Instance();
    if (!registry || (!carrot && !mooli)) return;
    auto entries = registry->plantPool; // the bonus must not disturb the walk
    auto everyCrop = [&](auto&& fn) {
        for (auto& r : registry->plantPool)
            if (auto* o = r.get())
                if (auto* p = o->getComponent<Plant>()) fn(*p);
    };
    auto boost = [](Plant& p, float damage) {
        p.AddAbblity(0);
        if (auto* turret = p.gameObject().getComponent<Shoot>()) turret->extraDamage += damage;
    };
    for (auto& ref : entries) {
        engine::GameObject* o = ref.get();
        Plant* p = o ? o->getComponent<Plant>() : nullptr;
        if (!p) continue;
        if (carrot && o->getComponent<Mooli>()) {
            if (p->level == 1)
                p->AddHealth(2, 2);
            else if (p->level == 2)
                p->AddHealth(4, 4);
            else if (p->level == 3)
                everyCrop([](Plant& q) { q.AddHealth(4, 4); });
        }
        if (mooli && o->getComponent<Carrot>()) {
            if (p->level == 1)
                boost(*p, 0.1f);
            else if (p->level == 2)
                boost(*p, 0.2f);
            else if (p->level == 3)
                everyCrop([&](Plant& q) { boost(q, 0.2f); });
        }
    }
}

} // namespace game
