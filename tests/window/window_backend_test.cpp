// The window backend's own handling of SDL events: pointer mapping, focus, keys, cursor.
// Events are pushed into SDL's queue the way the desktop would deliver them.
#include "window/window_support.h"

#include "engine/backend/sdl/window_backend.h"
#include "engine/content/library.h"
#include "engine/core/runtime.h"
#include "engine/engine.h"
#include "engine/media/camera.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace {

using namespace engine;

// Each test gets its own runtime, scene and backend, pushes events and then looks at the runtime's
// state, the cursor or a saved picture.
class WindowBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!window_support::haveDisplay())
            GTEST_SKIP() << "no display (run the window tests under xvfb-run)";
        dataHome_ = window_support::tempFile("data");
        // This must come before the backend is made and any picture is saved, so that F12
        // screenshots land in the temporary folder that the F12 test lists.
        setenv("XDG_DATA_HOME", dataHome_.c_str(), 1);
        setUpRuntime(rt_);
        Scene& s = rt_.newScene("events");
        GameObject& cam = s.create("camera");
        // Standing off the origin, the camera exposes a pointer mapping that leaves out its
        // position.
        cam.localPosition = {2, 1, 0};
        cam.addComponent<Camera>();
        WindowOptions options;
        options.hiddenWindow = true; // no desktop focus or pointer of its own to interfere
        // A fixed step keeps scene time independent of how fast the test machine runs.
        options.fixedDelta = 1.0f / 60;
        options.screenshotNote = [this](const std::string& name) {
            notes_.push_back(name);
            return "saved " + name;
        };
        std::string error;
        backend_ = makeWindowBackend(std::move(options), library_, error);
        ASSERT_TRUE(backend_) << error;
    }
    void TearDown() override {
        // The backend goes while the runtime, library and notes it was set up with still exist.
        // TearDown also runs after a skip, when the backend is null and dataHome_ is empty.
        backend_.reset();
        if (!dataHome_.empty()) std::filesystem::remove_all(dataHome_);
    }

    // SDL returns 1 when the event was queued, 0 when a filter dropped it and a negative number on
    // error. The assertion leaves this helper, not the calling test.
    void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    void windowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        push(e);
    }
    // Input comes first, so events pushed before the call take effect in this same frame's update
    // and picture.
    void frame() {
        backend_->pollInput(rt_);
        rt_.frame(backend_->frameDelta());
        backend_->present(rt_);
    }

    std::string dataHome_;
    std::vector<std::string> notes_; // the names the screenshot notes were asked for
    Library library_{TERMFIELD_CONTENT_DIR};
    Runtime rt_;
    // Declared last and so destroyed first, before the members it was set up with.
    std::unique_ptr<Backend> backend_;
};

TEST_F(WindowBackendTest, ThePointerLandsInViewAndWorldUnits) {
    // The hidden window has the view's size, so window points are view pixels.
    struct Case {
        int x, y;
        Vec2 screen;
        Vec3 world; // the camera stands at (2, 1), half-height 5
    } cases[] = {
        {960, 540, {960, 540}, {2, 1, 0}},
        {0, 0, {0, 0}, {2 - 5 * 16.0f / 9, 6, 0}},
        {1920, 1080, {1920, 1080}, {2 + 5 * 16.0f / 9, -4, 0}},
    };
    // At 108 pixels to a unit, the top left corner is 960 / 108 = 8.89 units left of the camera
    // and 5 above it: (-6.89, 6). The world tolerance of 0.01 is about one pixel. Polling alone
    // must update the pointer, as no frame is run.
    for (const auto& c : cases) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = c.x;
        e.motion.y = c.y;
        push(e);
        backend_->pollInput(rt_);
        const Input& in = rt_.input();
        EXPECT_NEAR(in.pointerScreen.x, c.screen.x, 1) << c.x << "," << c.y;
        EXPECT_NEAR(in.pointerScreen.y, c.screen.y, 1) << c.x << "," << c.y;
        EXPECT_NEAR(in.pointerWorld.x, c.world.x, 0.01f) << c.x << "," << c.y;
        EXPECT_NEAR(in.pointerWorld.y, c.world.y, 0.01f) << c.x << "," << c.y;
    }
}

