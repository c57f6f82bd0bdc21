// The hand's action resolver: the table of what a gesture means, the gestures the pointer
// makes in each mode, and whole presses through the game scene whose meaning must not depend
// on the order in which the rules run.
#include "support/game_scene_fixture.h"

#include "engine/content/registry.h"

#include "game/flow/hand_actions.h"
#include "game/market/selling.h"
#include "game/match/phases.h"

#include <tuple>

namespace {

using game::hand::Action;
using game::hand::Carried;
using game::hand::Gesture;
using game::hand::Mode;
using game::hand::Under;
using testing_support::GameScene;

struct Meaning {
    Mode mode;
    Carried carried;
    Under under;
    Gesture gesture;
    Action action;
};

class ActionTable : public ::testing::TestWithParam<Meaning> {};

TEST_P(ActionTable, GivesTheOneActionOfTheGesture) {
    const Meaning& m = GetParam();
    EXPECT_EQ(game::hand::resolve(m.mode, m.carried, m.under, m.gesture), m.action);
}

constexpr Mode D = Mode::Desktop, T = Mode::Touch;
INSTANTIATE_TEST_SUITE_P(
    Meanings, ActionTable,
    ::testing::Values(
        // The empty hand: a click takes on desktops, the held finger on touch screens.
        Meaning{D, Carried::Nothing, Under::Card, Gesture::Press, Action::Buy},
        Meaning{D, Carried::Nothing, Under::Card, Gesture::Hold, Action::None},
        Meaning{T, Carried::Nothing, Under::Card, Gesture::Hold, Action::Buy},
        Meaning{T, Carried::Nothing, Under::Card, Gesture::Release, Action::None},
        Meaning{D, Carried::Nothing, Under::LiftablePlot, Gesture::Press, Action::Lift},
        Meaning{T, Carried::Nothing, Under::LiftablePlot, Gesture::Hold, Action::Lift},
        Meaning{D, Carried::Nothing, Under::BusyPlot, Gesture::Press, Action::None},
        // Working the land goes on while the button or finger stays down.
        Meaning{D, Carried::Nothing, Under::WildTile, Gesture::Press, Action::Clear},
        Meaning{D, Carried::Nothing, Under::WildTile, Gesture::Hold, Action::Clear},
        Meaning{T, Carried::Nothing, Under::WildTile, Gesture::Hold, Action::Clear},
        Meaning{D, Carried::Nothing, Under::WaitingSeed, Gesture::Hold, Action::Water},
        Meaning{T, Carried::Nothing, Under::WaitingSeed, Gesture::Hold, Action::Water},
        Meaning{D, Carried::Nothing, Under::WildTile, Gesture::Release, Action::None},
        Meaning{D, Carried::Nothing, Under::Nothing, Gesture::Cancel, Action::None},
        // Setting down: a click on desktops, the lifting finger on touch screens.
        Meaning{D, Carried::Seed, Under::FreePlot, Gesture::Press, Action::Place},
        Meaning{T, Carried::Seed, Under::FreePlot, Gesture::Release, Action::Place},
        Meaning{T, Carried::Seed, Under::FreePlot, Gesture::Hold, Action::None},
        Meaning{D, Carried::Crop, Under::FreePlot, Gesture::Press, Action::Place},
        Meaning{D, Carried::Crop, Under::MatchingCrop, Gesture::Press, Action::Merge},
        Meaning{T, Carried::Crop, Under::MatchingCrop, Gesture::Release, Action::Merge},
        Meaning{D, Carried::Seed, Under::MatchingCrop, Gesture::Press, Action::None},
        Meaning{D, Carried::Crop, Under::BusyPlot, Gesture::Press, Action::None},
        // Selling: a crop, never a seed; in touch mode a crop lifted from a plot and released
        // over the stall is sold, not given back to its plot.
        Meaning{D, Carried::Crop, Under::Stall, Gesture::Press, Action::Sell},
        Meaning{T, Carried::Crop, Under::Stall, Gesture::Release, Action::Sell},
        Meaning{T, Carried::Seed, Under::Stall, Gesture::Release, Action::GiveBack},
        Meaning{D, Carried::Seed, Under::Stall, Gesture::Press, Action::None},
        // Giving back: the cancel button on desktops, a finger lifted where nothing takes it.
        Meaning{D, Carried::Seed, Under::Nothing, Gesture::Cancel, Action::GiveBack},
        Meaning{D, Carried::Crop, Under::FreePlot, Gesture::Cancel, Action::GiveBack},
        Meaning{D, Carried::Crop, Under::Nothing, Gesture::Press, Action::None},
        Meaning{T, Carried::Crop, Under::Nothing, Gesture::Release, Action::GiveBack},
        Meaning{T, Carried::Crop, Under::BusyPlot, Gesture::Release, Action::GiveBack},
        // The busy hand buys, lifts, clears and waters nothing.
        Meaning{D, Carried::Seed, Under::Card, Gesture::Press, Action::None},
        Meaning{T, Carried::Crop, Under::WildTile, Gesture::Hold, Action::None},
        Meaning{T, Carried::Seed, Under::WaitingSeed, Gesture::Hold, Action::None},
        // The hover rules. Arriving on a card hovers it; on a touch screen a finger sliding
        // onto another card gives back the seed bought from the first, never a crop.
        Meaning{D, Carried::Nothing, Under::Card, Gesture::Arrive, Action::Hover},
        Meaning{D, Carried::Seed, Under::OtherCard, Gesture::Arrive, Action::Hover},
        Meaning{T, Carried::Nothing, Under::Card, Gesture::Arrive, Action::Hover},
        Meaning{T, Carried::Seed, Under::Card, Gesture::Arrive, Action::Hover},
        Meaning{T, Carried::Seed, Under::OtherCard, Gesture::Arrive, Action::GiveBack},
        Meaning{T, Carried::Crop, Under::OtherCard, Gesture::Arrive, Action::Hover},
        Meaning{T, Carried::Nothing, Under::CropPlot, Gesture::Arrive, Action::None},
        // A touch screen's hand that no finger holds parks off a card or a crop's plot.
        Meaning{T, Carried::Nothing, Under::Card, Gesture::Rest, Action::Park},
        Meaning{T, Carried::Seed, Under::Card, Gesture::Rest, Action::Park},
        Meaning{T, Carried::Nothing, Under::CropPlot, Gesture::Rest, Action::Park},
        Meaning{T, Carried::Nothing, Under::FreshCropPlot, Gesture::Rest, Action::Park},
        Meaning{T, Carried::Nothing, Under::WildTile, Gesture::Rest, Action::None},
        Meaning{T, Carried::Nothing, Under::Card, Gesture::Stay, Action::None},
        // A held finger shows a grown crop's panel; on a fresh crop the empty hand stays to
        // take it, a busy hand parks.
        Meaning{T, Carried::Nothing, Under::CropPlot, Gesture::Stay, Action::Inspect},
        Meaning{T, Carried::Crop, Under::CropPlot, Gesture::Stay, Action::Inspect},
        Meaning{T, Carried::Nothing, Under::FreshCropPlot, Gesture::Stay, Action::None},
        Meaning{T, Carried::Seed, Under::FreshCropPlot, Gesture::Stay, Action::Park},
        // Desktops have no hover rules beyond the hover.
        Meaning{D, Carried::Nothing, Under::CropPlot, Gesture::Stay, Action::None},
        Meaning{D, Carried::Seed, Under::FreshCropPlot, Gesture::Stay, Action::None},
        Meaning{D, Carried::Nothing, Under::Card, Gesture::Stay, Action::None}));

TEST(PointerGestures, FollowTheModesButtons) {
    using G = std::vector<Gesture>;
    auto gestures = [](Mode m, bool pressed, bool held, bool released, bool secondary) {
        return game::HandActions::pointerGestures(m, pressed, held, released, secondary);
    };
    EXPECT_EQ(gestures(D, true, true, false, false), (G{Gesture::Press, Gesture::Hold}));
    EXPECT_EQ(gestures(D, false, false, false, true), (G{Gesture::Cancel}));
    EXPECT_EQ(gestures(D, false, false, true, false), (G{Gesture::Release}));
    // The touch screen's first frame of a touch is a hold like every later one.
    EXPECT_EQ(gestures(T, true, true, false, false), (G{Gesture::Hold}));
    EXPECT_EQ(gestures(T, false, false, true, false), (G{Gesture::Release}));
    EXPECT_EQ(gestures(T, false, false, false, false), G{});
}

// The stall runs in its own phase or after the carried object's own step: the meaning of the
// release is the resolver's either way.
class TouchSale : public GameScene, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        engine::ComponentRegistry::add<game::Selling>(GetParam());
        GameScene::SetUp();
    }
    void TearDown() override { engine::ComponentRegistry::add<game::Selling>(game::phase::Stall); }
};

