// The shop row, its refresh button and the HUD toggle, driven through real frames.
#include "support/game_scene_fixture.h"

#include "engine/physics/collider.h"
#include "engine/ui/group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

#include "game/frontend/price_cue.h"
#include "game/market/move_obj.h"
#include "game/market/plant_choose.h"
#include "game/market/progress_panel.h"
#include "game/market/refresh.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace {

using testing_support::GameScene;

// Deals cards into a shop row and checks what the player pays, sees and can touch, from the
// refresh through the timed reveal to buying and sowing. Refresh takes the coins at once, the
// following frames replace the cards, and the reveal then shows them one after another. Tests that
// refresh repeatedly must wait for that reveal, since a refresh during a deal is ignored. A second
// fixture adds the refresh button and the sliding panels, and the last test checks the year and
// boss texts without a scene.
class ShopRow : public GameScene {
protected:
    game::PlantChoose* row = nullptr;

    void SetUp() override {
        GameScene::SetUp();
        addCrop(true); // a field, so the match goes on
        auto& o = scene().create("row");
        o.setPosition({-4, -2, 0});
        row = &o.addComponent<game::PlantChoose>();
        // Two frames are enough for the first deal, so each test starts with a full row.
        t.frames(2);
    }
    // Keeps the order of the children, which is the order from left to right and of the reveal.
    // The pointers belong to the present deal; after a refresh the list has to be fetched again.
    std::vector<game::MoveObj*> cards() {
        std::vector<game::MoveObj*> out;
        for (auto* c : row->gameObject().children())
            if (auto* m = c->getComponent<game::MoveObj>()) out.push_back(m);
        return out;
    }
    engine::Text& priceText(game::MoveObj& card) {
        return *card.gameObject().child(2)->getComponent<engine::Text>();
    }
    // Waits until the deal under way has been revealed.
    void settle() {
        // The limit of 200 frames, over 3 s, keeps a stuck deal from hanging the run. Reaching it
        // is not reported here, so a test that depends on the end must check filling() itself.
        for (int i = 0; i < 200 && row->filling(); ++i)
            t.frame();
    }
};

TEST_F(ShopRow, TheFirstDealShowsFourDifferentCardsAtOnceWithoutSoundOrSale) {
    calendar().seasonNum = 0;
    auto dealt = cards();
    ASSERT_EQ(dealt.size(), 4u);
    std::set<std::string> kinds;
    for (auto* c : dealt) {
        kinds.insert(c->obj.name());
        EXPECT_FALSE(c->isOnsale);
    }
    EXPECT_EQ(kinds.size(), 4u) << "four different offers";
    EXPECT_FALSE(row->filling());
    EXPECT_EQ(cueSource(game::cue::CardReveal).playCount, 0);
    // The row stands at x = -4 and the cards are 1.6 apart, so they lie at -4, -2.4, -0.8 and 0.8.
    for (std::size_t i = 0; i < dealt.size(); ++i)
        EXPECT_FLOAT_EQ(dealt[i]->gameObject().position().x, -4 + 1.6f * static_cast<float>(i)) << "laid out";
}

TEST_F(ShopRow, APurseEqualToThePricePaysAndThePriceClimbsByOneUpToThirty) {
    row->reFreshPrice = 5;
    purse().coin = 5;
    row->Refresh();
    EXPECT_EQ(purse().coin, 0);
    EXPECT_EQ(row->reFreshPrice, 6);
    EXPECT_EQ(cueSource(game::cue::Refresh).playCount, 1);
    settle();
    // The cap stops the climb but does not pull a higher price down: 29 becomes 30, 30 stays, and
    // 45 stays 45. The purse pays the price from before the climb, so the first row leaves 71.
    struct Case {
        int start, after;
    } cases[] = {{29, 30}, {30, 30}, {45, 45}};
    for (auto& c : cases) {
        row->reFreshPrice = c.start;
        purse().coin = 100;
        row->Refresh();
        EXPECT_EQ(purse().coin, 100 - c.start);
        EXPECT_EQ(row->reFreshPrice, c.after) << "from " << c.start;
        // Without this wait the next refresh would fall into the running deal and be ignored.
        settle();
    }
}

