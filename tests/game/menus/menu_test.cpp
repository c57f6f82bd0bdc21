// The pause menu, the scene switch and the menu keys, in the shipped scenes.
#include "support/shipped_scenes.h"

#include "engine/backend/headless/focus_pause.h"
#include "engine/physics/collider.h"
#include "engine/ui/group.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_pointer.h"

#include "game/combat/attack_sense.h"
#include "game/crops/land_clearing.h"
#include "game/flow/hand.h"
#include "game/flow/outcome.h"
#include "game/flow/purse.h"
#include "game/frontend/music.h"
#include "game/match/match.h"
#include "game/menus/button.h"

namespace {

using testing_support::ShippedScenes;

// Presses the buttons and keys of the shipped menus and checks the clock, the music, the hand and
// the loaded scene. Pausing is a timed sequence that stops game time at its end, so the tests let
// it finish before they resume, open a panel or quit. Resuming starts time at once while the menu
// takes a little longer to vanish. Two further fixtures cover the scene switch and the title menu,
// where no match is running.
class PauseMenu : public ShippedScenes {
protected:
    void SetUp() override { load(kGame); }
    game::Button& pauseButton() { return component<game::Button>("Canvas/pauseButton"); }
    // Asks whether the menu takes presses, not how large it is drawn, because opening and closing
    // change the scale over time.
    bool menuOpen() { return component<engine::Group>("Canvas/menus/pauseMenu").blocksRaycasts; }
    engine::Collider& handCollider() { return component<engine::CircleCollider>("Hand"); }
    engine::AudioSource& bgm() { return audio("bgm"); }
    void openMenu() {
        clickOn("Canvas/pauseButton");
        // One second outlasts the opening sequence, so time has stopped and a following press
        // resumes instead of being dropped.
        play(1);
    }
};

TEST_F(PauseMenu, OpeningFreezesTimeOnlyAtTheEndAndIgnoresASecondPress) {
    clickOn("Canvas/pauseButton");
    EXPECT_FALSE(handCollider().enabled) << "the hand touches nothing while the menu opens";
    EXPECT_FALSE(menuOpen());
    clickOn("Canvas/pauseButton"); // falls into the running pause sequence
    play(0.2f);
    EXPECT_TRUE(menuOpen()) << "open from the fifth step, 0.25 s after the press";
    EXPECT_EQ(timeScale(), 1) << "time still runs while the menu grows";
    // OpenMenu both pauses and resumes. If this call were kept for later, the menu would close
    // again and the checks after the next half second would fail.
    pauseButton().OpenMenu(); // a resume asked for while the pause still runs: dropped
    play(0.5f);
    EXPECT_TRUE(menuOpen());
    EXPECT_EQ(timeScale(), 0);
    EXPECT_TRUE(bgm().paused);
    EXPECT_FLOAT_EQ(object("Canvas/menus/pauseMenu").localScale.x, 1);
    EXPECT_FALSE(pauseButton().busy());
}

TEST_F(PauseMenu, ResumeRunsTimeAndMusicAgainAndHidesTheMenu) {
    openMenu();
    clickOn("Canvas/menus/pauseMenu/board/resume");
    EXPECT_EQ(timeScale(), 1);
    EXPECT_TRUE(handCollider().enabled);
    EXPECT_TRUE(bgm().isPlaying());
    // The count stays at 1 because the paused track is continued; starting it anew would make it
    // 2.
    EXPECT_EQ(bgm().playCount, 1) << "the music carries on where it paused";
    // Time, hand and music are back at once, but the menu needs up to 0.6 s to shrink to nothing.
    play(0.6f);
    EXPECT_FALSE(menuOpen());
    EXPECT_FLOAT_EQ(object("Canvas/menus/pauseMenu").localScale.x, 0);
}

TEST_F(PauseMenu, TheMenuTakesPressesMeantForTheFieldUnderIt) {
    openMenu();
    // A press on the empty board of the menu, over the field: the canvas takes it.
    t.rt().input().pointerWorld = {2.5f, 2.9f, 0};
    t.frame();
    EXPECT_TRUE(engine::pointerOverUi());
}

TEST_F(PauseMenu, ResumingAfterTheMatchEndedLeavesTheMusicStopped) {
    openMenu();
    // The end of the match is set by hand while the menu is open. Resuming must still free the
    // clock and the hand, but must not bring back the music that was stopped.
    game::findService<game::Outcome>()->isOver = true;
    bgm().Stop();
    pauseButton().OpenMenu(); // the same button resumes
    EXPECT_EQ(timeScale(), 1);
    EXPECT_TRUE(handCollider().enabled);
    EXPECT_FALSE(bgm().playing);
}

TEST_F(PauseMenu, BackWhilePausedRunsTimeAgainAndLoadsTheTitle) {
    openMenu();
    clickOn("Canvas/menus/pauseMenu/board/toTitle");
    EXPECT_EQ(t.rt().currentSceneIndex(), kTitle);
    // A time scale left at 0 would freeze the title scene.
    EXPECT_EQ(timeScale(), 1);
    EXPECT_EQ(game::Hand::Instance(), nullptr) << "nothing of the game scene is left";
}

TEST_F(PauseMenu, EscapeRunsTheButtonsSequencesAndClosesAnOpenPanelFirst) {
    escape();
    // If this press counted, it would undo the pause and the menu would not be open a second
    // later.
    escape(); // inside the running pause: ignored
    play(1);
    ASSERT_TRUE(menuOpen());
    ASSERT_EQ(timeScale(), 0);
    clickOn("Canvas/menus/pauseMenu/board/settingsButton");
    // Game time stands still here, so this wait helps only because panels move in real time.
    play(0.5f);
    auto& settings = component<engine::Group>("Canvas/menus/settings");
    ASSERT_TRUE(settings.blocksRaycasts) << "panels open in real time over the paused game";
    EXPECT_FLOAT_EQ(object("Canvas/menus/settings").localScale.x, 1);
    escape();
    EXPECT_FALSE(settings.blocksRaycasts);
    EXPECT_TRUE(menuOpen()) << "the first Esc only closes the panel";
    escape();
    EXPECT_EQ(timeScale(), 1);
    play(0.6f);
    EXPECT_FALSE(menuOpen());
}

TEST_F(PauseMenu, LosingTheWindowFocusShowsThePauseMenuAtOnceAndItStaysWhenTheFocusReturns) {
    t.frame();
    engine::FocusPause focus; // as the window does
    // A lost focus skips the growing menu: one frame later it has its full size and time has
    // stopped.
    focus.lost(t.rt());
    t.frame();
    EXPECT_TRUE(menuOpen()) << "open in the frame the focus went";
    EXPECT_FLOAT_EQ(object("Canvas/menus/pauseMenu").localScale.x, 1) << "drawn whole, not growing";
    EXPECT_EQ(timeScale(), 0);
    EXPECT_TRUE(bgm().paused);
    EXPECT_FALSE(handCollider().enabled);
    focus.gained(t.rt());
    t.frame();
    EXPECT_TRUE(menuOpen()) << "the player comes back to the open menu";
    EXPECT_EQ(timeScale(), 0) << "and the match waits for Resume";
    t.rt().input().focusLost = true; // already open: stays open
    t.frame();
    // Had the second loss of focus acted as a toggle, a second would be enough for the menu to
    // close.
    play(1);
    EXPECT_TRUE(menuOpen());
    clickOn("Canvas/menus/pauseMenu/board/resume");
    EXPECT_EQ(timeScale(), 1);
}

TEST_F(PauseMenu, AfterTheMatchIsOverEscAndFocusLossLeaveTheOutcomePanelAlone) {
    play(41); // an empty field loses after 40 s
    ASSERT_TRUE(game::findService<game::Outcome>()->isOver);
    // The wait after the key gives a wrongly started pause the time to open its menu, which would
    // otherwise go unnoticed.
    escape();
    play(1);
    EXPECT_FALSE(menuOpen()) << "no Resume over the outcome panel";
    t.rt().input().focusLost = true;
    t.frame();
    EXPECT_FALSE(menuOpen());
}

TEST_F(PauseMenu, QuitAsksFirstAndEscOrKeepPlayingStays) {
    openMenu();
    auto& confirm = component<engine::Group>("Canvas/menus/confirmQuit");
    // Leaves the question open over the pause menu. It is used three times, so each way of staying
    // must leave the quit button working.
    auto askToQuit = [&] {
        clickOn("Canvas/menus/pauseMenu/board/quit");
        play(0.5f);
        EXPECT_FALSE(t.rt().quitRequested()) << "the first press only asks";
        EXPECT_TRUE(confirm.blocksRaycasts);
    };
    askToQuit();
    escape();
    EXPECT_FALSE(confirm.blocksRaycasts) << "Esc closes the question";
    EXPECT_TRUE(menuOpen()) << "and leaves the pause menu open";
    // Lets the question finish closing before the quit button under it is pressed again.
    play(0.5f);
    askToQuit();
    clickOn("Canvas/menus/confirmQuit/board/stay");
    play(0.5f);
    EXPECT_FALSE(confirm.blocksRaycasts);
    EXPECT_FALSE(t.rt().quitRequested());
    askToQuit();
    clickOn("Canvas/menus/confirmQuit/board/quit");
    EXPECT_TRUE(t.rt().quitRequested());
}

TEST_F(PauseMenu, TheSystemPointerShowsWhileAMenuCoversTheField) {
    // The pointer is hidden during play, since the hand takes its place, and must return when a
    // menu needs it.
    t.frame();
    EXPECT_TRUE(scene().hideCursor);
    openMenu();
    EXPECT_FALSE(scene().hideCursor);
}

TEST_F(PauseMenu, TheHandTouchingAButtonPlaysTheHoverCueOncePerTouch) {
    auto& hover = *game::Music::Instance()->music.at(game::cue::Hover).get();
    auto& hand = *game::Hand::Instance();
    // Makes the hand follow the pointer again and gives it three frames to arrive and for the
    // touch to be noticed.
    auto moveHand = [&](engine::Vec3 p) {
        hand.isFollow = true;
        t.rt().input().pointerWorld = p;
        t.frames(3);
    };
    moveHand({5.95f, 4.96f, 0});
    EXPECT_EQ(hover.playCount, 1);
    // A small move within the button keeps the touch going, so the count stays at 1. It rises to 2
    // after the hand has left and come back.
    moveHand({5.9f, 4.9f, 0}); // still on it
    EXPECT_EQ(hover.playCount, 1);
    moveHand({0, 0, 0});
    moveHand({5.95f, 4.96f, 0});
    EXPECT_EQ(hover.playCount, 2);
}

TEST_F(PauseMenu, ASceneSwitchDuringAHitPauseStartsTheNextSceneAtFullSpeed) {
    // The hit pause holds the time scale at 0, and the scene is left before it can set it back to
    // 1.
    game::AttackSense::Instance()->HitPause(30);
    ASSERT_EQ(timeScale(), 0);
    object("Canvas/deathMenu/toTitle").getComponent<game::ChangeScene>()->Load();
    t.frame();
    EXPECT_EQ(t.rt().currentSceneIndex(), kTitle);
    EXPECT_EQ(timeScale(), 1);
    // Runs on for a second so that anything still pending from the old scene would have the chance
    // to change the scale.
    play(1);
    EXPECT_EQ(timeScale(), 1) << "the old scene's hit pause ended with it";
}

// ChangeScene.Load from each scene of the build.
struct LoadCase {
    // Scene numbers in the order of the build: 0 is the title and 1 the game. Scene 2 stands for
    // the other scenes, which lead to the title.
    int from;
    int to;
};
class SceneSwitch : public ShippedScenes, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(SceneSwitch, LoadGoesFromTheTitleToTheGameAndFromAnyOtherSceneToTheTitle) {
    load(GetParam().from);
    // The switch is created in whichever scene was loaded, so the same component must choose its
    // target from the current scene.
    auto& switcher = scene().create("switch").addComponent<game::ChangeScene>();
    switcher.Load();
    EXPECT_EQ(t.rt().currentSceneIndex(), GetParam().from) << "the switch waits for the frame's end";
    t.frame();
    EXPECT_EQ(t.rt().currentSceneIndex(), GetParam().to);
}

// The generator builds names such as From0 from the starting scene. They must stay unique, so a
// second case with the same start would need a longer name.
INSTANTIATE_TEST_SUITE_P(Scenes, SceneSwitch,
                         ::testing::Values(LoadCase{0, 1}, LoadCase{1, 0}, LoadCase{2, 0}),
                         [](const auto& info) { return "From" + std::to_string(info.param.from); });

TEST_F(PauseMenu, PlayAgainStartsTheGameSceneAfresh) {
    game::findService<game::Purse>()->coin = 999;
    // The binding is clicked directly, so the win panel need not be showing. The 999 coins would
    // survive if the scene were kept; a fresh one starts with 20.
    object("Canvas/winMenu/again").getComponent<engine::ButtonBinding>()->click();
    t.frame();
    EXPECT_EQ(t.rt().currentSceneIndex(), kGame);
    EXPECT_EQ(game::findService<game::Purse>()->coin, 20);
}

TEST_F(PauseMenu, TheOutcomeButtonsTakePressesOnlyOnceThePanelIsShown) {
    t.frame();
    clickOn("Canvas/deathMenu/toTitle");
    EXPECT_EQ(t.rt().currentSceneIndex(), kGame) << "the hidden panel takes no press";
    play(41); // an empty field loses after 40 s
    ASSERT_TRUE(game::findService<game::Outcome>()->isOver);
    // The match is over before the panel is ready, so the press waits 2.5 s for it to appear.
    play(2.5f);
    clickOn("Canvas/deathMenu/toTitle");
    EXPECT_EQ(t.rt().currentSceneIndex(), kTitle);
}

} // namespace

