// Grown crops: price, planting, moving, merging, the merge hint, the health bar and "sanji".
#include "support/game_scene_fixture.h"

#include "engine/ui/group.h"
#include "engine/ui/image.h"

#include "game/combat/shoot.h"
#include "game/crops/plant_ground.h"
#include "game/flow/follow_mouse.h"

namespace {

using testing_support::GameScene;

// The tests work through the pointer. pickUp() and dropOn() make the same click, and what it does
// depends on whether the hand already holds a crop.
class Crops : public GameScene {
protected:
    game::PlantGround& plot(const std::string& name) {
        return *object(name).getComponent<game::PlantGround>();
    }
    void pickUp(const std::string& plotName) {
        pointAt(object(plotName));
        click();
    }
    void dropOn(const std::string& plotName) {
        pointAt(object(plotName));
        click();
    }
    // Null for a free plot, and also when what stands there has no Plant component.
    game::Plant* standingOn(const std::string& plotName) {
        auto* o = plot(plotName).plant.get();
        return o ? o->getComponent<game::Plant>() : nullptr;
    }
};

TEST_F(Crops, ACropPricesItselfRegistersAndCountsSanjiOnce) {
    // The calendar is set before planting, because the crop works out its price as it starts: 1.3
    // x 8 = 10.4, cut to 10, plus 1.
    calendar().season = 1;
    calendar().year = 1;
    auto& wheat = plantOn("plot_start", "crops/wheat_1");
    EXPECT_EQ(wheat.price, 11) << "1 + trunc(1.3 x 8)";
    EXPECT_EQ(wheat.fullHealth, wheat.health);
    EXPECT_EQ(registry().crops.back().get(), &wheat.gameObject());
    goOffline();
    testing_support::LogCapture log;
    // Both crops start in the same frame, the closest case for a double request. The flag set for
    // the first has to hold back the second.
    spawn("crops/wheat_3", {20, 0, 0});
    spawn("crops/carrot_3", {22, 0, 0});
    t.frame();
    EXPECT_TRUE(steam().isSanji);
    EXPECT_EQ(log.lines.size(), 1u) << "one request for two level-3 crops";
}

TEST_F(Crops, MovingACropToAFreePlot) {
    auto& wheat = plantOn("plot_start", "crops/wheat_1");
    pickUp("plot_start");
    EXPECT_FALSE(wheat.isplant);
    EXPECT_TRUE(hand().havePlant);
    t.frame();
    EXPECT_EQ(plot("plot_start").plant.get(), nullptr) << "the plot is free a frame after the pick-up";
    dropOn("plot_second");
    EXPECT_TRUE(wheat.isplant);
    EXPECT_EQ(standingOn("plot_second"), &wheat);
    EXPECT_FALSE(hand().havePlant);
    EXPECT_EQ(wheat.gameObject().position(), game::PlantGround::standPosition(object("plot_second")));
}

TEST_F(Crops, APickedUpCropGoesBackOnItsOwnPlotButNeverMergesWithItself) {
    auto& wheat = plantOn("plot_start", "crops/wheat_1");
    pickUp("plot_start");
    // Time for the plot to be freed. The click then comes with the pointer still on the same plot,
    // where the crop must be set down again and not matched with itself.
    t.frames(3);
    click();
    EXPECT_EQ(standingOn("plot_start"), &wheat);
    EXPECT_EQ(scene().findObjectsOfType<game::Plant>().size(), 1u);
}

struct MergingTwoOfAKindMakesTheNextLevelWithTheirGainsCase {
    const char* carried;
    const char* standing;
    const char* result; // null: no merge
};
// The result is the carried crop's next level: a level 1 wheat over a level 2 one gives level 2,
// not 3. Without a merge the standing crop stays where it is.
const MergingTwoOfAKindMakesTheNextLevelWithTheirGainsCase
    kMergingTwoOfAKindMakesTheNextLevelWithTheirGainsCases[] = {
        {"crops/wheat_1", "crops/wheat_1", "wheat_2(Clone)"},
        {"crops/wheat_1", "crops/wheat_2", "wheat_2(Clone)"}, // levels are not compared
        {"crops/wheat_3", "crops/wheat_3", nullptr},
        {"crops/wheat_1", "crops/carrot_1", nullptr},
        {"crops/potato_1", "crops/potato_1", nullptr}, // no next level
};
class MergingTwoOfAKindMakesTheNextLevelWithTheirGains
    : public Crops,
      public ::testing::WithParamInterface<MergingTwoOfAKindMakesTheNextLevelWithTheirGainsCase> {};

TEST_P(MergingTwoOfAKindMakesTheNextLevelWithTheirGains, Case) {
    const MergingTwoOfAKindMakesTheNextLevelWithTheirGainsCase& c = GetParam();
    auto& mine = plantOn("plot_second", c.carried);
    auto& theirs = plantOn("plot_start", c.standing);
    // Gains are measured against each crop's starting health. Here they are 3 and 2, so the merged
    // crop must have 5 more than its template.
    mine.fullHealth += 3; // healed above its start
    theirs.fullHealth += 2;
    // The potato has no turret, hence the check for null. For the others the bonuses add up: 0.5 +
    // 0.25 = 0.75.
    if (auto* s = mine.gameObject().getComponent<game::Shoot>()) s->extraDamage = 0.5f;
    if (auto* s = theirs.gameObject().getComponent<game::Shoot>()) s->extraDamage = 0.25f;
    pickUp("plot_second");
    t.frame();
    EXPECT_EQ(mine.gameObject().child(1)->activeSelf(), false) << "no hint on the carried crop itself";
    pointAt(object("plot_start"));
    // Read before the click, which on a match removes the standing crop together with its hint.
    bool hint = theirs.gameObject().child(1)->activeSelf();
    EXPECT_EQ(hint, c.result != nullptr) << c.carried << " over " << c.standing;
    if (std::string(c.standing) == "crops/wheat_3") {
        EXPECT_EQ(mine._shadow.get(), nullptr) << "no preview over a level 3 crop";
    }
    click();
    t.frame();
    auto* now = standingOn("plot_start");
    ASSERT_NE(now, nullptr);
    // A refused merge changes nothing: the standing crop keeps the plot and the carried one
    // remains unplanted.
    if (!c.result) {
        EXPECT_EQ(now, &theirs) << c.carried << " over " << c.standing;
        EXPECT_FALSE(mine.isplant);
        return;
    }
    EXPECT_EQ(now->gameObject().name, c.result);
    EXPECT_TRUE(now->isplant);
    auto* proto = t.library().prototype("crops/wheat_2").getComponent<game::Plant>();
    EXPECT_FLOAT_EQ(now->fullHealth, proto->health + 5) << "template health plus both crops' gains";
    EXPECT_FLOAT_EQ(now->gameObject().getComponent<game::Shoot>()->extraDamage, 0.75f);
    EXPECT_FALSE(hand().havePlant);
    // One more frame lets the two merged crops leave the registry. No empty entry may remain, and
    // the new crop stands last.
    t.frame();
    for (auto& r : registry().crops)
        EXPECT_TRUE(r.get()) << "merged crops left the registry";
    EXPECT_EQ(registry().crops.back().get(), &now->gameObject());
}
INSTANTIATE_TEST_SUITE_P(Crops, MergingTwoOfAKindMakesTheNextLevelWithTheirGains,
                         ::testing::ValuesIn(kMergingTwoOfAKindMakesTheNextLevelWithTheirGainsCases));

TEST_F(Crops, TouchModePutsACropBackWhenReleasedAwayFromAFreePlot) {
    auto& wheat = plantOn("plot_start", "crops/wheat_1");
    hand().isMobile = true;
    // The touch goes down before it reaches the plot and is held. In this mode the frame picks the
    // crop up without a click, and letting go is what sets it down.
    t.rt().input().press(engine::Button::Primary);
    pointAt(object("plot_start"));
    t.frame();
    ASSERT_FALSE(wheat.isplant) << "a held touch on the plot picks the crop up";
    // Released over no plot, the crop returns to the one it came from, and the hand goes back to
    // its parking place.
    pointAt({0, -1, 0}); // no plot here
    release();
    EXPECT_TRUE(wheat.isplant);
    EXPECT_EQ(standingOn("plot_start"), &wheat);
    EXPECT_EQ(wheat.gameObject().position(), game::PlantGround::standPosition(object("plot_start")));
    EXPECT_EQ(object("Hand").position(), game::Hand::kParkPosition);
    EXPECT_FALSE(hand().havePlant);
}

TEST_F(Crops, HealthBarShowsWhileHurtAndFadesWhenFull) {
    auto& wheat = plantOn("plot_start", "crops/wheat_1");
    EXPECT_EQ(wheat._healthBar.get(), nullptr);
    // Half the full health, so the bar must be filled to 0.5. It is created by the next frame's
    // update and sits 0.3 to the left of the crop.
    wheat.health = wheat.fullHealth / 2;
    t.frame();
    auto* bar = wheat._healthBar.get();
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->child(1)->getComponent<engine::Image>()->fillAmount, 0.5f);
    engine::Vec3 expected = wheat.gameObject().position() + engine::Vec3{-0.3f, 0, 0};
    EXPECT_EQ(bar->position(), expected);
    wheat.health = wheat.fullHealth + 4; // an over-heal is cut back on the next frame
    t.frame();
    EXPECT_FLOAT_EQ(wheat.health, wheat.fullHealth);
    // The bar's own pointer would dangle after its removal; the Ref turns false instead. Playing
    // 0.7 s covers the 0.6 s the bar needs to go.
    engine::Ref<> barRef(bar);
    play(0.7f);
    EXPECT_FALSE(barRef) << "gone 0.6 s after health was full again";
}

} // namespace
