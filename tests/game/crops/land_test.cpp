// Clearing wild ground into plots: the held press, its price, its bar and its refusals.
#include "support/game_scene_fixture.h"

#include "engine/media/animator.h"
#include "engine/media/sprite.h"
#include "engine/ui/text.h"

#include "game/crops/ground.h"
#include "game/crops/plant_ground.h"
#include "game/frontend/price_cue.h"

namespace {

using testing_support::GameScene;

// Every set-up adds a crop, including the repeated ones inside a test, since those calls reach
// this override. The wild tile is looked up by its path on each call, so it can be asked for only
// until it is cleared; after that the plot in its place is found by position.
class Clearing : public GameScene {
protected:
    void SetUp() override {
        GameScene::SetUp();
        addCrop(true); // keep the match alive past 40 s
    }
    engine::GameObject& tile() { return object("AllGround/row0/tile00"); }
    // Compares by distance with a small tolerance instead of exact equality, and gives null when
    // no plot stands there.
    engine::GameObject* plotAt(engine::Vec3 p) {
        for (auto* plot : scene().findAllWithTag("plantGround"))
            if (engine::distance(plot->position(), p) < 0.01f) return plot;
        return nullptr;
    }
    int refusals() { return cueSource(game::cue::Refused).playCount; }
};

TEST_F(Clearing, HoldingLongEnoughReplacesTheTileByAPlotAndRaisesThePrice) {
    engine::Vec3 at = tile().position();
    pointAt(tile());
    press();
    play(0.9f);
    EXPECT_EQ(purse().coin, 20) << "charged only when the bar completes";
    EXPECT_TRUE(clearing().ProgressBar->activeSelf());
    EXPECT_TRUE(cueSource(game::cue::Clearing).playing);
    play(0.2f);
    EXPECT_EQ(purse().coin, 10);
    EXPECT_EQ(clearing().creatPrice, 15);
    t.frame();
    EXPECT_NE(plotAt(at), nullptr);
    EXPECT_EQ(scene().find("AllGround/row0/tile00"), nullptr);
    EXPECT_EQ(steam().groundNum, 3) << "two plots stood in the scene, one more now";
}

TEST_F(Clearing, PricesRiseByFiveUpToNinetyNine) {
    purse().coin = 100000;
    scene().remove(&calendar().gameObject()); // no term income in the sums
    std::vector<int> paid;
    engine::Vec3 at{-8, -2, 0};
    for (int i = 0; i < 20; ++i) {
        auto* wild = spawn("field/wild_tile", at);
        ASSERT_NE(wild, nullptr);
        pointAt(at);
        int before = purse().coin;
        press();
        play(1.1f);
        release();
        paid.push_back(before - purse().coin);
        // The plot that replaced the tile goes, so the next tile can take its place; the
        // bar of the last clearing hides before the next one starts.
        scene().remove(plotAt(at));
        pointAt({-8, -4, 0});
        play(0.5f);
    }
    std::vector<int> expected{10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 85, 90, 95, 99, 99};
    EXPECT_EQ(paid, expected);
}

TEST_F(Clearing, CompletesWhenTheHoldEqualsTheClearingTime) {
    clearing().clearingTime = 0.25f;
    pointAt(tile());
    t.rt().input().press(engine::Button::Primary);
    t.frames(3, 0.0625f); // 0.1875 s, exact in binary
    EXPECT_EQ(purse().coin, 20);
    t.frame(0.0625f); // 0.25 s
    EXPECT_EQ(purse().coin, 10);
}

// The price stands up and to the left of the pointer, clear of the glove that hangs below and
// to the right of it, wherever on the tile the hand is.
struct PriceLabelOffsetAndColourCase {
    int price, coins;
    float dx;
    engine::Vec3 onTile; // where on the tile the hand is
    engine::Color colour;
};
const PriceLabelOffsetAndColourCase kPriceLabelOffsetAndColourCases[] = {
    {9, 20, -0.5f, {0, 0, 0}, {0, 0, 0, 1}},
    {10, 20, -0.62f, {0.3f, -0.3f, 0}, {0, 0, 0, 1}},
    {10, 9, -0.62f, {-0.3f, 0.3f, 0}, {1, 0, 0, 1}}};
class PriceLabelOffsetAndColour : public Clearing,
                                  public ::testing::WithParamInterface<PriceLabelOffsetAndColourCase> {};

TEST_P(PriceLabelOffsetAndColour, Case) {
    const PriceLabelOffsetAndColourCase& c = GetParam();
    clearing().creatPrice = c.price;
    purse().coin = c.coins;
    auto& shortMark = scene().create("short", clearing().creatPriceUI.get());
    shortMark.setActive(false);
    clearing().creatPriceUI.get()->addComponent<game::PriceMarks>().shortMark = &shortMark;
    pointAt(tile().position() + c.onTile);
    t.frame(); // the label follows the hand's contact
    auto* label = clearing().creatPriceUI.get();
    ASSERT_TRUE(label->activeSelf());
    EXPECT_EQ(shortMark.activeSelf(), c.coins < c.price) << "the crossed coin says it by shape";
    engine::Vec3 handAt = hand().gameObject().position();
    EXPECT_FLOAT_EQ(label->position().x, handAt.x + c.dx) << c.price;
    EXPECT_FLOAT_EQ(label->position().y, handAt.y + 0.24f) << "above the pointer";
    EXPECT_EQ(label->getComponent<engine::Text>()->text, std::to_string(c.price));
    EXPECT_EQ(label->getComponent<engine::Text>()->color, c.colour) << c.price << "/" << c.coins;
}
INSTANTIATE_TEST_SUITE_P(Clearing, PriceLabelOffsetAndColour,
                         ::testing::ValuesIn(kPriceLabelOffsetAndColourCases));

TEST_F(Clearing, ReleasingDrainsThreeTimesAsFastAndAResumeKeepsWhatIsLeft) {
    pointAt(tile());
    press();
    play(0.5f);
    float held = clearing().heldTime;
    release();
    play(0.1f); // 7 frames without the button drain 7 x 3 frame times
    EXPECT_NEAR(clearing().heldTime, held - 7 * 3 / 60.0f, 1e-4);
    press();
    play(0.85f); // a fresh hold would need the full second
    EXPECT_EQ(purse().coin, 10);

    // Waiting longer empties the bar, which is then hidden.
    auto& next = object("AllGround/row0/tile01");
    pointAt(next);
    press();
    play(0.3f);
    release();
    play(0.6f);
    EXPECT_FLOAT_EQ(clearing().heldTime, 0);
    EXPECT_FALSE(clearing().ProgressBar->activeSelf());
}

TEST_F(Clearing, MovingToANeighbouringTileDropsTheProgress) {
    pointAt(tile());
    press();
    play(0.6f);
    pointAt(object("AllGround/row0/tile01"));
    EXPECT_LT(clearing().heldTime, 0.1f);
    play(0.6f);
    EXPECT_EQ(purse().coin, 20) << "a fresh second of holding is needed";
}

TEST_F(Clearing, ShortOfCoinsRefusesOncePerPressAndFlashesThePrice) {
    t.rt().settings().setInt("screenShake", 0); // the flash shows without the shake
    purse().coin = 5;
    pointAt(tile());
    press();
    EXPECT_GT(clearing().creatPriceUI->localScale.get().x, 1.3f) << "the price swells";
    play(1.5f);
    EXPECT_FLOAT_EQ(clearing().creatPriceUI->localScale.get().x, 1);
    EXPECT_EQ(refusals(), 1);
    EXPECT_EQ(purse().coin, 5);
    EXPECT_FLOAT_EQ(clearing().heldTime, 0) << "no progress without coins";
    release();
    press();
    EXPECT_EQ(refusals(), 2) << "a new press refuses again";
}

TEST_F(Clearing, APlotIsNeverCleared) {
    auto& plot = object("plot_start");
    pointAt(plot);
    press();
    play(2);
    EXPECT_EQ(purse().coin, 20);
    EXPECT_FALSE(clearing().ProgressBar->activeSelf());
}

TEST_F(Clearing, TheTwentyEighthPlotUnlocksKaikenOnce) {
    goOffline();
    testing_support::LogCapture log;
    // Two plots stood in the scene at the start.
    for (int i = 3; i <= 29; ++i) {
        spawn("field/plot", {20.0f + i, 20, 0});
        EXPECT_EQ(log.lines.size(), i >= 28 ? 1u : 0u) << "plot " << i;
    }
}

} // namespace