TEST_F(ShopRow, ShortOfCoinsOrWhileDealingTheRefreshChangesNothing) {
    row->reFreshPrice = 8;
    purse().coin = 7;
    auto before = cards();
    row->Refresh();
    EXPECT_EQ(cueSource(game::cue::Refused).playCount, 1);
    EXPECT_EQ(purse().coin, 7);
    EXPECT_EQ(row->reFreshPrice, 8);
    // A deal replaces the cards within two frames, so an unwanted one would show up as different
    // pointers.
    t.frames(2);
    EXPECT_EQ(cards(), before) << "the offers stay";

    // With 100 coins the second refresh could be paid, so the running deal is what stops it. One
    // payment of 8 leaves 92, and the Refused cue keeps its count of 1 from the earlier attempt.
    purse().coin = 100;
    row->Refresh();
    t.frame();
    row->Refresh(); // during the deal: ignored, silently
    EXPECT_EQ(purse().coin, 92);
    EXPECT_EQ(cueSource(game::cue::Refresh).playCount, 1);
    EXPECT_EQ(cueSource(game::cue::Refused).playCount, 1);
}

TEST_F(ShopRow, ALaterDealRevealsTheCardsOneByOneInRealTimeWithTheCue) {
    purse().coin = 100;
    // At half speed 0.25 s of game time would take 30 frames, but the cue is expected after about
    // 15, so a reveal run on game time fails below.
    t.rt().time().timeScale = 0.5f; // the reveal keeps to real time
    row->Refresh();
    t.frames(2); // the old cards go, the new ones are dealt and price themselves
    ASSERT_EQ(cards().size(), 4u);
    auto& cue = cueSource(game::cue::CardReveal);
    std::vector<int> seen;
    for (int f = 0; f < 120; ++f) {
        t.frame();
        seen.push_back(cue.playCount);
    }
    EXPECT_EQ(seen.front(), 1) << "the first card shows at once";
    // Entry 13 is the count after 14 frames and entry 16 after 17, which leaves a little room on
    // both sides of the 15 frames that make 0.25 s. The fourth card is due after 0.75 s, about 45
    // frames, well inside the 120.
    EXPECT_EQ(seen[13], 1);
    EXPECT_EQ(seen[16], 2) << "the next after 0.25 s of real time";
    EXPECT_EQ(seen.back(), 4);
    EXPECT_FALSE(row->filling());
}

// A card is there for the hand only once the player can see it: the deal's last card, still
// waiting for its reveal, can be neither hovered nor bought; once its fade-in has ended it
// sells, and sown, it floats away for good while the rest of the row goes on.
TEST_F(ShopRow, ACardTakesTheHandOnlyOnceRevealedAndASpentCardStaysGone) {
    app::Invariants invariants;
    // Checking after each frame also catches a rule that is broken briefly and holds again by the
    // end; the frame number tells when.
    t.afterEachFrame = [&] {
        expectOneCarry();
        for (const auto& broken : invariants.checkCards(scene()))
            ADD_FAILURE() << broken << " at frame " << t.rt().time().frameCount;
    };
    purse().coin = 1000;
    row->Refresh();
    t.frames(2);
    auto dealt = cards();
    ASSERT_EQ(dealt.size(), 4u);
    // The last card waits longest for its reveal. The reference stays good because this test does
    // not refresh again.
    game::MoveObj& last = *dealt[3];
    for (auto* card : dealt)
        EXPECT_FALSE(card->isShown) << "a dealt card waits for its reveal";

    pointAt(last.gameObject());
    click();
    EXPECT_FALSE(last.isGet) << "a card not yet shown cannot be bought";
    EXPECT_FALSE(hand().havePlant);
    // The refresh cost 5 of the 1000 coins. The click on the hidden card must leave the other 995
    // alone.
    EXPECT_EQ(purse().coin, 995) << "only the refresh was paid";

    // The count starts at 4 for the frames already run and stops at 300 if the card is not shown.
    // Of the 80 frames demanded below, 45 are the 0.75 s wait before this card's turn; the rest is
    // its fade-in.
    int frames = 4; // since the deal
    for (; frames < 300 && !last.isShown; ++frames)
        t.frame();
    EXPECT_GE(frames, 80) << "shown when its fade-in, 0.75 s after the first card's, has ended";
    EXPECT_FLOAT_EQ(last.gameObject().getComponent<engine::Group>()->alpha, 1);
    t.frames(2); // the hand, still over it, touches it now
    click();
    ASSERT_TRUE(last.isGet);
    EXPECT_EQ(purse().coin, 995 - last.price);

    pointAt(object("plot_second"));
    click();
    EXPECT_FALSE(hand().havePlant) << "sown";
    play(2);
    EXPECT_FLOAT_EQ(last.gameObject().getComponent<engine::Group>()->alpha, 0) << "spent, and gone";
    // Alpha 0 only makes the card invisible; with its collider still on, the hand could go on
    // touching it.
    EXPECT_FALSE(last.gameObject().getComponent<engine::Collider>()->enabled);
}

