// Shop cards and carrying: buying, refusing, cancelling, and both input modes.
#include "support/game_scene_fixture.h"

#include "engine/physics/collider.h"
#include "engine/ui/text.h"

#include "game/crops/seed.h"
#include "game/flow/follow_mouse.h"
#include "game/market/move_obj.h"
#include "game/market/price.h"

namespace {

using testing_support::GameScene;

// Each test drives the hand with pointAt, press, release and click, then reads the result from the
// purse, the card's isGet flag, the hand and the number of Seed objects in the scene. A purchase
// or a cancel has to change these together, so most tests check several of them.
class Cards : public GameScene {
protected:
    void SetUp() override {
        GameScene::SetUp();
        addCrop(true);
    }
    // The component is dereferenced unchecked, so the name must belong to an object under Canvas
    // that has a MoveObj.
    game::MoveObj& card(const std::string& name) {
        return *object("Canvas/" + name).getComponent<game::MoveObj>();
    }
    // Null when the hand holds nothing, so assert on it before using the result.
    engine::GameObject* carried() { return hand().plant.get(); }
    std::size_t seeds() { return scene().findObjectsOfType<game::Seed>().size(); }
    // Only the hand's flag changes; touches are still simulated with the Primary button. Call it
    // before the first press of a test.
    void touchMode() { hand().isMobile = true; }
};

TEST_F(Cards, PriceFollowsSeasonAndYear) {
    // Season 0 of year 0 leaves the base alone (8 stays 8). With base 10 in year 1, going from
    // season 1 to season 2 raises the price from 14 to 16.
    struct Case {
        int base, season, year, price;
    } cases[] = {{10, 1, 1, 14}, {7, 3, 0, 12}, {10, 2, 1, 16}, {8, 0, 0, 8}};
    for (auto& c : cases)
        EXPECT_EQ(game::seasonalPrice(c.base, c.season, c.year), c.price);
    EXPECT_EQ(card("card_wheat").price, 8);
    t.frame();
    EXPECT_EQ(object("Canvas/card_wheat").child(2)->getComponent<engine::Text>()->text, "8");
}

TEST_F(Cards, APurseEqualToThePriceBuysOnceAndTheSeedIsCarriedFromTheNextFrame) {
    // Exactly the wheat's price, the boundary case: 8 - 8 leaves 0, so a purse equal to the price
    // must be accepted.
    purse().coin = 8;
    pointAt(object("Canvas/card_wheat"));
    press();
    EXPECT_EQ(purse().coin, 0);
    EXPECT_TRUE(hand().havePlant);
    EXPECT_TRUE(card("card_wheat").isGet);
    play(0.5f); // still held: one purchase per hold, and the carry is not dropped
    EXPECT_TRUE(hand().havePlant);
    ASSERT_NE(carried(), nullptr);
    EXPECT_EQ(seeds(), 1u);
    release();
    press();
    EXPECT_EQ(seeds(), 1u) << "a carried seed blocks the next purchase";
}

TEST_F(Cards, ShortOfCoinsRefusesWithTheCueAFlashOfThePriceAndChangesNothing) {
    t.rt().settings().setInt("screenShake", 0); // the flash shows without the shake
    // One coin below the wheat's price of 8, the nearest amount that must be refused.
    purse().coin = 7;
    pointAt(object("Canvas/card_wheat"));
    press();
    EXPECT_EQ(cueSource(game::cue::Refused).playCount, 1);
    EXPECT_EQ(purse().coin, 7);
    EXPECT_FALSE(hand().havePlant);
    EXPECT_FALSE(card("card_wheat").isGet);
    auto* price = card("card_wheat").priceLabelObject();
    ASSERT_NE(price, nullptr);
    // Checked straight after the press because the swelling is brief: half a second later the
    // scale must be 1 again.
    EXPECT_GT(price->localScale.get().x, 1.3f) << "the price swells";
    play(0.5f);
    EXPECT_FLOAT_EQ(price->localScale.get().x, 1) << "and is back to its size";
}

TEST_F(Cards, TwoCardsUnderTheHandSellOnlyOnce) {
    purse().coin = 100;
    pointAt(object("Canvas/card_twin_a"));
    press();
    t.frame();
    EXPECT_EQ(seeds(), 1u);
    // Exactly one of the two is taken; which one wins is left open.
    EXPECT_NE(card("card_twin_a").isGet, card("card_twin_b").isGet);
}

struct CancellingRefundsWhatWasPaidAndFreesTheCardCase {
    const char* name;
    bool halved;
};
const CancellingRefundsWhatWasPaidAndFreesTheCardCase kCancellingRefundsWhatWasPaidAndFreesTheCardCases[] = {
    {"full price", false}, {"sale price", true}};
class CancellingRefundsWhatWasPaidAndFreesTheCard
    : public Cards,
      public ::testing::WithParamInterface<CancellingRefundsWhatWasPaidAndFreesTheCardCase> {};

TEST_P(CancellingRefundsWhatWasPaidAndFreesTheCard, Case) {
    const CancellingRefundsWhatWasPaidAndFreesTheCardCase& c = GetParam();
    auto& wheat = card("card_wheat");
    // Halved before the purchase, so 4 is paid instead of 8 and 4 must come back; refunding the
    // seasonal price would leave the purse 4 too high.
    if (c.halved) wheat.price /= 2;
    int before = purse().coin;
    pointAt(object("Canvas/card_wheat"));
    click();
    t.frame();
    // Without this stop a purchase that never happened would pass the refund check below, as the
    // purse would still equal its starting amount.
    ASSERT_EQ(purse().coin, before - wheat.price) << c.name;
    click(engine::Button::Secondary);
    t.frame();
    EXPECT_EQ(purse().coin, before) << c.name;
    EXPECT_EQ(seeds(), 0u) << c.name;
    EXPECT_FALSE(wheat.isGet) << c.name;
    EXPECT_FALSE(hand().havePlant) << c.name;
}
INSTANTIATE_TEST_SUITE_P(Cards, CancellingRefundsWhatWasPaidAndFreesTheCard,
                         ::testing::ValuesIn(kCancellingRefundsWhatWasPaidAndFreesTheCardCases));

TEST_F(Cards, ASeedFromARemovedCardGetsNoRefundAndStaysOnTheHand) {
    pointAt(object("Canvas/card_wheat"));
    click();
    t.frame();
    // Read after the purchase, so an unchanged purse later means nothing was refunded.
    int coins = purse().coin;
    scene().remove(&object("Canvas/card_wheat"));
    t.frame();
    click(engine::Button::Secondary);
    t.frames(2);
    EXPECT_EQ(purse().coin, coins);
    EXPECT_EQ(seeds(), 1u);
    EXPECT_TRUE(scene().findObjectOfType<game::FollowMouse>()->isCarried) << "it keeps following";
}

TEST_F(Cards, TouchModeBuysOnTouchParksOnReleaseAndCancelsOffAPlot) {
    touchMode();
    int before = purse().coin;
    // A touch that begins on the card buys at once.
    t.rt().input().press(engine::Button::Primary);
    pointAt(object("Canvas/card_wheat"));
    EXPECT_TRUE(card("card_wheat").isGet);
    EXPECT_EQ(purse().coin, before - 8);
    // Releasing away from a free plot hands the seed back.
    release();
    t.frame();
    EXPECT_EQ(purse().coin, before);
    EXPECT_EQ(seeds(), 0u);
    EXPECT_FALSE(card("card_wheat").isGet);
    EXPECT_EQ(object("Hand").position(), game::Hand::kParkPosition) << "released over the card";
    EXPECT_FALSE(hand().isFollow);
}

TEST_F(Cards, TouchModeTouchingASecondCardCancelsTheFirstPurchase) {
    touchMode();
    int before = purse().coin;
    // The button stays down for the whole test: one touch slides from the wheat to the carrot with
    // no release between them.
    t.rt().input().press(engine::Button::Primary);
    pointAt(object("Canvas/card_wheat"));
    ASSERT_TRUE(card("card_wheat").isGet);
    pointAt(object("Canvas/card_carrot"));
    t.frame();
    EXPECT_FALSE(card("card_wheat").isGet) << "the wheat went back";
    EXPECT_TRUE(card("card_carrot").isGet) << "and the held touch buys the carrot";
    // The wheat's 8 coins are paid and returned, so only the carrot's price is missing from the
    // starting amount.
    EXPECT_EQ(purse().coin, before - card("card_carrot").price);
    EXPECT_EQ(seeds(), 1u);
}

} // namespace
