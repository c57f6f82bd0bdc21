// Prices: what crops and shop cards are worth in the current season and year.
#pragma once

namespace game {

// A crop's value in `season` and `year` for a template price `base`: season +
// trunc((0.1 x season + 1 + 0.2 x year) x base), in single precision and in that order. Shop
// cards price themselves the same way.
int seasonalPrice(int base, int season, int year);
// A crop template price `base` in the calendar's season and year now.
int priceNow(int base);

} // namespace game