TEST_F(ShopRow, SpringSalesHalveSomePricesTruncatingAndOnlyInSpring) {
    // The two seasons make 24 refreshes at no more than 30 coins, at most 720 in total, so the
    // purse cannot run short and turn a round into a refusal.
    purse().coin = 10000;
    struct Case {
        int seasonNum;
        bool sales;
    } cases[] = {{0, true}, {2, false}};
    for (auto& c : cases) {
        calendar().seasonNum = c.seasonNum;
        int sold = 0, full = 0;
        // Sales fall on some cards and not on others, so twelve rounds of four cards give 48
        // chances per season for one to appear.
        for (int round = 0; round < 12; ++round) {
            row->Refresh();
            t.frames(2);
            // The prices are replaced after the cards have priced themselves and before the
            // reveal, where a sale is applied. The odd 15 shows the rounding: half is 7.5 and the
            // card must cost 7.
            for (auto* card : cards())
                card->price = 15;
            settle();
            for (auto* card : cards()) {
                if (card->isOnsale) {
                    ++sold;
                    EXPECT_EQ(card->price, 7);
                } else {
                    ++full;
                    EXPECT_EQ(card->price, 15);
                }
            }
        }
        EXPECT_EQ(sold > 0, c.sales) << "season " << c.seasonNum;
        // Even in spring some cards must keep their full price.
        EXPECT_GT(full, 0);
    }
}

TEST_F(ShopRow, PricesShowRedWhenUnaffordableOverGreenForASale) {
    auto dealt = cards();
    dealt[0]->price = 10;
    dealt[0]->isOnsale = true;
    dealt[1]->price = 10;
    dealt[2]->price = 10;
    dealt[2]->isOnsale = true;
    // Ten coins exactly cover the first card, which stays green, and fall one short of the second
    // at 11. With 9 coins the discounted third card turns red, so being unaffordable outranks the
    // sale.
    purse().coin = 10;
    dealt[1]->price = 11;
    t.frame();
    EXPECT_EQ(priceText(*dealt[0]).color, game::PlantChoose::kOnSale);
    EXPECT_EQ(priceText(*dealt[1]).color, game::PlantChoose::kCannotPay);
    purse().coin = 9;
    t.frame();
    EXPECT_EQ(priceText(*dealt[2]).color, game::PlantChoose::kCannotPay) << "red over green";
    purse().coin = 50;
    dealt[3]->isOnsale = false;
    t.frame();
    EXPECT_EQ(priceText(*dealt[3]).color, (engine::Color{0, 0, 0, 1}));
}

// The badge beside a price says by shape what its colour says: a crossed coin while the purse
// falls short (over a sale), a sale tag on a discounted price it can pay; in the high-contrast
// mode the colours come from the darker palette.
struct PriceBadgeCase {
    // Measured against a fixed price of 10, so 10 coins just pay and 9 fall short. The two badges
    // exclude each other: a discounted price the purse cannot meet shows the crossed coin alone.
    int coin;
    bool onSale, highContrast;
    bool shortShown, saleShown;
    engine::Color colour;
};
const PriceBadgeCase kPriceBadgeCases[] = {
    {10, false, false, false, false, {0, 0, 0, 1}},
    {9, false, false, true, false, game::PlantChoose::kCannotPay},
    {10, true, false, false, true, game::PlantChoose::kOnSale},
    {9, true, false, true, false, game::PlantChoose::kCannotPay},
    {10, false, true, false, false, game::highContrastPriceColor(game::PriceState::Plain)},
    {9, true, true, true, false, game::highContrastPriceColor(game::PriceState::CannotPay)},
    {10, true, true, false, true, game::highContrastPriceColor(game::PriceState::OnSale)},
};

