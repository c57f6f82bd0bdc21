/*
 * Answers whether a named action is held, pressed or released by testing a cached set of bindings
 * against the running game's input. The cache is filled on first use, and again when the scene's
 * serial differs or reload() has cleared its flag. Without a running game, queries see a
 * default-constructed input and the plain default bindings.
 */
#include "game/frontend/controls.h"

#include "engine/core/runtime.h"
#include "engine/core/scene.h"

#include <cstdint>

namespace game::controls {

namespace {
using engine::PadButton;
namespace key = engine::key;

struct Cache {
    std::uint64_t serial = 0; // the scene whose settings were read
    bool valid = false;
    engine::Bindings bindings;
};

Cache& cache() {
    static Cache c;
    return c;
}

const engine::Input& currentInput() {
    static const engine::Input none;
    engine::Runtime* rt = engine::Runtime::current();
    return rt ? rt->input() : none;
}
} // namespace

const std::vector<engine::ActionBinding>& defaults() {
    // A 0 fills an unused key slot: kWater has no default key at all, only the pad's Y button.
    static const std::vector<engine::ActionBinding> list = {
        {kMoveUp, "field", {key::Up, key::W}, PadButton::DpadUp},
        {kMoveDown, "field", {key::Down, key::S}, PadButton::DpadDown},
        {kMoveLeft, "field", {key::Left, key::A}, PadButton::DpadLeft},
        {kMoveRight, "field", {key::Right, key::D}, PadButton::DpadRight},
        {kAct, "field", {key::Return, key::Space}, PadButton::A},
        {kCancel, "field", {key::Backspace, 0}, PadButton::B},
        {kWater, "field", {0, 0}, PadButton::Y},
        {kPause, "field", {key::Escape, 0}, PadButton::Start},
        {kSpeed, "field", {key::Tab, 0}, PadButton::RightShoulder},
        {kMenuUp, "menu", {key::Up, key::W}, PadButton::DpadUp},
        {kMenuDown, "menu", {key::Down, key::S}, PadButton::DpadDown},
        {kMenuLeft, "menu", {key::Left, key::A}, PadButton::DpadLeft},
        {kMenuRight, "menu", {key::Right, key::D}, PadButton::DpadRight},
        {kMenuAccept, "menu", {key::Return, key::Space}, PadButton::A},
        {kMenuBack, "menu", {key::Backspace, 0}, PadButton::B},
    };
    return list;
}

const engine::Bindings& bindings() {
    Cache& c = cache();
    engine::Runtime* rt = engine::Runtime::current();
    engine::Scene* scene = rt ? rt->scene() : nullptr;
    // Serial 0 stands for having no scene, so bindings read before a scene exists are kept until
    // one with another serial is current.
    std::uint64_t serial = scene ? scene->serial() : 0;
    if (!c.valid || c.serial != serial) {
        c.bindings = rt ? engine::Bindings::stored(defaults(), rt->settings()) : engine::Bindings(defaults());
        c.serial = serial;
        c.valid = true;
    }
    return c.bindings;
}

void reload() {
    // Reads nothing itself: the next query refills the cache, so several changes in a row cost one
    // read.
    cache().valid = false;
}

bool held(const char* action) {
    return bindings().held(currentInput(), action);
}
bool pressed(const char* action) {
    return bindings().pressed(currentInput(), action);
}
bool released(const char* action) {
    return bindings().released(currentInput(), action);
}

bool anyUsed(const std::string& group) {
    const engine::Input& in = currentInput();
    // The bindings() calls inside the loop must not refill the cache, which would replace the
    // bindings being walked; they don't, as neither the serial nor the flag changes here.
    for (const auto& a : bindings().actions()) {
        if (a.group != group) continue;
        if (bindings().held(in, a.name) || bindings().pressed(in, a.name)) return true;
    }
    return false;
}

} // namespace game::controls
