// Names of the keyboard's keys and of a game controller's buttons and axes, as input scripts,
// recordings and stored bindings spell them. A key is its USB HID usage code (the scancode SDL
// reports), so a key means the same place on every keyboard layout; pad buttons and axes follow
// the standard controller layout (A at the bottom of the face buttons, B to its right).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

inline constexpr int kKeyCount = 256; // codes 0..255; 0 is no key

enum class PadButton {
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
};
inline constexpr int kPadButtonCount = 15;

enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };
inline constexpr int kPadAxisCount = 6;

// Well-known key codes the engine and the game's defaults name.
namespace key {
inline constexpr int A = 4, D = 7, S = 22, W = 26;
inline constexpr int Return = 40, Escape = 41, Backspace = 42, Tab = 43, Space = 44;
inline constexpr int F5 = 62, Right = 79, Left = 80, Down = 81, Up = 82, KeypadEnter = 88;
} // namespace key

// "return", "a", "up", ...; null for a code without a name.
const char* keyName(int code);
std::optional<int> keyByName(std::string_view name);
// A name a player reads in a list ("Enter", "A", "↑"); the code's script name otherwise.
std::string keyLabel(int code);

const char* padButtonName(PadButton button); // "a", "start", "leftshoulder", "dpup", ...
std::optional<PadButton> padButtonByName(std::string_view name);
std::string padButtonLabel(PadButton button); // "A", "Start", "LB", "D-pad ↑", ...

const char* padAxisName(PadAxis axis); // "leftx", "lefty", "rightx", "righty", "lefttrigger", ...
std::optional<PadAxis> padAxisByName(std::string_view name);

} // namespace engine