TEST_F(WindowBackendTest, FocusLossPausesOnlyScenesThatAskAndLetsGoOfButtons) {
    // Both passes share one runtime. Each ends with focus back and a time scale of 1, so the
    // second starts from the same state as the first.
    for (bool optIn : {false, true}) {
        rt_.scene()->pauseOnFocusLoss = optIn;
        SDL_Event down{};
        down.type = SDL_MOUSEBUTTONDOWN;
        down.button.button = SDL_BUTTON_LEFT;
        push(down);
        frame();
        ASSERT_TRUE(rt_.input().held());

        // No button-up event is pushed, so the release checked below can come from the focus loss
        // alone.
        windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        frame();
        EXPECT_FALSE(rt_.input().held()) << "opted in: " << optIn;
        EXPECT_EQ(rt_.time().timeScale, optIn ? 0.0f : 1.0f) << "opted in: " << optIn;
        windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        frame();
        EXPECT_EQ(rt_.time().timeScale, 1.0f) << "opted in: " << optIn;
    }
    // A time scale the game set while away (its own pause) is not overridden on return.
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    frame();
    // The loop's last pass left the scene opted in, so the loss has just paused it. Setting 0.5
    // now replaces that pause, and regaining focus must not put 1 back.
    rt_.time().timeScale = 0.5f;
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    frame();
    EXPECT_EQ(rt_.time().timeScale, 0.5f);
}

TEST_F(WindowBackendTest, F12SavesAScreenshotIntoTheDataFolderEveryTimeItIsPressed) {
    // Two presses within one second, three frames apart: two pictures, neither written over.
    for (int press = 0; press < 2; ++press) {
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = SDLK_F12;
        push(key);
        frame();
        // The release between the presses makes the second key-down a new press.
        key.type = SDL_KEYUP;
        push(key);
        frame();
    }
    int pngs = 0;
    std::vector<std::string> names;
    std::filesystem::path folder = std::filesystem::path(dataHome_) / "termfield" / "screenshots";
    // Iterating over a folder that does not exist would throw. With this check the count stays 0
    // and the test fails with a plain message.
    if (std::filesystem::exists(folder))
        for (auto& f : std::filesystem::directory_iterator(folder)) {
            pngs += f.path().extension() == ".png" && f.file_size() > 0;
            names.push_back(f.path().filename().string());
        }
    EXPECT_EQ(pngs, 2);
    // Directory order is unspecified, so both lists are sorted. All files are listed, not just the
    // pictures, so a stray temporary file would break the match with the notes.
    std::sort(names.begin(), names.end());
    std::sort(notes_.begin(), notes_.end());
    EXPECT_EQ(notes_, names) << "each saved picture is named in a note on the screen";
}

TEST_F(WindowBackendTest, F3ShowsTheFrameStatisticsAndStartsMeasuring) {
    Camera& camera = *rt_.scene()->findObjectOfType<Camera>();
    // A white background makes the dark panel easy to tell from the bare scene.
    camera.background = {1, 1, 1, 1};
    // The colour of the screenshot in the top left, where the panel goes.
    auto corner = [&] {
        std::string file = window_support::tempFile("stats.png");
        std::string error;
        EXPECT_TRUE(backend_->screenshot(rt_, file, error)) << error;
        SDL_Surface* loaded = IMG_Load(file.c_str());
        EXPECT_TRUE(loaded) << IMG_GetError();
        if (!loaded) return window_support::Rgb{};
        // RGBA32 puts the bytes in the order red, green, blue, alpha on any machine, whatever
        // format the PNG was loaded in.
        SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        // The pitch is a row's length in bytes and may include padding, so it is used instead of
        // width times 4. This reads the pixel at x = 28, y = 150, and its values are copied before
        // the surface is freed.
        const Uint8* p = static_cast<const Uint8*>(s->pixels) + 150 * s->pitch + 28 * 4; // its margin
        window_support::Rgb rgb{p[0], p[1], p[2]};
        SDL_FreeSurface(s);
        std::filesystem::remove(file);
        return rgb;
    };
    auto measuredFrame = [&] {
        // The test brackets the frame itself because frame() does not touch the statistics.
        rt_.frameStats().beginFrame();
        frame();
        rt_.frameStats().endFrame();
    };
    SDL_Event f3{};
    f3.type = SDL_KEYDOWN;
    f3.key.keysym.sym = SDLK_F3;

    measuredFrame();
    EXPECT_EQ(rt_.frameStats().total().frames, 0u) << "nothing measured before F3";
    EXPECT_LE(window_support::distance(corner(), {255, 255, 255}), 4);
    push(f3);
    // The key is read inside the first of these frames, after its beginFrame has run, so that
    // frame is not counted and the total is 2.
    for (int i = 0; i < 3; ++i)
        measuredFrame();
    EXPECT_EQ(rt_.frameStats().total().frames, 2u) << "measured from the frame after the key";
    EXPECT_LE(window_support::distance(corner(), {58, 55, 52}), 12) << "the dark panel";
    push(f3);
    measuredFrame();
    EXPECT_LE(window_support::distance(corner(), {255, 255, 255}), 4) << "hidden again";
}

TEST_F(WindowBackendTest, TheCursorHidesWhileTheSceneAsks) {
    rt_.scene()->hideCursor = true;
    frame();
    // SDL_QUERY returns the cursor's state without changing it.
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    rt_.scene()->hideCursor = false;
    frame();
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

} // namespace
