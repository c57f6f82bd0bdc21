// Fitting the 16:9 view into windows of other shapes, and mapping the pointer back.
#include "engine/backend/sdl/letterbox.h"
#include "engine/media/camera.h"

#include <gtest/gtest.h>

namespace {

using engine::kViewSize;
using engine::Vec2;

TEST(Letterbox, ViewportKeepsTheViewsShapeCentred) {
    struct Case {
        Vec2 output;
        engine::Viewport expected;
    } cases[] = {
        {{1920, 1080}, {0, 0, 1920, 1080, 1}},
        {{960, 1000}, {0, 230, 960, 540, 0.5f}}, // bars above and below
        {{3000, 1080}, {540, 0, 1920, 1080, 1}}, // bars left and right
        {{3840, 2160}, {0, 0, 3840, 2160, 2}},   // HiDPI output of a 1920x1080 window
    };
    for (const auto& c : cases) {
        engine::Viewport v = engine::letterbox(c.output, kViewSize);
        EXPECT_EQ(v.x, c.expected.x) << c.output.x << "x" << c.output.y;
        EXPECT_EQ(v.y, c.expected.y) << c.output.x << "x" << c.output.y;
        EXPECT_EQ(v.w, c.expected.w) << c.output.x << "x" << c.output.y;
        EXPECT_EQ(v.h, c.expected.h) << c.output.x << "x" << c.output.y;
        EXPECT_NEAR(v.scale, c.expected.scale, 1e-4f);
    }
    EXPECT_EQ(engine::letterbox({0, 0}, kViewSize).w, 0); // a window with no area yet
}

TEST(Letterbox, WindowCornersAndCentreMapToTheView) {
    // Three window shapes: as wide as the view, taller (bars above and below), wider (bars
    // at the sides) at twice the pixel density. Corners of the window land on the view's
    // corners, clamped off the bars; the centre on the view's centre; the view's own edges
    // inside the bars on the view's edges.
    struct Shape {
        Vec2 window, output;
        Vec2 viewTopLeft; // where the view's top left corner lies, in window coordinates
    } shapes[] = {
        {{1280, 720}, {1280, 720}, {0, 0}},
        {{800, 1000}, {800, 1000}, {0, 275}},
        {{1600, 450}, {3200, 900}, {400, 0}},
    };
    for (const auto& s : shapes) {
        auto at = [&](Vec2 p) { return engine::windowToView(p, s.window, s.output, kViewSize); };
        Vec2 corners[] = {{0, 0}, {s.window.x, 0}, {0, s.window.y}, {s.window.x, s.window.y}};
        Vec2 expected[] = {{0, 0}, {kViewSize.x, 0}, {0, kViewSize.y}, {kViewSize.x, kViewSize.y}};
        for (int i = 0; i < 4; ++i) {
            Vec2 v = at(corners[i]);
            EXPECT_NEAR(v.x, expected[i].x, 1.0f) << s.window.x << "x" << s.window.y << " corner " << i;
            EXPECT_NEAR(v.y, expected[i].y, 1.0f) << s.window.x << "x" << s.window.y << " corner " << i;
        }
        Vec2 centre = at({s.window.x / 2, s.window.y / 2});
        EXPECT_NEAR(centre.x, kViewSize.x / 2, 1.0f) << s.window.x << "x" << s.window.y;
        EXPECT_NEAR(centre.y, kViewSize.y / 2, 1.0f) << s.window.x << "x" << s.window.y;
        Vec2 topLeft = at(s.viewTopLeft);
        EXPECT_NEAR(topLeft.x, 0, 2.0f) << s.window.x << "x" << s.window.y;
        EXPECT_NEAR(topLeft.y, 0, 2.0f) << s.window.x << "x" << s.window.y;
        // A quarter of the way into the view, both ways.
        float fitted = std::min(s.window.x / kViewSize.x, s.window.y / kViewSize.y);
        Vec2 quarter =
            at({s.viewTopLeft.x + kViewSize.x * fitted / 4, s.viewTopLeft.y + kViewSize.y * fitted / 4});
        EXPECT_NEAR(quarter.x, kViewSize.x / 4, 2.0f) << s.window.x << "x" << s.window.y;
        EXPECT_NEAR(quarter.y, kViewSize.y / 4, 2.0f) << s.window.x << "x" << s.window.y;
    }
}

} // namespace
