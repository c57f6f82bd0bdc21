// Scripted input: events apply in the first frame that begins at or after their time.
#include "support/test_runtime.h"

#include "engine/backend/headless/headless_backend.h"
#include "engine/backend/headless/input_script.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Sums over a run: the frames with a press, those with a release, and those in which the button
// was down once the frame's events had been applied.
struct Edges {
    int pressed = 0, released = 0, heldFrames = 0;
};

// Plays a script for a fixed number of frames and adds up the primary button's flags, each true
// one counting as 1. They are read after the poll and before the step, when this frame's events
// are in.
Edges run(const std::string& text, int frames, float dt = 1.0f / 60.0f) {
    testing_support::TestRuntime t;
    std::istringstream in(text);
    engine::HeadlessBackend backend(dt, engine::InputScript::parse(in, "script"));
    Edges e;
    for (int i = 0; i < frames; ++i) {
        backend.pollInput(t.rt());
        const auto& in = t.rt().input();
        e.pressed += in.pressed();
        e.released += in.released();
        e.heldFrames += in.held();
        t.rt().frame(backend.frameDelta());
    }
    return e;
}

TEST(InputScript, APressAndReleaseAFrameApartGiveOneEdgeEach) {
    // The release time is a sixtieth rounded up, a hair after the second frame begins. It is still
    // expected in that frame; one frame later the button would count as held for two.
    Edges e = run("0 press primary\n0.0166667 release primary\n", 5);
    EXPECT_EQ(e.pressed, 1);
    EXPECT_EQ(e.released, 1);
    EXPECT_EQ(e.heldFrames, 1);
}

TEST(InputScript, AnEventWaitsForTheFirstFrameBeginningAtOrAfterIt) {
    // Frames begin at 0, 0.1, 0.2, ...: 0.15 lands in the frame that begins at 0.2.
    Edges e = run("0.15 press primary\n", 3, 0.1f);
    // Three frames begin at 0, 0.1 and 0.2, so the press can be seen in the last alone. A count of
    // 2 would mean that it came early, a count of 0 that it came late.
    EXPECT_EQ(e.heldFrames, 1);
    // A time that falls right on a frame's beginning belongs to that frame and not to the next.
    e = run("0.2 press primary\n", 3, 0.1f);
    EXPECT_EQ(e.heldFrames, 1);
}

TEST(InputScript, MoveSetsTheWorldPointer) {
    testing_support::TestRuntime t;
    // A comment line, an empty line and a comment behind an event must all be passed over.
    std::istringstream in("# a comment\n\n0 move 1.5 -2  # trailing comment\n");
    engine::HeadlessBackend backend(0.1f, engine::InputScript::parse(in, "s"));
    backend.pollInput(t.rt());
    EXPECT_EQ(t.rt().input().pointerWorld, (engine::Vec3{1.5f, -2, 0}));
}

TEST(InputScript, AKeyGoesDownForOneFrameAndOnlyThatKey) {
    struct Case {
        const char* key;
        // Pointers to members let one loop read a different flag for each key: the one that should
        // rise and one that should not.
        bool engine::Input::*flag;
        bool engine::Input::*other;
    } cases[] = {{"escape", &engine::Input::escapePressed, &engine::Input::tabPressed},
                 {"tab", &engine::Input::tabPressed, &engine::Input::escapePressed},
                 {"f5", &engine::Input::reloadPressed, &engine::Input::escapePressed}};
    for (auto& c : cases) {
        testing_support::TestRuntime t;
        std::istringstream in(std::string("0.1 key ") + c.key + "\n");
        engine::HeadlessBackend backend(0.1f, engine::InputScript::parse(in, "s"));
        std::vector<bool> seen, other;
        // The frames before and after the tap are watched as well, so a flag that came early or
        // was never cleared would show.
        for (int i = 0; i < 3; ++i) {
            backend.pollInput(t.rt());
            seen.push_back(t.rt().input().*c.flag);
            other.push_back(t.rt().input().*c.other);
            t.rt().frame(backend.frameDelta());
        }
        EXPECT_EQ(seen, (std::vector<bool>{false, true, false})) << c.key;
        EXPECT_EQ(other, (std::vector<bool>{false, false, false})) << c.key;
    }
}

// Besides unknown words and missing or surplus arguments, the list tries the times: negative,
// infinite, not a number, too large for a double (1e400) and past the 86400 seconds of a day.
TEST(InputScript, MalformedLinesAreErrorsNamingTheLine) {
    for (const char* text :
         {"0 jump", "x press primary", "0 press middle", "0 move 1", "0 move 1 2 3", "-1 press primary",
          "inf press primary", "nan press primary", "1e400 press primary", "86400.5 press primary", "0 key",
          "0 key space", "0 key escape now", "0 focus", "0 focus away", "0 screen", "0 screen big",
          "0 end now"}) {
        std::istringstream in(std::string("0 move 0 0\n") + text + "\n");
        try {
            engine::InputScript::parse(in, "moves.txt");
            ADD_FAILURE() << "accepted: " << text;
        } catch (const engine::InputScriptError& e) {
            EXPECT_NE(std::string(e.what()).find("moves.txt:2:"), std::string::npos) << e.what();
        }
    }
}

