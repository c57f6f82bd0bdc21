/*
 * Looks each choice up in the running game's settings on every call, so a change counts at once,
 * and uses the default when no game is running.
 */
#include "game/frontend/options.h"

#include "engine/core/runtime.h"

#include <algorithm>

namespace game::options {

bool switchOn(const char* key, bool defaultOn) {
    auto* rt = engine::Runtime::current();
    if (!rt) return defaultOn;
    return rt->settings().getInt(key, defaultOn ? 1 : 0) != 0;
}

float volume(const char* key) {
    auto* rt = engine::Runtime::current();
    int percent = rt ? rt->settings().getInt(key, 100) : 100;
    // A stored 250 is clamped to 100 and gives 1.0; -5 gives 0.
    return static_cast<float>(std::clamp(percent, 0, 100)) / 100.0f;
}

int uiScalePercent() {
    auto* rt = engine::Runtime::current();
    int percent = rt ? rt->settings().getInt(kUiScale, kUiScaleMin) : kUiScaleMin;
    return std::clamp(percent, kUiScaleMin, kUiScaleMax);
}

} // namespace game::options