TEST_P(TouchSale, ACropLiftedFromItsPlotAndReleasedOverTheStallIsSold) {
    addCrop(true, "keeper"); // the field is never empty
    hand().isMobile = true;
    auto& wheat = plantOn("plot_start", "crops/wheat_1");
    auto& plot = *object("plot_start").getComponent<game::PlantGround>();
    pointAt(object("plot_start"));
    t.rt().input().press(engine::Button::Primary);
    t.frames(3);
    // Its address only: the sale removes the crop, and a removed object is never read again.
    const engine::GameObject* const lifted = &wheat.gameObject();
    ASSERT_EQ(hand().plant.get(), lifted) << "the held finger lifted the crop";
    pointAt(object("stall"));
    const int before = purse().coin;
    release();
    EXPECT_GT(purse().coin, before) << "sold";
    EXPECT_FALSE(hand().havePlant);
    EXPECT_NE(plot.plant.get(), lifted) << "not given back to its plot";
    t.frame();
    EXPECT_FALSE(scene().find("plot_start")->getComponent<game::PlantGround>()->plant.get());
}

INSTANTIATE_TEST_SUITE_P(StallPhases, TouchSale,
                         ::testing::Values(game::phase::Stall, game::phase::Following + 1),
                         [](const auto& info) {
                             return info.index == 0 ? "BeforeTheCarried" : "AfterTheCarried";
                         });