TEST_F(ShopRow, ABadgeBesideThePriceSaysWhatItsColourSays) {
    auto& card = *cards()[0];
    engine::GameObject& label = *card.gameObject().child(2);
    // One card serves all rows, so a badge or colour left over from the row before would fail the
    // next.
    for (const auto& c : kPriceBadgeCases) {
        SCOPED_TRACE("coin " + std::to_string(c.coin) + (c.onSale ? ", on sale" : "") +
                     (c.highContrast ? ", high contrast" : ""));
        t.rt().settings().setInt("highContrast", c.highContrast ? 1 : 0);
        card.price = 10;
        card.isOnsale = c.onSale;
        purse().coin = c.coin;
        t.frame();
        EXPECT_EQ(label.findChild("short")->activeSelf(), c.shortShown);
        EXPECT_EQ(label.findChild("sale")->activeSelf(), c.saleShown);
        EXPECT_EQ(priceText(card).color, c.colour);
    }
}

// The card is bought, its seed is in the hand, and the refresh then removes the card a cancel
// would return to. From then on the card reference must not be used.
TEST_F(ShopRow, ARefreshThatTakesTheCardOfACarriedSeedLeavesItUnrefunded) {
    auto& card = *cards()[0];
    purse().coin = 100;
    pointAt(card.gameObject());
    press();
    release();
    ASSERT_TRUE(hand().havePlant);
    int afterBuy = purse().coin;
    row->Refresh();
    settle();
    t.rt().input().press(engine::Button::Secondary);
    t.frame();
    // The purse is compared with its state after the purchase. A refund would raise it above that
    // amount less 5.
    EXPECT_EQ(purse().coin, afterBuy - 5) << "only the refresh was paid; the cancel gave nothing back";
    EXPECT_TRUE(hand().havePlant) << "the seed stays in the hand";
}

// Builds a row and a separate refresh button with a collider for the hand and a price label as
// child 0. The button reaches the row through plantShop, which is set before the first frame.
class Buttons : public GameScene {
protected:
    engine::GameObject* button = nullptr;
    game::PlantChoose* row = nullptr;
    void SetUp() override {
        GameScene::SetUp();
        addCrop(true);
        auto& r = scene().create("row");
        r.setPosition({-4, -2, 0});
        row = &r.addComponent<game::PlantChoose>();
        button = &scene().create("refresh");
        button->setPosition({0, -1, 0});
        button->addComponent<engine::BoxCollider>().size = {0.6f, 0.6f};
        button->getComponent<engine::BoxCollider>()->isTrigger = true;
        auto& label = scene().create("price", button);
        label.addComponent<engine::Text>();
        // The label starts hidden, so finding it active later proves that the button itself turned
        // it on.
        label.setActive(false);
        button->addComponent<game::Refresh>().plantShop = &r;
        t.frames(2);
    }
    engine::Text& label() { return *button->child(0)->getComponent<engine::Text>(); }
};

TEST_F(Buttons, TheRefreshButtonShowsMinusThePriceAtAllTimesRedWhileThePurseCannotPay) {
    row->reFreshPrice = 5;
    t.frame();
    EXPECT_EQ(label().text, "-5");
    EXPECT_TRUE(button->child(0)->activeSelf()) << "shown without hovering";
    EXPECT_EQ(label().color, (engine::Color{0, 0, 0, 1}));
    // Price and purse are then one apart, 5 against 4, so a single coin decides between black and
    // red; at 5 coins the label is black again.
    purse().coin = 4;
    t.frame();
    EXPECT_EQ(label().color, (engine::Color{1, 0, 0, 1})) << "the purse fell short: red at once";
    row->Refresh();
    // Read before another frame runs, so the flash must begin within the refused call. Thirty
    // frames, half a second, are enough for the scale to return to 1.
    EXPECT_GT(button->child(0)->localScale.get().x, 1.3f) << "a refused refresh flashes its price";
    t.frames(30);
    EXPECT_FLOAT_EQ(button->child(0)->localScale.get().x, 1);
    pointAt(*button);
    EXPECT_TRUE(button->child(0)->activeSelf());
    pointAt({5, -4, 0});
    EXPECT_TRUE(button->child(0)->activeSelf()) << "still shown once the hand leaves";
    purse().coin = 5;
    t.frame();
    EXPECT_EQ(label().color, (engine::Color{0, 0, 0, 1}));
}

