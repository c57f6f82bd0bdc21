/*
 * Reduces crops to comparable numbers and follows the template links from seed to crop to next
 * level. The functions keep no state and answer 0 or null when a component or link is missing, so
 * callers can chain them.
 */
#include "app/autoplay/crop_worth.h"

#include "engine/content/asset.h"
#include "engine/core/game_object.h"

#include "game/abilities/crop_kinds.h"
#include "game/abilities/kind_numbers.h"
#include "game/combat/shoot.h"
#include "game/crops/plant.h"
#include "game/crops/seed.h"

#include <algorithm>

namespace app {

float defence(const engine::GameObject& crop) {
    const auto* plant = crop.getComponent<game::Plant>();
    if (!plant) return 0;
    // Forty health count as one point. Full health is preferred, so a damaged crop keeps its
    // rating; current health stands in when no full value is set.
    float worth = plant->fullHealth > 0 ? plant->fullHealth / 40 : plant->health / 40;
    if (const auto* shoot = crop.getComponent<game::Shoot>(); shoot && shoot->shootCD > 0) {
        // A fan of bullets rarely lands whole; pierce and a long reach count for more hits.
        float bullets = 1 + 0.6f * static_cast<float>(std::max(shoot->multiBulletNum - 1, 0));
        // For damage 10 with no bonus, 3 bullets, fireNum 1 and bulletAcross 1: bullets is 1 + 0.6
        // * 2 = 2.2, and the volley 10 * 2.2 * 1 * 1.4 = 30.8.
        float volley = shoot->damage * (1 + shoot->extraDamage) * bullets *
                       static_cast<float>(std::max(shoot->fireNum, 0)) *
                       (1 + 0.4f * static_cast<float>(std::max(shoot->bulletAcross, 0)));
        // Distance 3 is neutral; below 2.1 the factor stays at 0.7 and above 4.8 at 1.6.
        float reach = std::clamp(shoot->bulletDistance / 3.0f, 0.7f, 1.6f);
        worth += volley * (1 + shoot->extraShootCD) / shoot->shootCD * reach;
    }
    return worth;
}

int termIncome(const engine::GameObject& crop) {
    const auto* plant = crop.getComponent<game::Plant>();
    // The level test also guards the table index below, which is level - 1.
    if (!plant || !crop.getComponent<game::Rice>() || plant->level < 1 || plant->level > 3) return 0;
    return game::kinds::kRiceCoins[plant->level - 1];
}

const engine::GameObject* cropOfSeed(const engine::TemplateRef& seedTemplate) {
    const engine::GameObject* seed = seedTemplate.get();
    const auto* s = seed ? seed->getComponent<game::Seed>() : nullptr;
    const engine::GameObject* crop = s ? s->plant.get() : nullptr;
    // A crop without a Plant counts as none, so callers may read the Plant of a non-null result
    // unchecked.
    return crop && crop->getComponent<game::Plant>() ? crop : nullptr;
}

const engine::GameObject* nextLevelOf(const engine::GameObject& crop) {
    const auto* plant = crop.getComponent<game::Plant>();
    if (!plant || plant->level >= 3) return nullptr;
    const engine::GameObject* next = plant->nextLevel.get();
    return next && next->getComponent<game::Plant>() ? next : nullptr;
}

} // namespace app
