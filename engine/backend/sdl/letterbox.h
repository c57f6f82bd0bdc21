// Fitting the fixed 16:9 logical view into a window of any shape: the largest centred rect
// of the view's aspect (bars on the two free sides), and pointer positions mapped back into
// view pixels. Pure arithmetic, so tests check it without a window.
#pragma once

#include "engine/core/math.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The view's place in the renderer's output, in output pixels.
struct Viewport {
    int x = 0, y = 0, w = 0, h = 0;
    float scale = 1; // output pixels per view pixel
    bool operator==(const Viewport&) const = default;
};

inline Viewport letterbox(Vec2 output, Vec2 view) {
    if (output.x <= 0 || output.y <= 0 || view.x <= 0 || view.y <= 0) return {};
    float scale = std::min(output.x / view.x, output.y / view.y);
    Viewport v;
    v.w = std::max(1, static_cast<int>(std::lround(view.x * scale)));
    v.h = std::max(1, static_cast<int>(std::lround(view.y * scale)));
    v.x = static_cast<int>(output.x - v.w) / 2;
    v.y = static_cast<int>(output.y - v.h) / 2;
    v.scale = scale;
    return v;
}

// A window point (window coordinates, which on HiDPI screens differ from output pixels) to
// a view point, origin top left. Points over the bars clamp to the view's edge, so the pointer
// never leaves the playing field.
inline Vec2 windowToView(Vec2 point, Vec2 window, Vec2 output, Vec2 view) {
    if (window.x <= 0 || window.y <= 0) return {};
    Viewport v = letterbox(output, view);
    if (v.w == 0) return {};
    float px = point.x * output.x / window.x, py = point.y * output.y / window.y;
    float x = (px - static_cast<float>(v.x)) * view.x / static_cast<float>(v.w);
    float y = (py - static_cast<float>(v.y)) * view.y / static_cast<float>(v.h);
    return {std::clamp(x, 0.0f, view.x), std::clamp(y, 0.0f, view.y)};
}

} // namespace engine
