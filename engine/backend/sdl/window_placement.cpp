/*
 * Keeps a window's place as five integer settings and bends a stored place to the displays that
 * exist at start. fitPlacement works purely on the bounds it is given and touches neither settings
 * nor the window system. It settles the display first, then the size, then the position, because
 * centring and the grasp test both need the final size.
 */
#include "engine/backend/sdl/window_placement.h"

#include "engine/platform/settings.h"

#include <algorithm>

namespace engine {

namespace {
constexpr const char* kDisplay = "windowDisplay";
constexpr const char* kX = "windowX";
constexpr const char* kY = "windowY";
constexpr const char* kWidth = "windowWidth";
constexpr const char* kHeight = "windowHeight";

// Adding the display's origin matters off the first display: 800 wide on a 1920 wide display that
// starts at x = 1920 lands at 2480.
ScreenRect centred(int w, int h, const ScreenRect& on) {
    return {on.x + (on.w - w) / 2, on.y + (on.h - h) / 2, w, h};
}

// Length shared by two intervals; when they are apart the result is negative, the size of the gap.
int overlap(int a, int aLength, int b, int bLength) {
    return std::min(a + aLength, b + bLength) - std::max(a, b);
}
} // namespace

std::optional<WindowPlacement> WindowPlacement::read(const Settings& settings) {
    for (const char* key : {kDisplay, kX, kY, kWidth, kHeight})
        if (!settings.has(key)) return std::nullopt;
    WindowPlacement p;
    p.display = settings.getInt(kDisplay);
    p.rect = {settings.getInt(kX), settings.getInt(kY), settings.getInt(kWidth), settings.getInt(kHeight)};
    return p;
}

void WindowPlacement::write(Settings& settings) const {
    auto put = [&](const char* key, int value) {
        // The has() test counts on its own: an absent key whose getInt result happened to equal
        // the value would otherwise stay absent, and read() would then reject the whole placement.
        if (!settings.has(key) || settings.getInt(key) != value) settings.setInt(key, value);
    };
    put(kDisplay, display);
    put(kX, rect.x);
    put(kY, rect.y);
    put(kWidth, rect.w);
    put(kHeight, rect.h);
}

WindowPlacement fitPlacement(const std::optional<WindowPlacement>& stored,
                             const std::vector<ScreenRect>& usable, int fallbackW, int fallbackH) {
    WindowPlacement p;
    if (usable.empty()) { // nothing to fit to: as stored, or the fallback at the origin
        if (stored) return *stored;
        p.rect = {0, 0, fallbackW, fallbackH};
        return p;
    }
    bool displayThere = stored && stored->display >= 0 && stored->display < static_cast<int>(usable.size());
    p.display = displayThere ? stored->display : 0;
    const ScreenRect& on = usable[static_cast<std::size_t>(p.display)];
    int w = stored ? stored->rect.w : fallbackW, h = stored ? stored->rect.h : fallbackH;
    // The inner max keeps the upper bound from dropping below the lower one, which std::clamp does
    // not allow. A display 300 wide therefore still gives a window 320 wide.
    w = std::clamp(w, WindowPlacement::kLeastWidth, std::max(WindowPlacement::kLeastWidth, on.w));
    h = std::clamp(h, WindowPlacement::kLeastHeight, std::max(WindowPlacement::kLeastHeight, on.h));
    // The stored position belonged to a display that is gone, so only the size is carried over.
    if (!displayThere) {
        p.rect = centred(w, h, on);
        return p;
    }
    // On a 1920x1080 display at the origin, an 800x600 window at x = 1900 shares only 20 pixels,
    // fewer than 160, and is centred at (560, 240). At x = 1700 it shares 220 and stays, provided
    // y is from 0 to 1032.
    ScreenRect r{stored->rect.x, stored->rect.y, w, h};
    // Its top edge must lie on the display, far enough in to take hold of.
    bool graspable = overlap(r.x, r.w, on.x, on.w) >= std::min(r.w, WindowPlacement::kGraspWidth) &&
                     r.y >= on.y && r.y <= on.y + on.h - WindowPlacement::kGraspHeight;
    p.rect = graspable ? r : centred(w, h, on);
    return p;
}

} // namespace engine
