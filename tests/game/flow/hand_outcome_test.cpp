// The hand: the lose and win checks, the outcome, the rich achievement and the per-frame
// carry and watering rules.
#include "support/game_scene_fixture.h"

#include "engine/media/animator.h"
#include "engine/media/particle_emitter.h"
#include "engine/physics/collider.h"
#include "engine/ui/group.h"

#include "game/enemies/enemy_ins.h"

namespace {

using testing_support::GameScene;

// Runs whole frames of the game scene and checks when a match is lost or won, what its end shows
// and stops, and what the hand does each frame with its carry, the watering loop and the pointer.
// Tests set a rule's inputs directly, such as match time, registered crops, the spawner's isEnd or
// the coins, then run frames and read the outcome, menus, cues and settings. The loss check looks
// at the crops on the field, so a test that must win or outlive 40 s first adds a planted one.
class Hand : public GameScene {};

struct LoseCheckAfterTheGracePeriodCase {
    const char* name;
    std::vector<bool> crops; // planted flag per registered crop
    float seconds;
    bool lost;
};
// The grace period ends at 40 s, so 39.9 and 40.05 stand on either side of it. After that, no crop
// at all or a single unplanted one loses. Two registered crops keep the match going even when
// neither is planted, so the planted flag decides only for the last crop.
const LoseCheckAfterTheGracePeriodCase kLoseCheckAfterTheGracePeriodCases[] = {
    {"empty field before 40 s", {}, 39.9f, false},
    {"empty field at 40 s", {}, 40.05f, true},
    {"the only crop is carried", {false}, 40.05f, true},
    {"one planted crop", {true}, 41, false},
    {"two crops, one carried", {true, false}, 41, false},
    {"two crops, both carried", {false, false}, 41, false},
};
class LoseCheckAfterTheGracePeriod : public Hand,
                                     public ::testing::WithParamInterface<LoseCheckAfterTheGracePeriodCase> {
};

TEST_P(LoseCheckAfterTheGracePeriod, Case) {
    const LoseCheckAfterTheGracePeriodCase& c = GetParam();
    for (bool planted : c.crops)
        addCrop(planted);
    play(c.seconds);
    EXPECT_EQ(outcome().isOver, c.lost) << c.name;
    auto* deathGroup = object("Canvas/deathMenu").getComponent<engine::Group>();
    // The lose menu may catch presses only once the match is lost; until then they have to pass
    // through it to the field.
    EXPECT_EQ(deathGroup->blocksRaycasts, c.lost) << c.name;
}
INSTANTIATE_TEST_SUITE_P(Hand, LoseCheckAfterTheGracePeriod,
                         ::testing::ValuesIn(kLoseCheckAfterTheGracePeriodCases));

TEST_F(Hand, LosingShowsTheLosePanelStopsTheMusicAndTheHandsContacts) {
    // A bar spawned under the canvas during the match must not draw over the panel.
    auto& bar = scene().create("healthBar(Clone)");
    // Parenting the bar now, after the scene's own menus, puts it among the panel's siblings,
    // where the higher sibling index draws on top.
    bar.setParent(&object("Canvas"));
    // No crop is added in this test, so the empty field loses at 40 s and the panel has had only
    // about 0.1 s to move when it is checked.
    play(40.1f);
    ASSERT_TRUE(outcome().isOver);
    EXPECT_TRUE(cueSource(game::cue::Lose).playing);
    EXPECT_FALSE(object("bgm").getComponent<engine::AudioSource>()->playing);
    EXPECT_FALSE(object("Hand").getComponent<engine::Collider>()->enabled);
    auto& panel = object("Canvas/deathMenu");
    EXPECT_GT(panel.position().y, 4.5f) << "the panel starts 5 units up and drops in";
    // By 2.1 s later the drop and the fade-in are both over, so position and alpha are compared
    // with their final values.
    play(2.1f);
    EXPECT_FLOAT_EQ(panel.getComponent<engine::Group>()->alpha, 1);
    EXPECT_NEAR(panel.position().y, 0, 1e-4);
    EXPECT_FLOAT_EQ(object("Canvas/winMenu").getComponent<engine::Group>()->alpha, 0);
    EXPECT_GT(panel.siblingIndex(), bar.siblingIndex()) << "the panel draws above the match's bars";
}

// The parameter says whether the field is empty when the win comes, which makes the loss check
// hold in that same frame.
class AWinRaisesWinNumOnceAndAFrameThatAlsoLosesShowsOnlyTheLoss
    : public Hand,
      public ::testing::WithParamInterface<bool> {};

TEST_P(AWinRaisesWinNumOnceAndAFrameThatAlsoLosesShowsOnlyTheLoss, Case) {
    bool alsoLosing = GetParam();
    // A stored count of 4 makes a raise visible as 5 and tells it apart from a count that was
    // merely reset or created.
    t.rt().settings().setInt("winNum", 4);
    if (!alsoLosing) addCrop(true);
    auto& spawner = scene().create("EnemyIns").addComponent<game::EnemyIns>();
    // With isEnd still unset and the match only just begun, neither check holds; this frame proves
    // that the outcome comes from the changes below.
    t.frame();
    EXPECT_FALSE(outcome().isOver);
    outcome().matchTime = 45; // both checks hold in the next frame when the field is empty
    spawner.isEnd = true;
    t.frame();
    EXPECT_TRUE(outcome().isOver);
    EXPECT_EQ(t.rt().settings().getInt("winNum"), alsoLosing ? 4 : 5) << "alsoLosing=" << alsoLosing;
    EXPECT_EQ(object("Canvas/winMenu").getComponent<engine::Group>()->blocksRaycasts, !alsoLosing);
    EXPECT_EQ(object("Canvas/deathMenu").getComponent<engine::Group>()->blocksRaycasts, alsoLosing);
    // Both conditions still hold during this second, so a check that ignored isOver would raise
    // winNum again on every frame.
    play(1);
    EXPECT_EQ(t.rt().settings().getInt("winNum"), alsoLosing ? 4 : 5) << "the outcome is shown once";
}
INSTANTIATE_TEST_SUITE_P(Hand, AWinRaisesWinNumOnceAndAFrameThatAlsoLosesShowsOnlyTheLoss,
                         ::testing::Values(false, true));

// A match that ends in summer while the player clears ground: every loop and the summer
// effect stop with it and stay stopped.
class TheEndOfAMatchStopsEveryLoopAndSeasonalEffect : public Hand,
                                                      public ::testing::WithParamInterface<bool> {};

// The loss case needs no crop and gets none: the setup runs for about 10 s, well inside the 40 s
// grace period.
TEST_P(TheEndOfAMatchStopsEveryLoopAndSeasonalEffect, Case) {
    bool won = GetParam();
    if (won) addCrop(true);
    auto& spawner = scene().create("EnemyIns").addComponent<game::EnemyIns>();
    calendar().terms = 6;
    calendar().season = 2;
    play(10.1f); // term 7: the summer loop and its emitter start
    auto* summer = object("BackGround").child(4)->getComponent<engine::ParticleEmitter>();
    ASSERT_TRUE(cueSource(game::cue::Summer).playing);
    ASSERT_TRUE(summer->playing);
    // Clearing is paid for in coins, so the purse is filled to let the loop start; 100 also stays
    // below the 300 that would request the rich achievement.
    purse().coin = 100;
    pointAt(object("AllGround/row0/tile00"));
    // The button stays down until the last line of the test. Clearing must therefore stop because
    // the match ended, not because the player let go.
    press(); // clearing: its loop runs
    ASSERT_TRUE(cueSource(game::cue::Clearing).playing);
    // No seed is being watered here, so the loop is started by hand. The held button keeps the
    // per-frame watering rule from stopping it, which leaves the end of the match as the cause.
    cueSource(game::cue::Watering).Play();
    if (won)
        spawner.isEnd = true;
    else
        outcome().matchTime = 45;
    t.frame();
    ASSERT_TRUE(outcome().isOver);
    // Thirty seconds is three terms' worth of time, enough to show that neither the calendar nor
    // the held button starts a loop again.
    play(30);
    for (int cue : {game::cue::Summer, game::cue::Clearing, game::cue::Watering})
        EXPECT_FALSE(cueSource(cue).playing) << "cue " << cue << (won ? " after a win" : " after a loss");
    EXPECT_FALSE(summer->playing) << (won ? "won" : "lost");
    EXPECT_TRUE(cueSource(won ? game::cue::Win : game::cue::Lose).playing);
    release();
}
INSTANTIATE_TEST_SUITE_P(Hand, TheEndOfAMatchStopsEveryLoopAndSeasonalEffect, ::testing::Values(false, true));

// A win needs both isEnd and no boss standing: the spawner may have finished while an entry in
// _boss still holds the match open.
TEST_F(Hand, NoWinWhileABossStands) {
    addCrop(true);
    auto& spawner = scene().create("EnemyIns").addComponent<game::EnemyIns>();
    spawner.isEnd = true;
    spawner._boss.emplace_back(&scene().create("boss"));
    play(1);
    EXPECT_FALSE(outcome().isOver);
}

TEST_F(Hand, ThreeHundredCoinsRequestShangyeOncePerMatch) {
    addCrop(true);
    purse().coin = 300;
    t.frame();
    EXPECT_TRUE(steam().isRich);
    EXPECT_TRUE(t.rt().achievements().unlocked("shangye"));
    // Falling to 10 and rising to 400 crosses the threshold a second time, so only the isRich flag
    // can hold back another request.
    purse().coin = 10;
    t.frame();
    // From here every request would log "连接失败", so a second one shows in the log.
    goOffline();
    testing_support::LogCapture log;
    purse().coin = 400;
    t.frames(3);
    EXPECT_FALSE(log.has("连接失败")) << "no second request";
    steam().isRich = false; // as in a new match
    t.frame();
    EXPECT_TRUE(log.has("连接失败")) << "the check above sees a request";
}

// The animator flag and the cue are set directly, without a seed under the pointer, so the test
// sees just the rule that ends watering.
TEST_F(Hand, WateringStopsWheneverThePrimaryButtonIsNotHeld) {
    auto* anim = clearing().anim.get();
    ASSERT_NE(anim, nullptr);
    anim->SetBool("isWater", true);
    cueSource(game::cue::Watering).Play();
    t.rt().input().press(engine::Button::Primary);
    t.frame();
    EXPECT_TRUE(anim->GetBool("isWater")) << "held: left alone";
    t.rt().input().release(engine::Button::Primary);
    t.frame();
    EXPECT_FALSE(anim->GetBool("isWater"));
    EXPECT_FALSE(cueSource(game::cue::Watering).playing);
}

TEST_F(Hand, CarryConsistency) {
    checkCarry = false; // the fields are set by hand here, out of step on purpose
    auto& seed = scene().create("seed");
    // A carry is the plant reference and havePlant together. With the flag false, the next frame
    // must clear the reference rather than raise the flag.
    hand().plant = &seed;
    hand().havePlant = false;
    t.frame();
    EXPECT_EQ(hand().plant.get(), nullptr) << "a stale carry ref is dropped";

    hand().plant = &seed;
    hand().havePlant = true;
    t.frame();
    EXPECT_TRUE(hand().havePlant);
    // Here the flag is true and the object disappears, the opposite mismatch: havePlant has to
    // fall with it, or the hand would stay busy with nothing in it.
    scene().remove(&seed);
    t.frames(2);
    EXPECT_FALSE(hand().havePlant) << "a removed carried object ends the carry";
}

// The hand rests at the origin until the first press, whatever the pointer does. That press
// switches following on, and on desktops releasing the button does not switch it off.
TEST_F(Hand, FollowsThePointerFromTheFirstPress) {
    t.rt().input().pointerWorld = {2, 1, 0};
    t.frame();
    EXPECT_EQ(object("Hand").position(), (engine::Vec3{0, 0, 0}));
    t.rt().input().press(engine::Button::Primary);
    t.frame();
    t.rt().input().release(engine::Button::Primary);
    t.rt().input().pointerWorld = {-3, 2, 0};
    t.frame();
    EXPECT_EQ(object("Hand").position(), (engine::Vec3{-3, 2, 0})) << "desktop mode keeps following";
}

TEST_F(Hand, ErrorAndHideBarSequences) {
    auto& bar = *clearing().ProgressBar.get();
    bar.setActive(true);
    bar.getComponent<engine::Group>()->alpha = 1;
    // A nonzero held time is needed to show at the end that hiding the bar also resets it.
    clearing().heldTime = 0.5f;
    clearing().Error();
    EXPECT_TRUE(clearing().isError);
    EXPECT_TRUE(cueSource(game::cue::Refused).playing);
    // Hiding is delayed: the bar is still active 0.25 s after the call and gone by 0.35 s.
    clearing().HideBar();
    play(0.25f);
    EXPECT_TRUE(bar.activeSelf());
    play(0.1f);
    EXPECT_FALSE(bar.activeSelf());
    EXPECT_FLOAT_EQ(clearing().heldTime, 0);
}

} // namespace
