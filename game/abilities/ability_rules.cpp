/*
 * Connects the crop abilities to the match: each handler takes from its event what the rule needs
 * and calls it.
 */
#include "game/abilities/ability_rules.h"

#include "engine/core/game_object.h"

#include "game/crops/plant.h"
#include "game/crops/seed.h"
#include "game/match/events.h"

namespace game::abilities {

void subscribe() {
    Events<event::SeasonChanged>::subscribe([](const event::SeasonChanged&) { refillGourds(); });
    Events<event::TermBegun>::subscribe([](const event::TermBegun&) { sugarcanePasses(); });
    Events<event::TermEffectsPass>::subscribe([](const event::TermEffectsPass&) { termEffectsPass(); });
    Events<event::SeedSownFromCard>::subscribe([](const event::SeedSownFromCard& e) {
        // An object without a Seed is passed over.
        if (auto* seed = e.seed.getComponent<Seed>()) sowingBonus(*seed);
    });
    Events<event::CropHealed>::subscribe([](const event::CropHealed& e) {
        if (auto* crop = e.crop.getComponent<Plant>()) cottonBoost(*crop, e.amount);
    });
    // A hook instead of an event, because the rule's bool answer has to get back to the asker.
    Plant::rescue = &gourdRescue;
}

} // namespace game::abilities
