// The calendar's crop abilities: the sugarcane passes and the gourd refill. The calendar hosts
// their fields (startNum) and calls these members at the start of a term and of a season; the
// rules live here with the crop kinds.
#include "engine/core/runtime.h"

#include "game/abilities/crop_kinds.h"
#include "game/crops/plant.h"
#include "game/crops/plant_ctrl.h"
#include "game/flow/season_ctrl.h"
#include "game/frontend/music.h"

namespace game {

void SeasonCtrl::refillGourds() {
    auto* registry = PlantCtrl::Instance();
    if (!registry) return;
    auto crops = registry->plantPool; // a copy: boosts must not disturb the walk
    for (auto& ref : crops) {
        auto* crop = ref.get();
        auto* gourd = crop ? crop->getComponent<Gourd>() : nullptr;
        if (!gourd) continue;
        gourd->Repair();
        if (auto* p = crop->getComponent<Plant>()) p->AddAbblity(0);
    }
}

void SeasonCtrl::sugarcaneRule() {
    auto* registry = PlantCtrl::Instance();
    if (!registry) return;
    for (auto& ref : registry->plantPool) {
        auto* crop = ref.get();
        if (!crop || !crop->getComponent<Sugarcane>()) continue;
        auto* p = crop->getComponent<Plant>();
        int level = p ? p->level : 0;
        if (level == 1) level = runtime().random().range(0, 2) == 0 ? 2 : 0;
        if (level == 2 && startNum <= 1)
            startNum = 2;
        else if (level == 3)
            startNum = 3;
    }
}

void SeasonCtrl::onePass() {
    playCue(cue::TermPass);
}

} // namespace game
