// English ordinals for counted things on screen ("1st", "2nd", "3rd", "4th", "11th", "21st").
#pragma once

#include <string>

namespace game {

// n followed by its English ordinal suffix; 11, 12 and 13 (and 111, 112 ...) take "th".
std::string englishOrdinal(int n);

} // namespace game
