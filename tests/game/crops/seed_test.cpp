// Seeds: preview, sowing, growing with and without water, seasons, pick-up and re-sowing.
#include "support/game_scene_fixture.h"

#include "engine/media/animator.h"
#include "engine/physics/collider.h"

#include "game/combat/shoot.h"
#include "game/crops/plant_ground.h"
#include "game/crops/seed.h"
#include "game/flow/follow_mouse.h"
#include "game/market/move_obj.h"

namespace {

using testing_support::GameScene;

// A seed passes from a shop card into the hand, then onto a plot, where a crop at last takes its
// place. The helpers buy and sow with the pointer, so the tests go through the same steps as a
// player and then read the state that hand, plot and seed keep.
class Seeds : public GameScene {
protected:
    void SetUp() override {
        GameScene::SetUp();
        // A standing crop keeps the match from ending while a test plays on.
        addCrop(true);
    }
    engine::GameObject& plot() { return object("plot_start"); }
    game::PlantGround& plotState(const std::string& name = "plot_start") {
        return *object(name).getComponent<game::PlantGround>();
    }
    // Buys from a card and returns the carried seed.
    game::Seed& buy(const std::string& cardName) {
        // One frame runs after the click before the hand is read. A failed purchase throws,
        // because GoogleTest's ASSERT macros return without a value and cannot be used in a
        // function that returns a reference.
        pointAt(object("Canvas/" + cardName));
        click();
        t.frame();
        auto* carried = hand().plant.get();
        if (!carried) throw std::runtime_error("could not buy from " + cardName);
        return *carried->getComponent<game::Seed>();
    }
    // The pointer stays on the plot afterwards, so a later click or press acts on this seed
    // without pointing again. Whether the sowing took is left to the caller to check.
    game::Seed& buyAndSow(const std::string& cardName) {
        auto& seed = buy(cardName);
        pointAt(plot());
        click();
        return seed;
    }
    engine::GameObject* cropOn(const std::string& plotName = "plot_start") {
        // A plot's plant is first the seed and later the crop, so a taken plot is not enough: a
        // seed still growing gives null, just as an empty plot does.
        auto* held = plotState(plotName).plant.get();
        return held && held->getComponent<game::Plant>() ? held : nullptr;
    }
};

TEST_F(Seeds, SowingABoughtSeedOnAFreePlot) {
    auto& seed = buy("card_wheat");
    pointAt(plot());
    auto* preview = seed._shadow.get();
    ASSERT_NE(preview, nullptr) << "a preview over a free plot";
    EXPECT_EQ(preview->position(), game::PlantGround::standPosition(plot()));
    click();
    EXPECT_TRUE(seed.isplant);
    EXPECT_EQ(plotState().plant.get(), &seed.gameObject());
    EXPECT_EQ(seed.gameObject().position(), game::PlantGround::standPosition(plot()));
    EXPECT_FALSE(hand().havePlant);
    EXPECT_EQ(seed._shadow.get(), nullptr);
    EXPECT_NE(seed._growBar.get(), nullptr);
    EXPECT_EQ(steam().plantNum, 1);
    EXPECT_TRUE(cueSource(game::cue::Plant).playing);
    EXPECT_EQ(seed.gameObject().getComponent<engine::Animator>()->triggerCount("attack"), 1);
    auto& card = object("Canvas/card_wheat");
    EXPECT_FALSE(card.getComponent<engine::Collider>()->enabled) << "the card is spent";
    // The link to the card is cleared on sowing, which leaves a later re-sowing no card to act on.
    EXPECT_EQ(seed.gameObject().getComponent<game::FollowMouse>()->card.get(), nullptr);
}

TEST_F(Seeds, AnOccupiedPlotKeepsThePreviewWhereItWasAndRefusesTheSeed) {
    buyAndSow("card_wheat");
    auto& second = buy("card_carrot");
    pointAt(object("plot_second"));
    auto* preview = second._shadow.get();
    ASSERT_NE(preview, nullptr);
    // The free second plot gave the preview a place first. Its position is copied before the
    // pointer moves on, so the checks below can tell a preview that stayed from one that moved.
    engine::Vec3 where = preview->position();
    pointAt(plot());
    EXPECT_EQ(second._shadow.get(), preview);
    EXPECT_EQ(preview->position(), where) << "over an occupied plot the preview stays put";
    click();
    EXPECT_FALSE(second.isplant);
    EXPECT_NE(plotState().plant.get(), &second.gameObject());
}

TEST_F(Seeds, AWheatSeedGrowsIntoItsCropOnThePlot) {
    auto& seed = buyAndSow("card_wheat");
    // The seed's object goes away during this test, after which the plain reference must not be
    // used; the Ref turns false instead.
    engine::Ref<> seedRef(&seed.gameObject());
    // This seed takes 2 s to grow, so there is no crop at 1.9 s and there is one at 2.1 s.
    play(1.9f);
    EXPECT_EQ(cropOn(), nullptr);
    play(0.2f);
    auto* crop = cropOn();
    ASSERT_NE(crop, nullptr);
    EXPECT_TRUE(crop->getComponent<game::Plant>()->isplant);
    EXPECT_EQ(crop->position(), game::PlantGround::standPosition(plot()));
    play(1.1f);
    EXPECT_FALSE(seedRef) << "the seed is gone a second after growing";
    // The crop from SetUp registered earlier, so the new one stands last.
    EXPECT_EQ(registry().crops.back().get(), crop);
}

TEST_F(Seeds, ASeedThatNeedsWaterWaitsUntilTheHandWatersIt) {
    auto& seed = buyAndSow("card_thirsty");
    ASSERT_TRUE(seed.needWater);
    // By 1.2 s the growing bar has given way to the water bar, and the seed stays in that state
    // until it is watered.
    play(1.2f);
    EXPECT_TRUE(seed.canWater);
    EXPECT_NE(seed._waterBar.get(), nullptr);
    EXPECT_EQ(seed._growBar.get(), nullptr);
    play(5);
    EXPECT_EQ(cropOn(), nullptr) << "no water, no crop";
    // It cannot be picked up while it waits.
    click();
    EXPECT_TRUE(seed.isplant);
    // The pointer still rests on the plot. The hold lasts 0.5 + 0.55 = 1.05 s in all and is
    // checked about halfway, while the animation and the sound are running.
    press();
    play(0.5f);
    EXPECT_TRUE(clearing().anim->GetBool("isWater"));
    EXPECT_TRUE(cueSource(game::cue::Watering).playing);
    play(0.55f);
    release();
    t.frame();
    EXPECT_NE(cropOn(), nullptr);
}

TEST_F(Seeds, SummerWatersWaitingSeedsAndAutumnHalvesGrowth) {
    calendar().season = 2; // summer
    auto& seed = buyAndSow("card_thirsty");
    // With the hand off the plot, the season is what has to water the seed.
    pointAt({-8, -8, 0}); // the hand leaves
    play(1.2f);
    ASSERT_TRUE(seed.canWater);
    play(1.1f);
    EXPECT_NE(cropOn(), nullptr) << "watered by the summer without the hand";

    calendar().season = 3; // autumn
    auto& autumn = buy("card_wheat");
    EXPECT_FLOAT_EQ(autumn.growTimer, 1) << "bought in autumn: half of 2 s";
    // The season changes back before the next seed is made, so the two wheat seeds differ in the
    // season of their creation.
    calendar().season = 2;
    auto* other = spawn("seeds/wheat", {10, 10, 0});
    EXPECT_FLOAT_EQ(other->getComponent<game::Seed>()->growTimer, 2) << "made in summer keeps the full time";
}

TEST_F(Seeds, PickingUpAndResowingKeepsProgressWithoutCardEffects) {
    auto& seed = buyAndSow("card_wheat");
    click(); // within 0.2 s of sowing: refused
    EXPECT_TRUE(seed.isplant);
    // Long enough to pass the 0.2 s in which a pick-up is refused, short enough that the 2 s seed
    // is not yet a crop.
    play(0.5f);
    float left = seed._growTimer;
    click();
    EXPECT_FALSE(seed.isplant) << "picked up";
    EXPECT_TRUE(hand().havePlant);
    play(0.5f);
    EXPECT_FLOAT_EQ(seed._growTimer, left) << "no growth in the hand";
    pointAt(object("plot_second"));
    click();
    EXPECT_TRUE(seed.isplant);
    EXPECT_EQ(plotState("plot_second").plant.get(), &seed.gameObject());
    EXPECT_EQ(plotState().plant.get(), nullptr);
    EXPECT_EQ(steam().plantNum, 1) << "a re-sowing is not counted";
    // The trigger fires once for each of the two sowings, unlike the plant count, which stays at
    // 1.
    EXPECT_EQ(seed.gameObject().getComponent<engine::Animator>()->triggerCount("attack"), 2);
}

TEST_F(Seeds, TheThirtiethFirstSowingUnlocksNongmangOnce) {
    // From 28 the wheat makes 29 and logs nothing, and the carrot makes 30. Offline, the unlock
    // shows as a single logged line, which is what the test looks for.
    steam().plantNum = 28;
    goOffline();
    testing_support::LogCapture log;
    buyAndSow("card_wheat");
    EXPECT_TRUE(log.lines.empty());
    buy("card_carrot");
    pointAt(object("plot_second"));
    click();
    EXPECT_EQ(steam().plantNum, 30);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"连接失败"}));
}

