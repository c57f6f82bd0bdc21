// What a gesture of the hand means: the one table from (input mode, what the hand carries,
// what is under it, the gesture) to the action it asks for. Pure, so that any source of
// gestures (mouse, touch, and later keys and gamepads) gets the same meanings.
#pragma once

namespace game::hand {

enum class Mode { Desktop, Touch };

// One gesture of the frame. Desktop: Press is the primary button going down (that frame
// also holds), Hold the primary held, Cancel the secondary going down. Touch: Hold is the
// finger down (its first frame too), Release the finger lifting; a release that sets
// nothing down gives the carried object back.
enum class Gesture { None, Press, Hold, Release, Cancel };

enum class Carried { Nothing, Seed, Crop };

enum class Under {
    Nothing,
    WildTile,     // ground to clear
    FreePlot,     // a plot with nothing on it
    LiftablePlot, // a plot whose seed or crop the empty hand can take
    WaitingSeed,  // a plot whose sown seed waits for water
    BusyPlot,     // a plot the gesture can do nothing with (a fresh crop, a seed for a crop)
    MatchingCrop, // a plot whose crop merges with the carried one
    Card,         // a shop card on offer
    Stall,        // the selling stall, armed with the carried crop
};

enum class Action { None, Buy, Lift, Place, Merge, Sell, GiveBack, Clear, Water };

constexpr Action resolve(Mode mode, Carried carried, Under under, Gesture gesture) {
    const bool touch = mode == Mode::Touch;
    if (carried == Carried::Nothing) {
        // Taking and working the land: a press on desktops, the held finger on touch screens.
        const bool take = touch ? gesture == Gesture::Hold : gesture == Gesture::Press;
        const bool work = gesture == Gesture::Hold || gesture == Gesture::Press;
        if (take && under == Under::Card) return Action::Buy;
        if (take && under == Under::LiftablePlot) return Action::Lift;
        if (work && under == Under::WaitingSeed) return Action::Water;
        if (work && under == Under::WildTile) return Action::Clear;
        return Action::None;
    }
    if (gesture == Gesture::Cancel) return Action::GiveBack;
    // Setting down: a press on desktops, the lifting finger on touch screens.
    const bool put = touch ? gesture == Gesture::Release : gesture == Gesture::Press;
    if (!put) return Action::None;
    if (under == Under::FreePlot) return Action::Place;
    if (carried == Carried::Crop && under == Under::MatchingCrop) return Action::Merge;
    if (carried == Carried::Crop && under == Under::Stall) return Action::Sell;
    // A finger lifted anywhere else gives the object back; a click elsewhere does nothing.
    return touch ? Action::GiveBack : Action::None;
}

} // namespace game::hand
