// Carrying through the hand's operations: whatever the player does, the hand carries at most
// one thing, a cancelled seed or crop goes back to its plot, and no plot is left thinking it is
// empty under a crop. The fixture checks the one-carry rule after every frame.
#include "support/game_scene_fixture.h"

#include "game/crops/plant_ground.h"
#include "game/crops/seed.h"
#include "game/market/move_obj.h"

namespace {

using testing_support::GameScene;

class Carrying : public GameScene {
protected:
    void SetUp() override {
        GameScene::SetUp();
        addCrop(true); // keep the match alive
    }
    game::PlantGround& plot(const std::string& name) {
        return *object(name).getComponent<game::PlantGround>();
    }
    game::Seed& buyAndSow(const std::string& cardName, const std::string& plotName) {
        pointAt(object("Canvas/" + cardName));
        click();
        t.frame();
        auto& seed = *hand().plant.get()->getComponent<game::Seed>();
        pointAt(object(plotName));
        click();
        return seed;
    }
    // Touch mode: the finger goes down, and frames run until the hand has lifted something.
    void touchUntilCarrying(const std::string& plotName) {
        hand().isMobile = true;
        t.rt().input().press(engine::Button::Primary);
        hand().isFollow = true;
        t.rt().input().pointerWorld = object(plotName).position();
        for (int i = 0; i < 10 && !hand().havePlant; ++i)
            t.frame();
        ASSERT_TRUE(hand().havePlant) << "the touch lifts what stands on " << plotName;
    }
    void expectStandingOn(const std::string& plotName, engine::GameObject& o) {
        EXPECT_EQ(plot(plotName).plant.get(), &o) << plotName << " names it";
        auto* crop = o.getComponent<game::Plant>();
        auto* seed = o.getComponent<game::Seed>();
        EXPECT_TRUE(crop ? crop->isplant : seed->isplant);
        EXPECT_FALSE(o.getComponent<game::FollowMouse>()->isCarried);
        EXPECT_EQ(o.position(), game::PlantGround::standPosition(object(plotName)));
        EXPECT_FALSE(hand().havePlant);
    }
};

TEST_F(Carrying, ACancelledCropGoesBackToItsPlotAndTheHandIsFreeForTheNextThing) {
    auto& wheat = plantOn("plot_start", "crops/wheat_1");
    pointAt(object("plot_start"));
    click();
    ASSERT_TRUE(hand().havePlant);
    pointAt({0, -1, 0});
    click(engine::Button::Secondary);
    t.frame();
    expectStandingOn("plot_start", wheat.gameObject());
    // Buying now carries the seed alone.
    pointAt(object("Canvas/card_wheat"));
    click();
    t.frames(3);
    EXPECT_TRUE(hand().havePlant);
    EXPECT_NE(hand().plant.get(), &wheat.gameObject());
    EXPECT_TRUE(wheat.isplant);
    EXPECT_EQ(plot("plot_start").plant.get(), &wheat.gameObject());
}

TEST_F(Carrying, ACancelledRePickedSeedGoesBackToItsPlotKeepingItsGrowth) {
    auto& seed = buyAndSow("card_wheat", "plot_start");
    play(0.5f);
    click(); // lift it again
    ASSERT_TRUE(hand().havePlant);
    float left = seed._growTimer;
    pointAt({0, -1, 0});
    click(engine::Button::Secondary);
    t.frame();
    expectStandingOn("plot_start", seed.gameObject());
    EXPECT_NEAR(seed._growTimer, left, 0.05f) << "growth resumes where it stopped";
    EXPECT_NE(seed._growBar.get(), nullptr) << "its growth bar is back";
    EXPECT_EQ(steam().plantNum, 1) << "a put-back is no sowing";
}

TEST_F(Carrying, TouchReleaseOverACropOfAnotherKindSendsTheCarriedCropHome) {
    auto& wheat = plantOn("plot_start", "crops/wheat_1");
    plantOn("plot_second", "crops/carrot_1");
    touchUntilCarrying("plot_start");
    pointAt(object("plot_second")); // still held: the preview showed on the way
    ASSERT_NE(wheat._shadow.get(), nullptr);
    release();
    t.frame();
    expectStandingOn("plot_start", wheat.gameObject());
    EXPECT_NE(plot("plot_second").plant.get(), nullptr) << "the carrot stays";
}

// A quick tap lifts the crop in one frame and lets go in the next, while the plot's pick-up
// is still in flight: the crop must end up standing on a plot that knows it.
class ATouchTapOnACropLeavesItStandingOnAPlotThatKnowsIt : public Carrying,
                                                           public ::testing::WithParamInterface<const char*> {
};

TEST_P(ATouchTapOnACropLeavesItStandingOnAPlotThatKnowsIt, Case) {
    const char* crop = GetParam();
    SCOPED_TRACE(crop);
    auto& c = plantOn("plot_start", crop);
    touchUntilCarrying("plot_start");
    release();
    t.frames(3);
    expectStandingOn("plot_start", c.gameObject());
}
// With and without a next level.
INSTANTIATE_TEST_SUITE_P(Carrying, ATouchTapOnACropLeavesItStandingOnAPlotThatKnowsIt,
                         ::testing::Values("crops/wheat_1", "crops/potato_1"));

TEST_F(Carrying, ASeedLiftedInTheFrameItsCountdownEndsGrowsOnlyWhereItIsSownAgain) {
    auto& seed = buyAndSow("card_wheat", "plot_start");
    for (int i = 0; i < 400 && seed._growTimer > 0; ++i)
        t.frame();
    ASSERT_FALSE(seed.isGrow);
    press(); // the plot lifts the seed before it would grow in this frame
    EXPECT_TRUE(hand().havePlant);
    EXPECT_FALSE(seed.isGrow) << "no crop at the pointer";
    release();
    t.frames(5);
    EXPECT_EQ(plot("plot_start").plant.get(), nullptr);
    EXPECT_TRUE(scene().findObjectsOfType<game::Plant>().size() == 1u) << "only the keep-alive crop";
    pointAt(object("plot_second"));
    click();
    t.frames(2);
    auto* grown = plot("plot_second").plant.get();
    ASSERT_NE(grown, nullptr);
    ASSERT_NE(grown->getComponent<game::Plant>(), nullptr) << "it grew on the plot it was sown on";
    EXPECT_EQ(grown->position(), game::PlantGround::standPosition(object("plot_second")));
    EXPECT_EQ(plot("plot_start").plant.get(), nullptr);
}

TEST_F(Carrying, AMergeTheFrameAfterALiftLeavesBothPlotsRight) {
    plantOn("plot_start", "crops/wheat_1");
    plantOn("plot_second", "crops/wheat_1");
    touchUntilCarrying("plot_start");
    // The finger slides to the other wheat and lets go there.
    pointAt(object("plot_second"));
    release();
    t.frames(2);
    auto* merged = plot("plot_second").plant.get();
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->name, "wheat_2(Clone)");
    EXPECT_EQ(plot("plot_start").plant.get(), nullptr);
    EXPECT_FALSE(hand().havePlant);
    // The freed plot takes a new seed.
    hand().isMobile = false;
    auto& seed = buyAndSow("card_carrot", "plot_start");
    EXPECT_TRUE(seed.isplant);
    EXPECT_EQ(plot("plot_start").plant.get(), &seed.gameObject());
}

} // namespace
