// The window as the game sees it: whether it fills the screen, and a wish to change that.
// The window backend honours a wish at the start of the next frame and keeps `fullscreen`
// true to the window (F11 and Alt+Enter included); headless runs grant every wish.
#pragma once

#include <optional>

namespace engine {

struct Display {
    bool fullscreen = false;
    std::optional<bool> wanted;

    void request(bool on) { wanted = on; }
};

} // namespace engine
