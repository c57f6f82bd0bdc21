// What --screenshot writes: the picture a player sees, at the window's size.
#include "window/window_support.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace window_support;

// A window's picture is the window as shown, at its size; a headless one is the whole view.
TEST(WindowProgram, AScreenshotHasTheWindowsSizeAndAHeadlessOneTheViews) {
    if (!haveDisplay()) GTEST_SKIP() << "no display (run the window tests under xvfb-run)";
    std::string shown = tempFile("shown.png"), headless = tempFile("headless.png");
    Result r = runProgram("--scene game --frames 5 --screenshot " + shown);
    ASSERT_EQ(r.status, 0) << r.output;
    r = runProgram("--headless --scene game --frames 5 --screenshot " + headless);
    ASSERT_EQ(r.status, 0) << r.output;
    window_support::Picture window(shown), view(headless);
    ASSERT_TRUE(window.ok() && view.ok());
    EXPECT_EQ(view.width(), 1920);
    EXPECT_EQ(view.height(), 1080);
    // The window fits the display with room to spare, so it is smaller than the view.
    EXPECT_LT(window.width(), 1920);
    EXPECT_NEAR(static_cast<float>(window.width()) / static_cast<float>(window.height()), 16.0f / 9, 0.02f);
    std::filesystem::remove(shown);
    std::filesystem::remove(headless);
}

} // namespace
