/*
 * Converts the system clock to a local month and day, or 1 January on failure.
 */
#include "engine/platform/calendar.h"

#include <ctime>

namespace engine {

CalendarDay CalendarDay::fromClock() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) return {};
    return {local.tm_mon + 1, local.tm_mday};
}

} // namespace engine