TEST_F(Buttons, TheRefreshPriceShowsACrossedCoinWhileThePurseFallsShort) {
    auto& mark = scene().create("short", button->child(0));
    mark.setActive(false);
    // The mark is a child of the label and starts hidden; PriceMarks needs this pointer to switch
    // it. The purse of 4 against a price of 5 shows it, and 5 against 5 hides it.
    button->child(0)->addComponent<game::PriceMarks>().shortMark = &mark;
    row->reFreshPrice = 5;
    purse().coin = 4;
    pointAt(*button);
    EXPECT_TRUE(mark.activeSelf());
    // Moving away and back lets the second check cover a new touch as well as the changed purse.
    pointAt({5, -4, 0});
    purse().coin = 5;
    pointAt(*button);
    EXPECT_FALSE(mark.activeSelf());
}

TEST_F(Buttons, TheToggleSlidesThePanelsAndIgnoresAPressWhileSliding) {
    auto& a = scene().create("plantUI");
    auto& b = scene().create("progressUI");
    b.setPosition({0, -2, 0});
    auto& toggle = scene().create("toggle");
    toggle.addComponent<engine::Image>();
    auto& s = toggle.addComponent<game::ShowPlant>();
    s.plantUI = &a;
    s.progressUI = &b;
    s.ChangePos();
    // The second call comes 0.3 s into the slide. By 0.8 s the panels have changed places, the
    // first at y = -2 and the other at 0. A single cue shows that the ignored call made no sound
    // either.
    play(0.3f);
    s.ChangePos(); // ignored
    EXPECT_EQ(cueSource(game::cue::Refresh).playCount, 1);
    play(0.5f);
    EXPECT_NEAR(a.position().y, -2, 1e-4);
    EXPECT_NEAR(b.position().y, 0, 1e-4);
    EXPECT_FALSE(s.showing());
    s.ChangePos(); // now it moves them back
    play(0.8f);
    EXPECT_NEAR(a.position().y, 0, 1e-4);
    EXPECT_NEAR(b.position().y, -2, 1e-4);
    EXPECT_TRUE(s.showing());
}

} // namespace

namespace {

TEST(ProgressPanel, SaysWhereTheYearStandsAndWhenTheBossesCome) {
    // A year has 24 terms and terms counts on across years, so 43 in year 2 is term 19. Bosses
    // come at term 19 of a year, as many as the year's number: after term 44 the next wave is at
    // 67, which is 23 terms away and brings 3. The wave of year 5, at 115, is the last, so 116 has
    // nothing left to count down to.
    struct Case {
        int year, terms;
        const char *year_, *boss;
    } cases[] = {
        {0, 0, "Year 0 · term 0/24", "Bosses in 19 terms: 1"},
        {1, 1, "Year 1 · term 1/24", "Bosses in 18 terms: 1"},
        {1, 18, "Year 1 · term 18/24", "Bosses in 1 term: 1"},
        {2, 43, "Year 2 · term 19/24", "Boss wave now: 2 bosses"},
        {2, 44, "Year 2 · term 20/24", "Bosses in 23 terms: 3"},
        {4, 92, "Year 4 · term 20/24", "Bosses in 23 terms: 5 (the last)"},
        {5, 116, "Year 5 · term 20/24", "The last wave has come"},
    };
    for (auto& c : cases) {
        auto year = game::ProgressPanel::yearLine(c.year, c.terms);
        auto boss = game::ProgressPanel::bossLine(c.year, c.terms);
        EXPECT_EQ(year.english, c.year_);
        EXPECT_EQ(boss.english, c.boss);
        // Each version is one line in its own language: the Chinese one holds no English word.
        for (const std::string& chinese : {year.chinese, boss.chinese}) {
            EXPECT_FALSE(chinese.empty());
            EXPECT_EQ(std::count_if(chinese.begin(), chinese.end(), [](char ch) { return std::isalpha(ch); }),
                      0)
                << chinese;
            // A line break would turn the text into two lines on the panel.
            EXPECT_EQ(chinese.find('\n'), std::string::npos) << chinese;
        }
    }
}

} // namespace
