// The orthographic camera: half-height of the view in world units, centred on its object.
#pragma once

#include "engine/content/fields.h"

namespace engine {

// The logical view every backend letterboxes into its window: 16:9, in view pixels.
inline constexpr Vec2 kViewSize{1920, 1080};

class Camera : public Component {
    ENGINE_COMPONENT(Camera)
public:
    float halfHeight = 5;
    float aspect = 16.0f / 9.0f;
    Color background{0.1f, 0.1f, 0.12f, 1};

    float halfWidth() const { return halfHeight * aspect; }
    // Screen points are logical view pixels, origin top left, y down.
    Vec3 screenToWorld(Vec2 screen, Vec2 viewSize) const {
        Vec3 c = gameObject().position();
        float x = (screen.x / viewSize.x - 0.5f) * 2 * halfWidth();
        float y = (0.5f - screen.y / viewSize.y) * 2 * halfHeight;
        return {c.x + x, c.y + y, 0};
    }
    Vec2 worldToScreen(Vec3 world, Vec2 viewSize) const {
        Vec3 c = gameObject().position();
        return {((world.x - c.x) / (2 * halfWidth()) + 0.5f) * viewSize.x,
                (0.5f - (world.y - c.y) / (2 * halfHeight)) * viewSize.y};
    }

    void fields(Fields& f) override {
        f("halfHeight", halfHeight)("aspect", aspect)("background", background);
    }
};

} // namespace engine
