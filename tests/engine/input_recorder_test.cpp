// Recorded input: what the recorder writes, the script parser reads back into the same input,
// frame by frame, and the header into the same fields; the file appears whole or not at all.
#include "support/program.h"
#include "support/test_runtime.h"

#include "engine/backend/headless/focus_pause.h"
#include "engine/backend/headless/headless_backend.h"
#include "engine/backend/headless/input_recorder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using engine::ButtonState;
using testing_support::readAll;

// One frame's input as the backend and the bot leave it.
struct FrameInput {
    engine::Vec3 pointer{};
    // These go into buttons 0 and 1 of the input, in this order.
    ButtonState primary{}, secondary{};
    bool escape = false, focusLost = false, focusGained = false, fullscreen = false, tab = false;
};

// The flags are held, pressed and released, in that order. Held is how the button stands at the
// end of the frame; the other two tell that it went down or came up at some time within it.
constexpr ButtonState kUp{false, false, false};
constexpr ButtonState kDown{true, true, false};
constexpr ButtonState kHeld{true, false, false};
constexpr ButtonState kLetGo{false, false, true};
// The flags are the same whether the button was up or down before, so the events needed to replay
// them depend on the frame before: from up it is down and up, from down it is up, down and up.
constexpr ButtonState kClick{false, true, true}; // down and up within the frame
constexpr ButtonState kRegrip{true, true, true}; // up and down again within the frame

// The first half plays a backend: it sets the input by hand, captures it and steps the runtime.
// The second half replays the file in a new runtime and compares each frame with the table. Since
// the buttons carry over from frame to frame, the order of the rows matters: it decides whether a
// click or a re-grip starts from up or from down.
TEST(InputRecorder, EveryKindOfInputReplaysAsItWasRecorded) {
    // Frames of every event: moves to awkward numbers, presses, releases, clicks and re-grips
    // within a frame (from up and from down), both buttons, Esc, Tab, focus changes, full screen.
    const std::vector<FrameInput> frames = {
        {{1.5f, -2, 0}},
        {{0.1f, 1e-7f, 0}, kDown},
        {{0.1f, 1e-7f, 0}, kHeld, kDown, true},
        {{-123.456f, 7.000001f, 0}, kLetGo, kHeld},
        {{-123.456f, 7.000001f, 0}, kClick, kLetGo, false, true, false, true},
        {{3, 3, 0}, kDown, kUp, false, false, true, true},
        {{3, 3, 0}, kRegrip, kClick},    // the click from up, the re-grip from down
        {{3, 3, 0}, kClick},             // a click from down: up, down and up again
        {{3, 3, 0}, kRegrip, kUp, true}, // a re-grip from up: down, up and down again
        {{0, 0, 0}, kHeld, kUp, false, false, false, false, true},
        {{0, 0, 0}, kLetGo, kUp, true, false, false, false, true},
    };
    // Recording and replay must step by the same length, or the recorded times would fall into
    // other frames.
    const float dt = 1.0f / 60.0f;
    const std::string file = testing_support::tempPath("every-event.txt");
    {
        // The recording runtime lives in this block alone, so none of its state can reach the
        // replay.
        testing_support::TestRuntime t;
        t.newScene();
        engine::InputRecorder recorder(file, {});
        ASSERT_TRUE(recorder.ok()) << recorder.error();
        engine::Runtime& rt = t.rt();
        for (const FrameInput& f : frames) {
            rt.input().beginFrame();
            rt.input().pointerWorld = f.pointer;
            rt.input().buttons[0] = f.primary;
            rt.input().buttons[1] = f.secondary;
            rt.input().escapePressed = f.escape;
            rt.input().tabPressed = f.tab;
            rt.input().focusLost = f.focusLost;
            rt.input().focusGained = f.focusGained;
            rt.display().fullscreen = f.fullscreen;
            // Captured before the runtime steps, so the events carry the time at which this frame
            // begins. Taken after the step they would be stamped one frame late and replay in the
            // next one.
            recorder.capture(rt.input(), rt.display(), rt.time().unscaledTime);
            rt.frame(dt);
        }
        // After the last step the clock stands where a further frame would begin, and that is the
        // time the end is written with.
        ASSERT_TRUE(recorder.finish(rt.time().unscaledTime)) << recorder.error();
    }

    testing_support::TestRuntime t;
    t.newScene();
    engine::HeadlessBackend backend(dt, engine::InputScript::load(file));
    auto same = [](const ButtonState& a, const ButtonState& b) {
        return a.held == b.held && a.pressed == b.pressed && a.released == b.released;
    };
    for (std::size_t i = 0; i < frames.size(); ++i) {
        backend.pollInput(t.rt());
        // An end read too early would close the backend and leave the remaining rows without
        // input, so the test stops at the first such frame.
        ASSERT_TRUE(backend.open()) << "frame " << i;
        const engine::Input& in = t.rt().input();
        const FrameInput& f = frames[i];
        // Compared exactly, without a tolerance: the script has to carry enough digits for values
        // such as 0.1f, 1e-7f and 7.000001f to come back as the same floats.
        EXPECT_EQ(in.pointerWorld, f.pointer) << "frame " << i;
        EXPECT_TRUE(same(in.buttons[0], f.primary)) << "primary, frame " << i;
        EXPECT_TRUE(same(in.buttons[1], f.secondary)) << "secondary, frame " << i;
        EXPECT_EQ(in.escapePressed, f.escape) << "frame " << i;
        EXPECT_EQ(in.tabPressed, f.tab) << "frame " << i;
        EXPECT_EQ(in.focusLost, f.focusLost) << "frame " << i;
        EXPECT_EQ(in.focusGained, f.focusGained) << "frame " << i;
        // Full screen is a lasting state and not an event of one frame: it is set in the last two
        // rows and must still be on in the second of them.
        EXPECT_EQ(t.rt().display().fullscreen, f.fullscreen) << "frame " << i;
        t.rt().frame(backend.frameDelta());
    }
    // One poll beyond the table reaches the end event. The end closes the backend at this point
    // and not during the last recorded frame, which has passed the check above.
    backend.pollInput(t.rt());
    EXPECT_FALSE(backend.open()) << "the recording's end stops the replay before the next frame";
    fs::remove(file);
}

