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
// The hover gestures are asked by what the hand is over, when its rules apply: Arrive, the
// hand comes onto it (a contact begins; on touch screens only a finger that is down brings
// the hand); Stay, the hand stays over it this frame with the button or finger down (on
// desktops: any frame); Rest, touch only, the hand stays over it with no finger down.
enum class Gesture { None, Press, Hold, Release, Cancel, Arrive, Stay, Rest };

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
    // What the hover gestures meet:
    OtherCard,     // a shop card other than the one the carried seed was bought from
    CropPlot,      // a plot the empty hand rested on, holding a crop past its guard
    FreshCropPlot, // a plot the empty hand rested on, holding a crop still in its guard
};

// Hover: the hand's hover of a card begins. Park: touch only, the hand stops following and
// rests aside until the next touch, so that hover effects end. Inspect: the crop's info panel
// shows.
enum class Action { None, Buy, Lift, Place, Merge, Sell, GiveBack, Clear, Water, Hover, Park, Inspect };

// The hover gestures' part of the table. Beyond the hover itself they mean something only on
// touch screens, where the hand follows a finger: a finger that slides onto another card
// gives back the seed bought from the first, and a hand that no finger holds parks.
constexpr Action hover(Mode mode, Carried carried, Under under, Gesture gesture) {
    const bool touch = mode == Mode::Touch;
    const bool card = under == Under::Card || under == Under::OtherCard;
    const bool crop = under == Under::CropPlot || under == Under::FreshCropPlot;
    if (gesture == Gesture::Arrive) {
        if (!card) return Action::None;
        if (touch && carried == Carried::Seed && under == Under::OtherCard) return Action::GiveBack;
        return Action::Hover;
    }
    if (!touch) return Action::None;
    if (gesture == Gesture::Rest) return card || crop ? Action::Park : Action::None;
    if (under == Under::CropPlot) return Action::Inspect;
    // On a crop still in its guard the empty hand's finger stays to take from the plot; a
    // busy hand parks.
    if (under == Under::FreshCropPlot && carried != Carried::Nothing) return Action::Park;
    return Action::None;
}

constexpr Action resolve(Mode mode, Carried carried, Under under, Gesture gesture) {
    const bool touch = mode == Mode::Touch;
    if (gesture == Gesture::Arrive || gesture == Gesture::Stay || gesture == Gesture::Rest)
        return hover(mode, carried, under, gesture);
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
