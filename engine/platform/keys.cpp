/*
 * Translates between numeric codes and text for keyboard keys, pad buttons and pad axes. Keyboard
 * lookups go through one table, built on first use and constant afterwards, indexed by key code
 * and holding a script name and a player-facing label per code. Pad lookups index constant arrays
 * directly by enum value. Searches by name are linear and case-sensitive, and give an empty
 * optional when nothing matches.
 */
#include "engine/platform/keys.h"

#include <array>
#include <cctype>
#include <utility>

namespace engine {

namespace {

struct KeyEntry {
    int code;
    const char* name;
    const char* label; // null: the name in capitals
};

// Letters and digits are added by code below; these are the rest a player may bind.
constexpr KeyEntry kNamedKeys[] = {
    {40, "return", "Enter"},
    {41, "escape", "Esc"},
    {42, "backspace", "Backspace"},
    {43, "tab", "Tab"},
    {44, "space", "Space"},
    {45, "minus", "-"},
    {46, "equals", "="},
    {47, "leftbracket", "["},
    {48, "rightbracket", "]"},
    {49, "backslash", "\\"},
    {51, "semicolon", ";"},
    {52, "apostrophe", "'"},
    {53, "grave", "`"},
    {54, "comma", ","},
    {55, "period", "."},
    {56, "slash", "/"},
    {57, "capslock", "Caps Lock"},
    {58, "f1", "F1"},
    {59, "f2", "F2"},
    {60, "f3", "F3"},
    {61, "f4", "F4"},
    {62, "f5", "F5"},
    {63, "f6", "F6"},
    {64, "f7", "F7"},
    {65, "f8", "F8"},
    {66, "f9", "F9"},
    {67, "f10", "F10"},
    {68, "f11", "F11"},
    {69, "f12", "F12"},
    {73, "insert", "Insert"},
    {74, "home", "Home"},
    {75, "pageup", "Page Up"},
    {76, "delete", "Delete"},
    {77, "end", "End"},
    {78, "pagedown", "Page Down"},
    {79, "right", "\xE2\x86\x92"},
    {80, "left", "\xE2\x86\x90"},
    {81, "down", "\xE2\x86\x93"},
    {82, "up", "\xE2\x86\x91"},
    {88, "kp_enter", "Keypad Enter"},
    {89, "kp_1", "Keypad 1"},
    {90, "kp_2", "Keypad 2"},
    {91, "kp_3", "Keypad 3"},
    {92, "kp_4", "Keypad 4"},
    {93, "kp_5", "Keypad 5"},
    {94, "kp_6", "Keypad 6"},
    {95, "kp_7", "Keypad 7"},
    {96, "kp_8", "Keypad 8"},
    {97, "kp_9", "Keypad 9"},
    {98, "kp_0", "Keypad 0"},
    {224, "lctrl", "Left Ctrl"},
    {225, "lshift", "Left Shift"},
    {226, "lalt", "Left Alt"},
    {228, "rctrl", "Right Ctrl"},
    {229, "rshift", "Right Shift"},
    {230, "ralt", "Right Alt"},
};

// Both arrays are indexed by key code, and an empty string marks a code without an entry; the
// lookups below rely on that. Codes are used as indexes unchecked here, so a new row in kNamedKeys
// must stay below kKeyCount.
struct KeyTable {
    std::array<std::string, kKeyCount> names;
    std::array<std::string, kKeyCount> labels;
    KeyTable() {
        for (int i = 0; i < 26; ++i) { // a..z are 4..29
            names[4 + i] = std::string(1, static_cast<char>('a' + i));
            labels[4 + i] = std::string(1, static_cast<char>('A' + i));
        }
        for (int i = 0; i < 10; ++i) { // 1..9 are 30..38, 0 is 39
            // Zero comes after nine in the code order, so it can't follow the formula: '1' gives
            // 29 + 1 = 30, '9' gives 38, and '0' is set to 39.
            int code = i == 0 ? 39 : 29 + i;
            names[code] = labels[code] = std::string(1, static_cast<char>('0' + i));
        }
        for (const auto& k : kNamedKeys) {
            names[k.code] = k.name;
            labels[k.code] = k.label;
        }
    }
};

// The table is built once, on the first call, and never changes, so the pointers keyName hands out
// stay valid between calls.
const KeyTable& keys() {
    static const KeyTable table;
    return table;
}

// Rows must follow the order of PadButton, since the enum value is the index: DpadUp is 11 and
// picks "dpup". A new enumerator needs its row and a higher kPadButtonCount together; a missing
// row would leave null pointers for the name search to compare.
constexpr std::pair<const char*, const char*> kPadButtons[kPadButtonCount] = {
    {"a", "A"},
    {"b", "B"},
    {"x", "X"},
    {"y", "Y"},
    {"back", "Back"},
    {"guide", "Guide"},
    {"start", "Start"},
    {"leftstick", "L3"},
    {"rightstick", "R3"},
    {"leftshoulder", "LB"},
    {"rightshoulder", "RB"},
    {"dpup", "D-pad \xE2\x86\x91"},
    {"dpdown", "D-pad \xE2\x86\x93"},
    {"dpleft", "D-pad \xE2\x86\x90"},
    {"dpright", "D-pad \xE2\x86\x92"},
};

// Same rule as the buttons: the order is that of PadAxis, so RightX (2) reads "rightx".
constexpr const char* kPadAxes[kPadAxisCount] = {"leftx",  "lefty",       "rightx",
                                                 "righty", "lefttrigger", "righttrigger"};

} // namespace

const char* keyName(int code) {
    // The range test must come first, as it guards the array index.
    if (code <= 0 || code >= kKeyCount || keys().names[code].empty()) return nullptr;
    return keys().names[code].c_str();
}

std::optional<int> keyByName(std::string_view name) {
    // Skipping unnamed codes keeps an empty name from matching the first gap in the table.
    for (int code = 1; code < kKeyCount; ++code)
        if (!keys().names[code].empty() && keys().names[code] == name) return code;
    return std::nullopt;
}

std::string keyLabel(int code) {
    if (code <= 0 || code >= kKeyCount || keys().labels[code].empty()) return "?";
    return keys().labels[code];
}

const char* padButtonName(PadButton button) {
    // No range check: the button must be one of the declared enumerators.
    return kPadButtons[static_cast<int>(button)].first;
}

std::optional<PadButton> padButtonByName(std::string_view name) {
    for (int i = 0; i < kPadButtonCount; ++i)
        if (name == kPadButtons[i].first) return static_cast<PadButton>(i);
    return std::nullopt;
}

std::string padButtonLabel(PadButton button) {
    return kPadButtons[static_cast<int>(button)].second;
}

const char* padAxisName(PadAxis axis) {
    return kPadAxes[static_cast<int>(axis)];
}

std::optional<PadAxis> padAxisByName(std::string_view name) {
    for (int i = 0; i < kPadAxisCount; ++i)
        if (name == kPadAxes[i]) return static_cast<PadAxis>(i);
    return std::nullopt;
}

} // namespace engine
