// The phases of the game's frame step: each component type runs in one, and the phases run
// in the order listed (within a phase, in creation order).
#pragma once

namespace game::phase {

inline constexpr int Language = -200;  // the language is known before any text is written
inline constexpr int Registry = -100;  // the crop registry drops entries whose crop went away
inline constexpr int Steer = -95;      // keys and the pad steer the hand and hand over gestures
inline constexpr int Resolve = -90;    // the hand's one action of the frame is decided
inline constexpr int Plots = -80;      // plots: pick-up, watering, info panels
inline constexpr int Outcome = -52;    // the match clock, then the lose and win checks
inline constexpr int Purse = -51;      // the purse's achievement
inline constexpr int Hand = -50;       // the hand follows the pointer
inline constexpr int Clearing = -49;   // land clearing and the hand's tool flags
inline constexpr int Stall = -46;      // the selling stall
inline constexpr int Carried = -45;    // seeds and crops: previews, sowing, planting, merging
inline constexpr int Following = -44;  // the carried object follows the pointer; the cancel
inline constexpr int Cards = -40;      // shop cards: hover and buying
inline constexpr int Field = 0;        // everything else: calendar, enemies, turrets, bullets
inline constexpr int Music = 50;       // sound cues
inline constexpr int SeasonMusic = 60; // after Music: it shares out the volume Music sets

} // namespace game::phase