// The fields are filled with values at the edge of what they can hold, written out, and parsed
// back together with an event so that the text is a whole script.
TEST(InputRecorder, TheHeaderReadsBackAsItWasWritten) {
    engine::ScriptHeader h;
    h.version = "1.2.3";
    // The largest 32-bit unsigned value, which a parser going through a signed int would lose.
    h.seed = 4294967295u;
    h.scene = "game";
    // A sixtieth has no exact decimal form, so the equality below also tests that enough digits
    // are written.
    h.dt = 1.0f / 60.0f;
    h.touch = true;
    // The day has no year, so the 29th of February has to be accepted.
    h.today = engine::CalendarDay{2, 29};
    // The smallest and largest int. The smallest is spelled as a subtraction because 2147483648
    // does not fit an int before the minus is applied.
    h.settings =
        std::map<std::string, int>{{"isEnglish", 1}, {"low", -2147483647 - 1}, {"winNum", 2147483647}};
    // The header ends at the first event, so the seed line placed after the move must not replace
    // 4294967295 with 5.
    std::istringstream in(engine::formatHeader(h) + "0 move 1 1\n# seed: 5\n");
    auto script = engine::InputScript::parse(in, "header.txt");
    const engine::ScriptHeader& r = script.header();
    EXPECT_EQ(r.version, h.version);
    EXPECT_EQ(r.seed, h.seed) << "a field after the first event is only a comment";
    EXPECT_EQ(r.scene, h.scene);
    EXPECT_EQ(r.dt, h.dt);
    EXPECT_EQ(r.touch, h.touch);
    // The day is optional, and reading its month when it is absent would be undefined, hence the
    // assertion first.
    ASSERT_TRUE(r.today);
    EXPECT_EQ(r.today->month, 2);
    EXPECT_EQ(r.today->day, 29);
    EXPECT_EQ(r.settings, h.settings);

    // A comment with a colon is not an error when its word is no known field, so scripts written
    // by hand may hold notes.
    std::istringstream plain("# a hand-written script\n# note: not a field\n0 press primary\n");
    auto handWritten = engine::InputScript::parse(plain, "plain.txt");
    EXPECT_FALSE(handWritten.header().seed);
    // Absent settings differ from an empty set of them, which is why the field itself is tested.
    EXPECT_FALSE(handWritten.header().settings) << "no settings line: the player's own settings apply";
    EXPECT_TRUE(handWritten.header().scene.empty());
}