TEST(InputScript, ALeadingByteOrderMarkAndTheLastSecondOfADayAreAccepted) {
    // The literal is split because a hex escape takes every hex digit that follows: the 0 of the
    // first event would otherwise become part of the last escape.
    std::istringstream in("\xEF\xBB\xBF"
                          "0 move 1 2\n86400 press primary\n");
    auto script = engine::InputScript::parse(in, "bom.txt");
    // Stops the test before the indexing below could run past the end of a shorter list.
    ASSERT_EQ(script.events().size(), 2u);
    EXPECT_EQ(script.events()[0].kind, engine::InputEvent::Kind::Move);
    // The limit itself is allowed; only times beyond it are refused.
    EXPECT_EQ(script.events()[1].time, 86400);
}

// An error message may end up on a terminal, where a raw escape sequence such as the first case
// would clear the screen. Control bytes and bytes that are not valid UTF-8 are therefore shown as
// \x and two digits, while readable text of any language is kept.
TEST(InputScript, MessagesEscapeBytesThatAreNotPrintable) {
    struct Case {
        std::string line, shows;
    } cases[] = {
        {"0 jump\x1b[2J", "unknown event \"jump\\x1b[2J\""},
        {"0 press \xff\xfe", "unknown button \"\\xff\\xfe\""},
        {"0 press 春天", "unknown button \"春天\""}, // well-formed UTF-8 stays as it is
    };
    for (auto& c : cases) {
        std::istringstream in(c.line + "\n");
        try {
            engine::InputScript::parse(in, "s.txt");
            ADD_FAILURE() << "accepted: " << c.line;
        } catch (const engine::InputScriptError& e) {
            EXPECT_NE(std::string(e.what()).find(c.shows), std::string::npos) << e.what();
        }
    }
}

} // namespace

namespace keys_and_pad {

// Events with the same time all apply in one frame. A down holds until its up, and an axis keeps
// its value until another event sets it: leftx stays at 0.7 to the end although nothing repeats
// it.
TEST(InputScript, KeysAndPadButtonsGoDownAndUpAndAxesHoldTheirValue) {
    testing_support::TestRuntime t;
    std::istringstream in("0.1 key return down\n0.1 pad button a down\n0.1 pad axis leftx 0.7\n"
                          "0.2 key return up\n0.2 pad button a up\n0.2 pad axis lefttrigger 1\n"
                          "0.3 key escape\n");
    engine::HeadlessBackend backend(0.1f, engine::InputScript::parse(in, "s"));
    struct Seen {
        bool returnPressed, returnHeld, returnReleased, aHeld, aReleased, escapeTapped, escapeHeld;
        float leftX, trigger;
        // The defaulted comparison lets the whole list of frames be checked in one step.
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen;
    // Five frames begin at 0 to 0.4: one before the first event, three with events, and one after
    // to show what lasts.
    for (int i = 0; i < 5; ++i) {
        backend.pollInput(t.rt());
        const auto& k = t.rt().input();
        const auto& ret = k.key(engine::key::Return);
        const auto& a = k.padButton(engine::PadButton::A);
        seen.push_back({ret.pressed, ret.held, ret.released, a.held, a.released, k.escapePressed,
                        k.key(engine::key::Escape).held, k.padAxis(engine::PadAxis::LeftX),
                        k.padAxis(engine::PadAxis::LeftTrigger)});
        t.rt().frame(backend.frameDelta());
    }
    // The bare "key escape" is the old tap of Esc: the tap flag, no key held.
    EXPECT_EQ(seen, (std::vector<Seen>{{false, false, false, false, false, false, false, 0, 0},
                                       {true, true, false, true, false, false, false, 0.7f, 0},
                                       {false, false, true, false, true, false, false, 0.7f, 1},
                                       {false, false, false, false, false, true, false, 0.7f, 1},
                                       {false, false, false, false, false, false, false, 0.7f, 1}}));
}

// Each case pairs a bad line with a part of the message it must give, so that the writer of a
// script learns which word was wrong or what was expected. The ranges differ by axis: a stick goes
// from -1 to 1, a trigger from 0 to 1, so -0.5 is refused for the trigger alone.
TEST(InputScript, MalformedKeyAndPadLinesAreErrorsThatSayWhatWasExpected) {
    struct Case {
        const char* line;
        const char* says;
    } cases[] = {
        {"0 key return", "needs down or up"},
        {"0 key nosuchkey down", "unknown key \"nosuchkey\""},
        {"0 key return sideways", "expects down or up"},
        {"0 pad button z down", "unknown pad button \"z\""},
        {"0 pad button a", "expects down or up"},
        {"0 pad axis leftx", "from -1 to 1"},
        {"0 pad axis leftx 1.5", "from -1 to 1"},
        {"0 pad axis righttrigger -0.5", "from 0 to 1"},
        {"0 pad axis sideways 0.5", "unknown pad axis"},
        {"0 pad wiggle", "\"button\" or \"axis\""},
        {"0 pad button a down now", "unexpected \"now\""},
    };
    for (const auto& c : cases) {
        std::istringstream in(std::string(c.line) + "\n");
        try {
            engine::InputScript::parse(in, "pad.txt");
            ADD_FAILURE() << "accepted: " << c.line;
        } catch (const engine::InputScriptError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find("pad.txt:1:"), std::string::npos) << what;
            EXPECT_NE(what.find(c.says), std::string::npos) << c.line << " -> " << what;
        }
    }
}

} // namespace keys_and_pad
