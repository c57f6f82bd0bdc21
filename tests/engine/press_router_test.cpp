// The press router: each press belongs to the UI or to the world from the frame it begins
// until its button is up again, and the world sees nothing of the UI's presses.
#include "support/test_runtime.h"

#include "engine/media/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/press_router.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

// One frame of a scenario. Only Press and Release send an event to the input; Hold and Up just let
// a frame pass, so their outcome rests on the steps before them.
struct Step {
    const char* what;
    bool overUi;
    enum { Press, Hold, Release, Up } button;
    bool pressed, held, released; // what the world sees
};

// One Input and one router serve the whole list, so the order of steps matters: a press made in
// one row is still down in the next until a Release row.
void run(const std::vector<Step>& steps, const char* name) {
    testing_support::TestRuntime t;
    PressRouter router(t.scene()); // routed by hand, outside the frame loop
    Input in;
    for (const auto& s : steps) {
        in.beginFrame();
        if (s.button == Step::Press) in.press(Button::Primary);
        if (s.button == Step::Release) in.release(Button::Primary);
        router.route(in, s.overUi);
        const Input& w = router.world();
        EXPECT_EQ(w.pressed(), s.pressed) << name << ": " << s.what;
        EXPECT_EQ(w.held(), s.held) << name << ": " << s.what;
        EXPECT_EQ(w.released(), s.released) << name << ": " << s.what;
    }
}

TEST(PressRouter, APressBelongsToWhereItBeganUntilItsButtonIsUp) {
    run({{"press on the field", false, Step::Press, true, true, false},
         {"slides under a panel", true, Step::Hold, false, true, false},
         {"lets go over the panel", true, Step::Release, false, false, true},
         {"up", true, Step::Up, false, false, false}},
        "world press");
    // The third row shows that even the release stays hidden from the world. The fourth shows that
    // ownership ends with it, since a new press on the field counts as the world's.
    run({{"press on a slider", true, Step::Press, false, false, false},
         {"drags onto the field", false, Step::Hold, false, false, false},
         {"lets go over the field", false, Step::Release, false, false, false},
         {"next press on the field", false, Step::Press, true, true, false}},
        "UI press");
}

TEST(PressRouter, TheSceneRoutesThroughTheCanvasPointer) {
    testing_support::TestRuntime t;
    Scene& s = t.scene();
    s.create("camera").addComponent<Camera>();
    GameObject& canvas = s.create("Canvas");
    s.create("button", &canvas).addComponent<Image>().size = {2, 2};
    Input& in = t.rt().input();

    in.pointerWorld = {0, 0, 0};
    in.press(Button::Primary);
    t.frame();
    EXPECT_FALSE(worldInput().pressed()) << "over the button: the UI's";
    // The raw input still reports the button as held; only the world's view hides it.
    EXPECT_TRUE(in.held());
    // This release and its frame end the UI's press. Without them the next press would not begin a
    // new one beside the button.
    in.release(Button::Primary);
    t.frame();

    // The image is 2 wide, so x = 5 lies beside it.
    in.pointerWorld = {5, 0, 0};
    in.press(Button::Primary);
    t.frame();
    EXPECT_TRUE(worldInput().pressed()) << "beside it: the world's";
    EXPECT_EQ(worldInput().pointerWorld, in.pointerWorld);
}

} // namespace
