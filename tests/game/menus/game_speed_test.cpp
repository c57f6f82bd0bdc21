// The game speed toggle of the HUD, in the shipped game scene: its button and the Tab key
// double the speed of game time, pause and resume keep the chosen speed, and the next scene
// starts at normal speed again.
#include "support/shipped_scenes.h"

#include "engine/ui/text.h"

#include "game/combat/attack_sense.h"
#include "game/crops/land_clearing.h"
#include "game/flow/hand.h"
#include "game/flow/outcome.h"
#include "game/flow/purse.h"
#include "game/match/match.h"
#include "game/menus/game_speed.h"

namespace {

using testing_support::ShippedScenes;

class Speed : public ShippedScenes {
protected:
    game::GameSpeed& toggle() { return component<game::GameSpeed>("Canvas/speedButton"); }
    std::string label() { return component<engine::Text>("Canvas/speedButton/label").text; }
    float speed() { return t.rt().time().speed; }
    // Game seconds the match clock counts in one frame of 1/60 s.
    float stepOfGameTime() {
        float before = game::findService<game::Outcome>()->matchTime;
        t.frame();
        return game::findService<game::Outcome>()->matchTime - before;
    }
    void tab() {
        t.rt().input().tabPressed = true;
        t.frame();
    }
};

TEST_F(Speed, DoubleSpeedSurvivesPauseAndResumeAndTogglesBack) {
    constexpr float kFrame = 1.0f / 60;
    struct Case {
        const char* mode;
        bool touch;
        bool byKey; // toggled by Tab, else by the button
    } cases[] = {
        {"desktop, button", false, false}, {"desktop, Tab", false, true}, {"touch, button", true, false}};
    for (auto& c : cases) {
        t.rt().input().touchMode = c.touch;
        load(kGame);
        EXPECT_EQ(label(), "×1") << c.mode;
        EXPECT_NEAR(stepOfGameTime(), kFrame, 1e-6f) << c.mode;

        auto flip = [&] { c.byKey ? tab() : clickOn("Canvas/speedButton"); };
        flip();
        EXPECT_EQ(toggle().speed, 2) << c.mode;
        EXPECT_EQ(label(), "×2") << c.mode;
        EXPECT_NEAR(stepOfGameTime(), 2 * kFrame, 1e-6f) << c.mode;

        clickOn("Canvas/pauseButton");
        play(1);
        ASSERT_EQ(timeScale(), 0) << c.mode;
        EXPECT_EQ(stepOfGameTime(), 0) << c.mode << ": paused";
        clickOn("Canvas/menus/pauseMenu/board/resume");
        EXPECT_EQ(timeScale(), 1) << c.mode;
        EXPECT_EQ(speed(), 2) << c.mode << ": the resume keeps the speed";
        EXPECT_NEAR(stepOfGameTime(), 2 * kFrame, 1e-6f) << c.mode;

        game::AttackSense::Instance()->HitPause(2); // scale 0, then 1 again
        play(0.2f);
        EXPECT_EQ(speed(), 2) << c.mode << ": so does the hit pause";

        flip();
        EXPECT_EQ(toggle().speed, 1) << c.mode;
        EXPECT_EQ(label(), "×1") << c.mode;
        EXPECT_NEAR(stepOfGameTime(), kFrame, 1e-6f) << c.mode;

        flip();
        ASSERT_EQ(speed(), 2) << c.mode;
        load(kTitle);
        EXPECT_EQ(speed(), 1) << c.mode << ": a new scene starts at normal speed";
    }
}

} // namespace
