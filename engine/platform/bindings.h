// The table from actions to the keys and pad buttons that do them. The game names its actions
// and their default keys; a player's own choices are stored with the settings, one integer
// per choice:
//
//   "bind.<action>.key1"  the first key's code (keys.h; 0: no key)
//   "bind.<action>.key2"  the second key's code
//   "bind.<action>.pad"   the pad button's number (keys.h, PadButton; -1: none)
//
// A missing entry keeps the default. An entry whose number names no key or pad button is
// dropped alone, with a warning, and its default stands.
#pragma once

#include "engine/platform/input.h"
#include "engine/platform/keys.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Settings;

struct ActionBinding {
    std::string name;  // "act", "menuUp", ...
    std::string group; // actions of one group may not share a key or button ("field", "menu")
    std::array<int, 2> keys{};
    std::optional<PadButton> pad;
};

// One of an action's places for an input: its first key, its second key or its pad button.
enum class BindingSlot { Key1, Key2, Pad };

class Bindings {
public:
    Bindings() = default;
    explicit Bindings(std::vector<ActionBinding> defaults) : actions_(std::move(defaults)) {}

    // The defaults with the player's stored choices over them; a damaged entry warns (through
    // `warnings`, when given, else the log) and keeps its default.
    static Bindings stored(std::vector<ActionBinding> defaults, const Settings& settings,
                           std::vector<std::string>* warnings = nullptr);
    // Writes one choice to the settings: `code` is a key code for a key slot, a pad button's
    // number for the pad slot; a negative code clears the slot.
    static void store(Settings& settings, const std::string& action, BindingSlot slot, int code);
    static std::string settingKey(const std::string& action, BindingSlot slot);

    const std::vector<ActionBinding>& actions() const { return actions_; }
    const ActionBinding* find(const std::string& action) const;

    bool held(const Input& input, const std::string& action) const;
    bool pressed(const Input& input, const std::string& action) const;
    bool released(const Input& input, const std::string& action) const;

    // The other actions of the same group that a key or pad button of `action` also does.
    std::vector<std::string> clashes(const std::string& action) const;
    // Whether any action shares an input with another of its group.
    bool anyClash() const;

private:
    template <class Test> bool any(const Input& input, const std::string& action, Test test) const;
    std::vector<ActionBinding> actions_;
};

} // namespace engine
