/*
 * Turns a base price into the seasonal one, taking season and year as 0 without a calendar.
 */
#include "game/market/price.h"

#include "game/flow/season_ctrl.h"
#include "game/match/match.h"

namespace game {

int seasonalPrice(int base, int season, int year) {
    float factor = 0.1f * static_cast<float>(season);
    factor += 1.0f;
    factor += 0.2f * static_cast<float>(year);
    float value = factor * static_cast<float>(base);
    // Base 12, season 2, year 1: 1.4 x 12 = 16.8, cut to 16, plus 2 gives 18.
    return season + static_cast<int>(value);
}

int priceNow(int base) {
    auto* calendar = service<SeasonCtrl>();
    return seasonalPrice(base, calendar ? calendar->season : 0, calendar ? calendar->year : 0);
}

} // namespace game
