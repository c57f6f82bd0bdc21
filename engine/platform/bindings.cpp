/*
 * Lays a player's stored integers over a table of default actions, then answers input questions by
 * finding an action by name and testing its keys and pad button against the frame's Input. Loading
 * and saving both build entry names with settingKey(), so they agree on where a choice lives. The
 * held, pressed and released queries differ only in the flag they test. Clashes are only reported
 * here; loading and storing accept them.
 */
#include "engine/platform/bindings.h"

#include "engine/platform/log.h"
#include "engine/platform/settings.h"

#include <algorithm>

namespace engine {

namespace {
const char* slotName(BindingSlot slot) {
    return slot == BindingSlot::Key1 ? "key1" : slot == BindingSlot::Key2 ? "key2" : "pad";
}

// Slots are compared crosswise, so one action's first key can match the other's second. Key 0 is
// skipped, or two actions with an empty slot would seem to share it.
bool shares(const ActionBinding& a, const ActionBinding& b) {
    for (int k : a.keys)
        if (k != 0 && std::find(b.keys.begin(), b.keys.end(), k) != b.keys.end()) return true;
    return a.pad && b.pad && *a.pad == *b.pad;
}
} // namespace

std::string Bindings::settingKey(const std::string& action, BindingSlot slot) {
    return "bind." + action + "." + slotName(slot);
}

Bindings Bindings::stored(std::vector<ActionBinding> defaults, const Settings& settings,
                          std::vector<std::string>* warnings) {
    auto warn = [&](const std::string& line) {
        if (warnings)
            warnings->push_back(line);
        else
            log::warning(line);
    };
    for (ActionBinding& a : defaults) {
        for (int i = 0; i < 2; ++i) {
            std::string key = settingKey(a.name, i == 0 ? BindingSlot::Key1 : BindingSlot::Key2);
            if (!settings.has(key)) continue;
            int code = settings.getInt(key);
            // Zero is a valid choice that empties the slot, so it is handled before the name check
            // that rejects unknown codes.
            if (code == 0)
                a.keys[i] = 0;
            else if (keyName(code))
                a.keys[i] = code;
            else
                warn(settings.file().string() + ": \"" + key + "\" is " + std::to_string(code) +
                     ", which names no key; the default key stays");
        }
        std::string key = settingKey(a.name, BindingSlot::Pad);
        // The pad is the last slot read, so this goes on to the next action.
        if (!settings.has(key)) continue;
        int code = settings.getInt(key);
        // Button numbers start at 0, so "none" has to be negative here, unlike for keys.
        if (code < 0)
            a.pad.reset();
        else if (code < kPadButtonCount)
            a.pad = static_cast<PadButton>(code);
        else
            warn(settings.file().string() + ": \"" + key + "\" is " + std::to_string(code) +
                 ", which names no pad button (0 to " + std::to_string(kPadButtonCount - 1) +
                 "); the default button stays");
    }
    return Bindings(std::move(defaults));
}

void Bindings::store(Settings& settings, const std::string& action, BindingSlot slot, int code) {
    // Each slot kind has its own empty value: -5 is stored as 0 for a key but as -1 for the pad.
    if (code < 0) code = slot == BindingSlot::Pad ? -1 : 0;
    settings.setInt(settingKey(action, slot), code);
}

const ActionBinding* Bindings::find(const std::string& action) const {
    for (const auto& a : actions_)
        if (a.name == action) return &a;
    return nullptr;
}

// Inputs are tested one by one, not merged: with one key held, letting go of the other makes
// released() and held() both true. An unknown action gives false.
template <class Test> bool Bindings::any(const Input& input, const std::string& action, Test test) const {
    const ActionBinding* a = find(action);
    if (!a) return false;
    for (int k : a->keys)
        if (k != 0 && test(input.key(k))) return true;
    return a->pad && test(input.padButton(*a->pad));
}

bool Bindings::held(const Input& input, const std::string& action) const {
    return any(input, action, [](const ButtonState& s) { return s.held; });
}
bool Bindings::pressed(const Input& input, const std::string& action) const {
    return any(input, action, [](const ButtonState& s) { return s.pressed; });
}
bool Bindings::released(const Input& input, const std::string& action) const {
    return any(input, action, [](const ButtonState& s) { return s.released; });
}

std::vector<std::string> Bindings::clashes(const std::string& action) const {
    std::vector<std::string> out;
    const ActionBinding* mine = find(action);
    if (!mine) return out;
    // The address comparison keeps an action from clashing with itself.
    for (const auto& other : actions_)
        if (&other != mine && other.group == mine->group && shares(*mine, other)) out.push_back(other.name);
    return out;
}

bool Bindings::anyClash() const {
    for (const auto& a : actions_)
        if (!clashes(a.name).empty()) return true;
    return false;
}

} // namespace engine
