#include "game/frontend/ordinal.h"

namespace game {

std::string englishOrdinal(int n) {
    // The suffix follows the magnitude, so a negative count reads "-1st" rather than "-1th".
    long long magnitude = n < 0 ? -static_cast<long long>(n) : n;
    const char* suffix = "th";
    if (magnitude % 100 < 11 || magnitude % 100 > 13) {
        switch (magnitude % 10) {
        case 1:
            suffix = "st";
            break;
        case 2:
            suffix = "nd";
            break;
        case 3:
            suffix = "rd";
            break;
        default:
            break;
        }
    }
    return std::to_string(n) + suffix;
}

} // namespace game