namespace {

// Loads the title and runs one frame, so the buttons are in place before the pointer is moved or
// pressed.
class TitleMenu : public testing_support::ShippedScenes {
protected:
    void SetUp() override {
        load(kTitle);
        t.frame();
    }
};

TEST_F(TitleMenu, ThePointerTouchingAButtonPlaysTheHoverCue) {
    auto& hover = *game::Music::Instance()->music.at(game::cue::Hover).get();
    t.rt().input().pointerWorld = object("Canvas/tutorialButton").position();
    t.frames(3);
    EXPECT_EQ(hover.playCount, 1);
}

TEST_F(TitleMenu, AButtonLightsUpUnderThePointerAndDarkensWhileHeld) {
    auto& picture = component<engine::Image>("Canvas/tutorialButton");
    // A copy, taken before the pointer arrives, because the tint is written into the picture's own
    // colour.
    const engine::Color own = picture.color;
    auto tinted = [&](engine::Color tint) {
        // The tint multiplies red, green and blue and leaves alpha alone, so a half-transparent
        // button stays half-transparent.
        return engine::Color{own.r * tint.r, own.g * tint.g, own.b * tint.b, own.a};
    };
    // The point 1.2 to the right of the centre lies on the picture but beside the text, so the
    // whole button must react.
    t.rt().input().pointerWorld = object("Canvas/tutorialButton").position() + engine::Vec3{1.2f, 0, 0};
    t.frames(2);
    EXPECT_EQ(picture.color, tinted(game::Button::kHoverTint)) << "over the button, off its label";
    t.rt().input().press(engine::Button::Primary);
    t.frame();
    EXPECT_EQ(picture.color, tinted(game::Button::kPressTint));
    t.rt().input().release(engine::Button::Primary);
    t.rt().input().pointerWorld = {0, -5, 0};
    t.frames(2);
    EXPECT_EQ(picture.color, own) << "its own colour once the pointer has left";
}

TEST_F(TitleMenu, StartLoadsTheGameAndQuitAsksTheProgramToEnd) {
    clickOn("Canvas/quit");
    // The request only raises a flag and the scene goes on running, which is why the start button
    // can still be pressed next.
    EXPECT_TRUE(t.rt().quitRequested());
    clickOn("Canvas/start");
    EXPECT_EQ(t.rt().currentSceneIndex(), kGame);
}

TEST_F(TitleMenu, PanelsOpenOverTheMenuAndTakeItsPresses) {
    clickOn("Canvas/settingsButton");
    // Twenty frames, a third of a second, let the panel open before it has to catch the press; the
    // same wait lets it close after Esc.
    t.frames(20);
    // The start button lies under the open settings panel's shade.
    clickOn("Canvas/start");
    EXPECT_EQ(t.rt().currentSceneIndex(), kTitle);
    escape();
    t.frames(20);
    clickOn("Canvas/start");
    EXPECT_EQ(t.rt().currentSceneIndex(), kGame);
}

} // namespace