// The values fail in different ways: outside the range (a seed of 4294967296 is one past the
// largest), not a number at all, empty, or in the wrong form, such as a day with a slash or a
// setting without a name.
TEST(InputRecorder, ABadHeaderValueIsAnErrorNamingTheLine) {
    for (const char* line : {"# seed: -1", "# seed: 4294967296", "# seed: three", "# dt: 0", "# dt: 0.5",
                             "# dt: 1/60", "# touch: yes", "# scene:", "# today: 13-01", "# today: 12/24",
                             "# today: 02-32", "# settings: winNum", "# settings: =3", "# settings: a=1.5"}) {
        std::istringstream in(std::string("# recorded\n") + line + "\n0 move 0 0\n");
        try {
            engine::InputScript::parse(in, "rec.txt");
            // Reached only when the parser did not throw.
            ADD_FAILURE() << "accepted: " << line;
        } catch (const engine::InputScriptError& e) {
            EXPECT_NE(std::string(e.what()).find("rec.txt:2:"), std::string::npos) << e.what();
        }
    }
}

// Until it is finished the script sits under a temporary name in the same folder, so a reader
// never finds half a script under the real name. Both ways out are covered: a proper finish, and a
// recorder destroyed without one.
TEST(InputRecorder, TheScriptAppearsUnderItsNameOnlyWhenFinished) {
    const std::string file = testing_support::tempPath("whole.txt");
    {
        engine::InputRecorder recorder(file, {});
        engine::Input input;
        input.press(engine::Button::Primary);
        recorder.capture(input, {}, 0);
        EXPECT_FALSE(fs::exists(file)) << "written beside it until the run ends";
        // The temporary name is the final one with .tmp and the process id added.
        EXPECT_TRUE(fs::exists(file + ".tmp" + std::to_string(getpid())));
        ASSERT_TRUE(recorder.finish(0.5));
    }
    EXPECT_FALSE(fs::exists(file + ".tmp" + std::to_string(getpid())));
    std::string text = readAll(file);
    // The line break in front makes sure that the event starts its own line.
    EXPECT_NE(text.find("\n0 press primary\n"), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with("\n0.5 end\n")) << text;

    // Unwinding from a failure mid-run still leaves the script so far, without an end.
    fs::remove(file);
    {
        // No finish is called in this block, so it is the destructor that has to put the script in
        // place. The missing end line tells such a recording from a complete one.
        engine::InputRecorder recorder(file, {});
        // Even a first frame without any input writes a line, the state of the screen, so the file
        // has something to check.
        recorder.capture({}, {}, 0);
    }
    text = readAll(file);
    EXPECT_NE(text.find("0 screen windowed"), std::string::npos) << text;
    EXPECT_EQ(text.find(" end"), std::string::npos) << text;
    fs::remove(file);
}

// Three failures at three moments: the final move, a name that is already a folder, and a parent
// folder that does not exist. The last two show in ok() right after construction; the first can
// only show in finish.
TEST(InputRecorder, AFailedWriteLeavesNothingBehind) {
    // A folder takes the final name while the run goes on: the script cannot be moved there.
    const std::string taken = testing_support::tempPath("taken");
    // Clears what an earlier, broken-off run may have left, since the recorder would refuse an
    // existing folder.
    fs::remove_all(taken);
    {
        engine::InputRecorder recorder(taken, {});
        ASSERT_TRUE(recorder.ok()) << recorder.error();
        // Made after the recorder has opened its temporary file, so that construction succeeds and
        // the move fails. The folder has content, so the later check can tell that nothing
        // replaced or emptied it.
        fs::create_directories(taken + "/inside");
        EXPECT_FALSE(recorder.finish(1));
        EXPECT_NE(recorder.error().find(taken), std::string::npos) << recorder.error();
    }
    // A failed finish has to remove its temporary file as well.
    EXPECT_FALSE(fs::exists(taken + ".tmp" + std::to_string(getpid())));
    EXPECT_TRUE(fs::exists(taken + "/inside")) << "the folder in the way is untouched";

    // A folder there from the start is refused at once.
    engine::InputRecorder refused(taken, {});
    EXPECT_FALSE(refused.ok());
    EXPECT_NE(refused.error().find(taken + " is a folder"), std::string::npos) << refused.error();
    fs::remove_all(taken);

    engine::InputRecorder nowhere("/nonexistent-termfield/rec.txt", {});
    EXPECT_FALSE(nowhere.ok());
    EXPECT_NE(nowhere.error().find("cannot create a file in /nonexistent-termfield"), std::string::npos)
        << nowhere.error();
}

