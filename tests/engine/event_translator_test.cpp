// SDL events to engine input: mouse buttons, touches and SDL's copies of each counted once.
#include "engine/backend/sdl/event_translator.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Button;
using engine::Input;
using engine::Vec2;

// Builds SDL events by hand, passes them through an EventTranslator into an Input, and checks the
// press and release edges, the held state and the pointer that result. Mouse and finger events
// both drive the primary button, so a gesture that SDL reports twice has to come out as one press.
// A translator remembers the active finger from one event to the next, so two tests keep one
// across several runs, while the table test makes a new one per case. The window size here turns
// touch fractions into pixels: 0.25 of 1000 is 250.
constexpr Vec2 kWindow{1000, 500};

// The default id 0 plays an ordinary mouse; SDL_TOUCH_MOUSEID marks the event as SDL's copy of a
// touch, which must add no press of its own.
SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// x and y are fractions of the window, as SDL reports touches, not pixels. The default device only
// has to differ from SDL_MOUSE_TOUCHID, which marks a touch made from the mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

struct Edges {
    int presses = 0, releases = 0;
};

// Feeds each event in a frame of its own and counts the primary button's edges.
Edges run(engine::EventTranslator& t, Input& input, const std::vector<SDL_Event>& events) {
    Edges out;
    for (const SDL_Event& e : events) {
        // Edges last until the next frame begins; without this, one press would be counted again
        // for the events after it. The tap case feeds five events and expects one press.
        input.beginFrame();
        t.feed(e, input, kWindow);
        out.presses += input.pressed(Button::Primary);
        out.releases += input.released(Button::Primary);
    }
    return out;
}

TEST(EventTranslator, EachTapOrClickIsOnePress) {
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;
        int presses;
        bool heldAfter;
    } cases[] = {
        {"mouse click",
         {mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10),
          mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 10)},
         1,
         false},
        {"tap with SDL's mouse copies of it",
         {finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f),
          mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 500, 250, SDL_TOUCH_MOUSEID),
          mouseMotion(500, 250, SDL_TOUCH_MOUSEID), finger(SDL_FINGERUP, 1, 0.5f, 0.5f),
          mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 500, 250, SDL_TOUCH_MOUSEID)},
         1,
         false},
        {"mouse click with SDL's touch copies of it",
         {mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10),
          finger(SDL_FINGERDOWN, 0, 0.01f, 0.02f, SDL_MOUSE_TOUCHID),
          finger(SDL_FINGERUP, 0, 0.01f, 0.02f, SDL_MOUSE_TOUCHID),
          mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 10)},
         1,
         false},
        {"second finger while the first is down",
         {finger(SDL_FINGERDOWN, 1, 0.2f, 0.2f), finger(SDL_FINGERDOWN, 2, 0.8f, 0.8f),
          finger(SDL_FINGERUP, 2, 0.8f, 0.8f)},
         1,
         true},
        {"two taps one after the other",
         {finger(SDL_FINGERDOWN, 1, 0.2f, 0.2f), finger(SDL_FINGERUP, 1, 0.2f, 0.2f),
          finger(SDL_FINGERDOWN, 2, 0.3f, 0.3f), finger(SDL_FINGERUP, 2, 0.3f, 0.3f)},
         2,
         false},
        {"middle button is no primary press",
         {mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 10, 10),
          mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 10, 10)},
         0,
         false},
    };
    for (const auto& c : cases) {
        // State left by one case, such as the finger still down in the fourth, must not reach the
        // next.
        engine::EventTranslator t;
        Input input;
        Edges e = run(t, input, c.events);
        EXPECT_EQ(e.presses, c.presses) << c.name;
        // A button still held is owed one release: the second-finger case has 1 press, 0 releases
        // and ends held.
        EXPECT_EQ(e.releases, c.heldAfter ? c.presses - 1 : c.presses) << c.name;
        EXPECT_EQ(input.held(Button::Primary), c.heldAfter) << c.name;
    }
}

TEST(EventTranslator, ThePointerFollowsTheMouseAndTheActiveFinger) {
    engine::EventTranslator t;
    Input input;
    EXPECT_FALSE(t.pointer());
    run(t, input, {mouseMotion(120, 40)});
    EXPECT_EQ(*t.pointer(), (Vec2{120, 40}));
    run(t, input, {finger(SDL_FINGERDOWN, 3, 0.25f, 0.5f)});
    EXPECT_EQ(*t.pointer(), (Vec2{250, 250})); // touch positions are fractions of the window
    run(t, input, {finger(SDL_FINGERMOTION, 4, 0.9f, 0.9f), mouseMotion(1, 1, SDL_TOUCH_MOUSEID)});
    EXPECT_EQ(*t.pointer(), (Vec2{250, 250})); // another finger and the mouse copy move nothing
    // Finger 3 was not lifted, so it still leads: 0.5 of 1000 and 0.1 of 500 give 500, 50.
    run(t, input, {finger(SDL_FINGERMOTION, 3, 0.5f, 0.1f)});
    EXPECT_EQ(*t.pointer(), (Vec2{500, 50}));
}

TEST(EventTranslator, LosingFocusLetsGoOfHeldButtons) {
    engine::EventTranslator t;
    Input input;
    run(t, input,
        {mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 5), finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f)});
    ASSERT_TRUE(input.held(Button::Secondary));
    // A new frame drops the older edges, so the release seen below comes from releaseAll.
    input.beginFrame();
    t.releaseAll(input);
    EXPECT_FALSE(input.held(Button::Primary));
    EXPECT_TRUE(input.released(Button::Secondary));
    // The finger that was down no longer counts: its late lift is no release, a new tap is a press.
    Edges e = run(t, input, {finger(SDL_FINGERUP, 1, 0.5f, 0.5f), finger(SDL_FINGERDOWN, 2, 0.5f, 0.5f)});
    EXPECT_EQ(e.releases, 0);
    EXPECT_EQ(e.presses, 1);
}

} // namespace