class Resolver : public GameScene {};

// On a touch screen the hand over a crop's plot parks once no finger holds it, and stays
// while the finger is down on a crop still in its guard.
TEST_F(Resolver, TouchHandOverAFreshCropParksWhenTheFingerLifts) {
    auto& wheat = plantOn("plot_start", "crops/wheat_1");
    wheat.timer = 10; // in its guard for the whole test
    hand().isMobile = true;
    t.rt().input().press(engine::Button::Primary);
    pointAt(object("plot_start"));
    t.frame();
    ASSERT_TRUE(object("plot_start").getComponent<game::PlantGround>()->isMouseOn);
    EXPECT_NE(object("Hand").position(), game::Hand::kParkPosition) << "the held finger keeps the hand";
    EXPECT_TRUE(wheat.isplant) << "a fresh crop is not lifted";
    release();
    t.frame();
    EXPECT_EQ(object("Hand").position(), game::Hand::kParkPosition);
    EXPECT_FALSE(hand().isFollow);
}

// The hand's action is granted to one object, whatever else the frame holds.
TEST_F(Resolver, GrantsOneActionOnOneObject) {
    auto& wheat = plantOn("plot_start", "crops/wheat_1");
    pointAt(object("plot_start"));
    t.rt().input().press(engine::Button::Primary);
    t.frame();
    auto* actions = game::findService<game::HandActions>();
    ASSERT_NE(actions, nullptr);
    EXPECT_EQ(actions->frame().action, Action::Lift);
    EXPECT_TRUE(actions->granted(Action::Lift, object("plot_start")));
    EXPECT_FALSE(actions->granted(Action::Lift, object("plot_second")));
    EXPECT_EQ(hand().plant.get(), &wheat.gameObject());
}

} // namespace
