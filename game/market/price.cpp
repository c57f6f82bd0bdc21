#include "game/market/price.h"

#include "game/crops/plant.h"
#include "game/flow/season_ctrl.h"

namespace game {

int seasonalPrice(int base, int season, int year) {
    float factor = 0.1f * static_cast<float>(season);
    factor += 1.0f;
    factor += 0.2f * static_cast<float>(year);
    float value = factor * static_cast<float>(base);
    return season + static_cast<int>(value);
}

// A new crop prices itself once, on its first frame; the crop hosts this, the rule is here.
void Plant::priceSelf() {
    auto* calendar = SeasonCtrl::Instance();
    price = seasonalPrice(price, calendar ? calendar->season : 0, calendar ? calendar->year : 0);
}

} // namespace game