// Frames begin at 0, 0.1, 0.2, 0.3 and 0.4. The loss stops time in the second and third, and the
// return at 0.3 starts it again in the fourth. The script has to run on unscaled time: with the
// scale at 0, scaled time would never reach 0.3.
TEST(InputScript, AFocusLossPausesAScriptedSceneThatAsksUntilTheFocusReturns) {
    testing_support::TestRuntime t;
    t.newScene().pauseOnFocusLoss = true;
    std::istringstream in("0.1 focus lost\n0.3 focus gained\n");
    engine::HeadlessBackend backend(0.1f, engine::InputScript::parse(in, "s"));
    std::vector<float> scales;
    for (int i = 0; i < 5; ++i) {
        backend.pollInput(t.rt());
        // Read between the poll and the step, so the scale is the one this frame runs with.
        scales.push_back(t.rt().time().timeScale);
        t.rt().frame(backend.frameDelta());
    }
    EXPECT_EQ(scales, (std::vector<float>{1, 0, 0, 1, 1}));
}

} // namespace

namespace {

// A window that loses and regains the focus within one frame (another window shown over it,
// then closed) pauses or not by the order of the two; the recording keeps that order.
TEST(InputRecorder, FocusChangesWithinOneFrameReplayInTheirOrder) {
    struct Case {
        const char* name;
        bool lostLast;
        float scaleAfter;
    };
    // Whichever change comes last decides: a gain leaves the scale at 1, a loss leaves it at 0.
    for (const Case c : {Case{"lost, then gained", false, 1}, Case{"gained, then lost", true, 0}}) {
        const std::string file = testing_support::tempPath("focus-order.txt");
        // Neither of the two possible results, so a scale that was never taken cannot pass for
        // one.
        float recordedScale = -1;
        {
            testing_support::TestRuntime t;
            t.newScene().pauseOnFocusLoss = true;
            engine::InputRecorder recorder(file, {});
            ASSERT_TRUE(recorder.ok()) << recorder.error();
            // The focus changes go through this helper, called in the order of the case, because
            // setting two flags by hand could not express an order.
            engine::FocusPause focus;
            engine::Runtime& rt = t.rt();
            rt.input().beginFrame();
            if (c.lostLast) {
                focus.gained(rt);
                focus.lost(rt);
            } else {
                focus.lost(rt);
                focus.gained(rt);
            }
            recordedScale = rt.time().timeScale;
            recorder.capture(rt.input(), rt.display(), rt.time().unscaledTime);
            rt.frame(0.1f);
            ASSERT_TRUE(recorder.finish(rt.time().unscaledTime)) << recorder.error();
        }
        // Checked first against the table, so that the replay below is compared with a recording
        // known to have behaved as expected.
        EXPECT_EQ(recordedScale, c.scaleAfter) << c.name;
        testing_support::TestRuntime t;
        t.newScene().pauseOnFocusLoss = true;
        engine::HeadlessBackend backend(0.1f, engine::InputScript::load(file));
        backend.pollInput(t.rt());
        // One poll is enough, since both changes belong to the first frame; on failure the script
        // is shown with the order it kept.
        EXPECT_EQ(t.rt().time().timeScale, recordedScale) << c.name << "\n" << readAll(file);
        fs::remove(file);
    }
}

// F5 (or a watched folder that changed) reads the content again within a frame: a replay
// reads it again in that same frame, so it goes on with the same objects.
TEST(InputRecorder, AContentReloadReplaysInItsFrame) {
    const std::string file = testing_support::tempPath("reload.txt");
    const float dt = 1.0f / 60.0f;
    {
        testing_support::TestRuntime t;
        t.newScene();
        engine::InputRecorder recorder(file, {});
        ASSERT_TRUE(recorder.ok()) << recorder.error();
        for (int i = 0; i < 3; ++i) {
            t.rt().input().beginFrame();
            // Set in the middle frame alone, so a replay one frame early or late gives a different
            // list below.
            t.rt().input().reloadPressed = i == 1;
            recorder.capture(t.rt().input(), t.rt().display(), t.rt().time().unscaledTime);
            t.rt().frame(dt);
        }
        ASSERT_TRUE(recorder.finish(t.rt().time().unscaledTime)) << recorder.error();
    }
    // The flag is written as a tap of the key, without down or up. The time in front is left out
    // of the search.
    EXPECT_NE(readAll(file).find(" key f5\n"), std::string::npos) << readAll(file);
    testing_support::TestRuntime t;
    t.newScene();
    engine::HeadlessBackend backend(dt, engine::InputScript::load(file));
    std::vector<bool> seen;
    for (int i = 0; i < 3; ++i) {
        backend.pollInput(t.rt());
        seen.push_back(t.rt().input().reloadPressed);
        t.rt().frame(backend.frameDelta());
    }
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
    fs::remove(file);
}

} // namespace

