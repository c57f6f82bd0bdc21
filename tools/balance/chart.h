// The balance chart as a hand-written SVG: the purse and the enemy count over the match
// (median and quartile band per strategy), the share of matches not yet lost over time, and
// how the matches ended, by year.
#pragma once

#include "match_record.h"

#include <string>
#include <vector>

namespace balance {

// `title` heads the picture (for example which seeds were played).
std::string chartSvg(const std::vector<MatchRecord>& records, const std::string& title);

// Round tick values covering [low, high] with about `count` steps (1, 2 or 5 times a power of ten).
std::vector<double> niceTicks(double low, double high, int count);

} // namespace balance