TEST_F(Seeds, WaterChanceIsTheDrawUpToThePercentage) {
    struct Case {
        const char* seed; // waterPercent 0, 100 and 30
        int lo, hi;       // how many of 200 seeds need water
    } cases[] = {{"seeds/wheat", 0, 0}, {"seeds/thirsty", 200, 200}, {"seeds/sometimes", 40, 80}};
    // At 30 percent the expected count is 200 x 0.3 = 60 with a standard deviation of about 6.5,
    // so 40 to 80 leaves roughly three deviations on either side. At 0 and 100 percent nothing is
    // left to chance and the bounds are exact.
    for (auto& c : cases) {
        int thirsty = 0;
        for (int i = 0; i < 200; ++i) {
            auto* s = spawn(c.seed, {30, 30, 0});
            thirsty += s->getComponent<game::Seed>()->needWater;
            scene().remove(s);
        }
        EXPECT_GE(thirsty, c.lo) << c.seed;
        EXPECT_LE(thirsty, c.hi) << c.seed;
    }
}

TEST_F(Seeds, CarrotAndMooliHelpEachOtherWhenSown) {
    // A grown mooli and a grown carrot on the field, then a bought carrot and mooli are sown.
    auto* mooli = spawn("crops/mooli_1", {20, 0, 0});
    auto* carrot = spawn("crops/carrot_1", {22, 0, 0});
    // One frame lets both crops register before anything is sown.
    t.frame();
    auto* mp = mooli->getComponent<game::Plant>();
    auto* cs = carrot->getComponent<game::Shoot>();
    float health = mp->health;
    purse().coin = 100;
    buyAndSow("card_carrot");
    EXPECT_FLOAT_EQ(mp->health, health + 2);
    // The limit has to match the raised value too, or the bonus would lift health above it.
    EXPECT_FLOAT_EQ(mp->fullHealth, health + 2);
    buy("card_mooli");
    pointAt(object("plot_second"));
    click();
    // The help differs by direction: a sown carrot gives the mooli health, a sown mooli gives the
    // carrot damage.
    EXPECT_FLOAT_EQ(cs->extraDamage, 0.1f);
}

} // namespace
