// The calendar day a run takes as today. It is read from the wall clock once, when the runtime
// starts; a replay takes the day its recording was made on, so whatever the date decides (the
// title's season) comes out the same.
#pragma once

namespace engine {

struct CalendarDay {
    int month = 1; // 1 to 12
    int day = 1;   // 1 to 31

    // Today in the local time zone.
    static CalendarDay fromClock();
};

} // namespace engine
