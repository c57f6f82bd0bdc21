// The menu focus in a real window: keys move a visible ring onto a title button, and the
// screenshot shows it there, in the ring's colour, where the mouse alone shows none.
#include "window/window_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace window_support;

// Pixels of the world point (x, y) in a screenshot of the whole 19.2 x 10.8 view.
std::pair<int, int> pixelOf(const Picture& p, float x, float y) {
    return {static_cast<int>((x + 9.6f) / 19.2f * p.width()),
            static_cast<int>((5.4f - y) / 10.8f * p.height())};
}

// Whether some pixel within a few of (x, y) has the ring's gold.
bool goldNear(const Picture& p, float x, float y) {
    auto [px, py] = pixelOf(p, x, y);
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx) {
            int qx = px + dx, qy = py + dy;
            if (qx >= 0 && qy >= 0 && qx < p.width() && qy < p.height() &&
                distance(p.at(qx, qy), {255, 213, 74}) < 40)
                return true;
        }
    return false;
}

TEST(WindowProgram, TheMenuFocusRingShowsAroundTheFocusedButton) {
    if (!haveDisplay()) GTEST_SKIP() << "no display (run the window tests under xvfb-run)";
    // The first key shows the focus on Start; two more move it to the language button.
    std::string script = tempFile("focus.txt"), shot = tempFile("focus.png"), plain = tempFile("plain.png");
    std::ofstream(script) << "0.5 key down down\n0.55 key down up\n0.8 key down down\n0.85 key down up\n"
                             "1.1 pad button dpdown down\n1.15 pad button dpdown up\n";
    Result r = runProgram("--scene title --frames 100 --input " + script + " --screenshot " + shot);
    ASSERT_EQ(r.status, 0) << r.output;
    std::ofstream(script) << "0.5 move 3 1\n";
    r = runProgram("--scene title --frames 100 --input " + script + " --screenshot " + plain);
    ASSERT_EQ(r.status, 0) << r.output;

    Picture focused(shot), mouse(plain);
    ASSERT_TRUE(focused.ok() && mouse.ok());
    // The language button is 3.8 x 0.92 at (-6.3, -1.1); the ring's bars lie just outside it.
    const float leftBar = -6.3f - 1.9f - 0.08f - 0.035f, topBar = -1.1f + 0.46f + 0.08f + 0.035f;
    EXPECT_TRUE(goldNear(focused, leftBar, -1.1f)) << shot;
    EXPECT_TRUE(goldNear(focused, -6.3f, topBar)) << shot;
    EXPECT_FALSE(goldNear(mouse, leftBar, -1.1f)) << plain;
    // Not around Start, where the focus began.
    EXPECT_FALSE(goldNear(focused, leftBar, 1.1f)) << shot;
    std::filesystem::remove(script);
    std::filesystem::remove(plain);
    std::filesystem::remove(shot);
}

} // namespace
