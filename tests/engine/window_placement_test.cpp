// The window's stored place fitted to the displays there are now, and kept in the settings.
#include "engine/backend/sdl/window_placement.h"
#include "engine/platform/settings.h"

#include <gtest/gtest.h>

namespace {

using engine::ScreenRect;
using engine::WindowPlacement;

// Rectangles are x, y, width, height, and centring uses the area beside the panel. For 1600x900 on
// the first display, x is (1920 - 1600) / 2 = 160 and y is 40 + (1040 - 900) / 2 = 110.
TEST(WindowPlacement, OpensWhereItWasLeftOrSomewhereItCanBeSeen) {
    // Two displays side by side, the second smaller, each with a panel taking 40 pixels.
    const std::vector<ScreenRect> two = {{0, 40, 1920, 1040}, {1920, 40, 1280, 984}};
    struct Case {
        const char* what;
        std::optional<WindowPlacement> stored;
        std::vector<ScreenRect> displays;
        WindowPlacement opens;
    };
    // A window is judged against its own display alone. At x 1800 it shows 1920 - 1800 = 120 of
    // its 800 pixels there and is centred again, though the rest would lie on the second display;
    // at 1500 it shows 420 and stays. A size below 320x180 is raised to that without moving the
    // window, and with no displays the stored place comes back untouched.
    const Case cases[] = {
        {"nothing stored: the default size, centred on the first",
         std::nullopt,
         two,
         {0, {160, 110, 1600, 900}}},
        {"as left on the first", WindowPlacement{0, {100, 200, 1280, 720}}, two, {0, {100, 200, 1280, 720}}},
        {"as left on the second",
         WindowPlacement{1, {2000, 100, 1000, 600}},
         two,
         {1, {2000, 100, 1000, 600}}},
        {"its display is gone: centred on the first",
         WindowPlacement{1, {2000, 100, 1000, 600}},
         {{0, 40, 1920, 1040}},
         {0, {460, 260, 1000, 600}}},
        {"a display index never seen", WindowPlacement{-3, {0, 0, 800, 450}}, two, {0, {560, 335, 800, 450}}},
        {"off the right of its display",
         WindowPlacement{0, {5000, 100, 800, 450}},
         two,
         {0, {560, 335, 800, 450}}},
        {"its top edge above the display",
         WindowPlacement{0, {100, -300, 800, 450}},
         two,
         {0, {560, 335, 800, 450}}},
        {"only a sliver left on screen",
         WindowPlacement{0, {1800, 100, 800, 450}},
         two,
         {0, {560, 335, 800, 450}}},
        {"partly off, still easy to grab",
         WindowPlacement{0, {1500, 100, 800, 450}},
         two,
         {0, {1500, 100, 800, 450}}},
        {"larger than its display: shrunk to it",
         WindowPlacement{1, {1920, 40, 2560, 1440}},
         two,
         {1, {1920, 40, 1280, 984}}},
        {"smaller than a window may be", WindowPlacement{0, {10, 50, 20, 10}}, two, {0, {10, 50, 320, 180}}},
        {"no display known: as stored", WindowPlacement{2, {7, 8, 900, 500}}, {}, {2, {7, 8, 900, 500}}},
    };
    for (const Case& c : cases) {
        // Names the case in any failure below, since the compared numbers alone would not tell
        // which one it was.
        SCOPED_TRACE(c.what);
        WindowPlacement got = engine::fitPlacement(c.stored, c.displays, 1600, 900);
        EXPECT_EQ(got.display, c.opens.display);
        EXPECT_EQ(got.rect, c.opens.rect)
            << got.rect.x << "," << got.rect.y << " " << got.rect.w << "x" << got.rect.h;
    }
}

// An empty result means no usable placement. Negative coordinates are valid, so a reader cannot
// take them as a sign of a missing value.
TEST(WindowPlacement, IsStoredWithTheSettingsAndReadOnlyWhole) {
    engine::Settings settings;
    EXPECT_FALSE(WindowPlacement::read(settings));
    WindowPlacement p{1, {-1200, 30, 1024, 576}}; // a display left of the first has negative places
    p.write(settings);
    EXPECT_EQ(settings.getInt("windowX"), -1200);
    // Stops the test here if nothing was read, because the next line dereferences the result.
    ASSERT_TRUE(WindowPlacement::read(settings));
    EXPECT_EQ(*WindowPlacement::read(settings), p);

    engine::Settings partial;
    partial.setInt("windowX", 10);
    partial.setInt("windowY", 10);
    EXPECT_FALSE(WindowPlacement::read(partial)) << "a place with no size is no place";
}

} // namespace