namespace {

// The same round trip as for the pointer buttons, through the keys, pad buttons and axes. A tap
// needs two events in one frame and a re-grip from up needs three, while an axis needs just its
// value.
TEST(InputRecorder, KeysPadButtonsAndAxesReplayAsTheyWereRecorded) {
    // Per frame: the Enter key, the pad's A button, the left stick across; taps within a frame
    // and a key that stays down over several frames among them.
    struct Frame {
        ButtonState enter, a;
        float leftX;
    };
    // Rows follow on from each other: Enter is let go before its click, which therefore starts
    // from up, and its re-grip also follows a frame with the key up. The stick takes small and
    // nearly full values, and some stay the same over two frames.
    const std::vector<Frame> frames = {
        {kDown, kUp, 0},   {kHeld, kDown, 0.25f}, {kLetGo, kHeld, -0.999969f}, {kClick, kLetGo, -1},
        {kUp, kClick, -1}, {kRegrip, kUp, 0},     {kLetGo, kDown, 1e-6f},      {kUp, kLetGo, 1e-6f},
    };
    const float dt = 1.0f / 60.0f;
    const std::string file = testing_support::tempPath("keys-and-pad.txt");
    {
        testing_support::TestRuntime t;
        t.newScene();
        engine::InputRecorder recorder(file, {});
        ASSERT_TRUE(recorder.ok()) << recorder.error();
        engine::Runtime& rt = t.rt();
        for (const Frame& f : frames) {
            rt.input().beginFrame();
            rt.input().keys[engine::key::Return] = f.enter;
            rt.input().pad[static_cast<int>(engine::PadButton::A)] = f.a;
            rt.input().padAxes[static_cast<int>(engine::PadAxis::LeftX)] = f.leftX;
            recorder.capture(rt.input(), rt.display(), rt.time().unscaledTime);
            rt.frame(dt);
        }
        ASSERT_TRUE(recorder.finish(rt.time().unscaledTime)) << recorder.error();
    }
    std::string text = readAll(file);
    // The text is checked too, since a recorder and a parser that shared a mistake would still
    // agree with each other.
    EXPECT_NE(text.find(" key return down\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" pad button a down\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" pad axis leftx 0.25\n"), std::string::npos) << text;

    testing_support::TestRuntime t;
    t.newScene();
    engine::HeadlessBackend backend(dt, engine::InputScript::load(file));
    auto same = [](const ButtonState& x, const ButtonState& y) {
        return x.held == y.held && x.pressed == y.pressed && x.released == y.released;
    };
    for (std::size_t i = 0; i < frames.size(); ++i) {
        backend.pollInput(t.rt());
        const engine::Input& in = t.rt().input();
        EXPECT_TRUE(same(in.key(engine::key::Return), frames[i].enter)) << "Enter, frame " << i;
        EXPECT_TRUE(same(in.padButton(engine::PadButton::A), frames[i].a)) << "A, frame " << i;
        // Exact again, so -0.999969f and 1e-6f must survive being written as text. Where a row
        // repeats a value, the axis must have kept it.
        EXPECT_EQ(in.padAxis(engine::PadAxis::LeftX), frames[i].leftX) << "frame " << i;
        t.rt().frame(backend.frameDelta());
    }
    fs::remove(file);
}

} // namespace
