// Where the window stood when the player last left it: its display, position and size, stored
// with the settings as integers (windowDisplay, windowX, windowY, windowWidth, windowHeight),
// and fitted to the displays there are now: a display that is gone gives way to the first,
// a window larger than its display shrinks to it, and one that would open off the screen (a
// monitor unplugged, a resolution lowered) opens centred instead.
#pragma once

#include <optional>
#include <vector>

namespace engine {

class Settings;

struct ScreenRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const ScreenRect&) const = default;
};

struct WindowPlacement {
    int display = 0;
    ScreenRect rect; // the window's client area, in desktop coordinates
    bool operator==(const WindowPlacement&) const = default;

    static constexpr int kLeastWidth = 320, kLeastHeight = 180;
    // How much of a window must lie on its display for it to open where it was: enough of its
    // top edge to take hold of and move it.
    static constexpr int kGraspWidth = 160, kGraspHeight = 48;

    // The stored placement; nothing when none is stored (or part of it is missing).
    static std::optional<WindowPlacement> read(const Settings& settings);
    // Stores it; keys that already hold the value are not written again.
    void write(Settings& settings) const;
};

// Where the window opens: `stored` fitted to `usable` (each display's usable bounds, by
// index), or without one a window of `fallback`'s size centred on the first display.
WindowPlacement fitPlacement(const std::optional<WindowPlacement>& stored,
                             const std::vector<ScreenRect>& usable, int fallbackW, int fallbackH);

} // namespace engine
