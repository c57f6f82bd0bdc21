// The game's actions for keys and game controllers, with their default keys and buttons, and
// the bindings in force: the defaults with the player's stored choices over them
// (engine/platform/bindings.h says how they are stored).
//
// Field actions steer the hand while nothing covers the field; menu actions move the focus
// and press the focused button while a menu is open. Each group may not share an input
// within itself; the two groups share the arrows and Enter on purpose.
#pragma once

#include "engine/platform/bindings.h"

namespace game::controls {

inline constexpr const char* kMoveUp = "moveUp";
inline constexpr const char* kMoveDown = "moveDown";
inline constexpr const char* kMoveLeft = "moveLeft";
inline constexpr const char* kMoveRight = "moveRight";
inline constexpr const char* kAct = "act";       // the primary button: buy, lift, set down; hold to clear
inline constexpr const char* kCancel = "cancel"; // gives the carried seed or crop back
inline constexpr const char* kWater = "water";   // works the land under the hand without taking
inline constexpr const char* kPause = "pause";
inline constexpr const char* kSpeed = "speed"; // normal or twice as fast
inline constexpr const char* kMenuUp = "menuUp";
inline constexpr const char* kMenuDown = "menuDown";
inline constexpr const char* kMenuLeft = "menuLeft";
inline constexpr const char* kMenuRight = "menuRight";
inline constexpr const char* kMenuAccept = "menuAccept";
inline constexpr const char* kMenuBack = "menuBack";

// Every action in the order a controls list shows them, with its default inputs.
const std::vector<engine::ActionBinding>& defaults();

// The bindings of the running game, read from the settings once per scene (a damaged entry
// warns then) and again after reload().
const engine::Bindings& bindings();
void reload();

// Shorthands over the running game's input and bindings.
bool held(const char* action);
bool pressed(const char* action);
bool released(const char* action);

// Whether any key or pad button bound to an action of `group` is down or went down this
// frame: the player is playing by keys or pad.
bool anyUsed(const std::string& group);

} // namespace game::controls
