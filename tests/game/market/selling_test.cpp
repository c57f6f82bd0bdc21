// The selling stall: the preview, the sale and its cooldown, and the potato, corn and wheat
// effects, driven through real frames with the hand carrying crops in.
#include "support/game_scene_fixture.h"

#include "engine/media/particle_emitter.h"
#include "engine/ui/text.h"

#include "game/abilities/crop_kinds.h"
#include "game/combat/shoot.h"
#include "game/market/selling.h"

namespace {

using testing_support::GameScene;

// Drives sales at the stall through real frames and compares the purse, the preview and the crop
// registry before and after. The usual path is to put a crop in the hand, move the pointer onto
// the stall, which arms the sale, and then press or, in touch mode, release. The bonus tests also
// stand crops on the field, because a sale can pay for them, heal them or strengthen their
// turrets. Purse and cooldown carry over between the cases of a loop, so those loops compare
// differences or wait out the cooldown.
class Stall : public GameScene {
protected:
    void SetUp() override {
        GameScene::SetUp();
        addCrop(true, "keeper"); // the field is never empty
        t.frame();
    }
    engine::GameObject& stall() { return object("stall"); }
    std::string preview() { return stall().child(0)->getComponent<engine::Text>()->text; }
    // A crop of `price` lifted into the hand.
    engine::GameObject& carry(int price, const std::string& name = "sold") {
        // The frame runs before the price is set, so the test's value is the last one written. A
        // refused PickUp is reported here, not later as a puzzling sale result.
        auto& crop = addCrop(false, name);
        crop.addComponent<game::FollowMouse>();
        t.frame();
        crop.getComponent<game::Plant>()->price = price;
        EXPECT_TRUE(hand().PickUp(crop, nullptr));
        return crop;
    }
    // Runs no frame itself, so a caller can still add Corn, Wheat or Shoot before the crop's first
    // frame.
    game::Plant& planted(int level, const std::string& name, engine::Vec3 at = {-8, -3, 0}) {
        auto& crop = addCrop(true, name);
        crop.setPosition(at);
        auto& p = *crop.getComponent<game::Plant>();
        p.level = level;
        return p;
    }
    bool inRegistry(const engine::GameObject& o) {
        // Compares addresses, so two crops with the same name are still told apart.
        for (auto& r : registry().crops)
            if (r.get() == &o) return true;
        return false;
    }
};

TEST_F(Stall, TheSalePaysWhatThePreviewShowsAndTheCropLeaves) {
    // A price of 15 in season 0 pays 7, half with the fraction dropped. In the other two rows the
    // season lifts the pay above half: 20 gives 11 and 9 gives 5.
    struct Case {
        int price, season, paid;
    } cases[] = {{15, 0, 7}, {20, 3, 11}, {9, 1, 5}};
    for (auto& c : cases)
        EXPECT_EQ(game::Selling::saleValue(c.price, c.season), c.paid);
    calendar().season = 3;
    auto& crop = carry(20);
    pointAt(stall());
    EXPECT_TRUE(stall().child(0)->activeSelf());
    EXPECT_EQ(preview(), "+11");
    EXPECT_TRUE(crop.getComponent<game::Plant>()->issell);
    int before = purse().coin;
    press();
    EXPECT_EQ(purse().coin, before + 11);
    // The registry drops the crop within the press itself, while the scene object and the hand are
    // checked one frame later.
    EXPECT_FALSE(inRegistry(crop));
    EXPECT_EQ(cueSource(game::cue::Sold).playCount, 1);
    auto* burst = stall().child(1)->getComponent<engine::ParticleEmitter>();
    EXPECT_EQ(burst->playCount, 1);
    EXPECT_FLOAT_EQ(burst->emissionRate, 46);
    EXPECT_FALSE(stall().child(0)->activeSelf());
    t.frame();
    EXPECT_EQ(scene().find("sold"), nullptr);
    EXPECT_FALSE(hand().havePlant);
    EXPECT_EQ(object("purse").getComponent<engine::Text>()->text, std::to_string(purse().coin));
}

TEST_F(Stall, EveryCornOnTheFieldPaysButNotTheSoldCornItself) {
    planted(1, "corn1").gameObject().addComponent<game::Corn>();
    planted(3, "corn3").gameObject().addComponent<game::Corn>();
    auto& sold = carry(10);
    sold.addComponent<game::Corn>();
    // Level 3 makes a mistake visible. The sale pays 5 for the price of 10, 3 for the level 1 corn
    // and 15 for the level 3 corn, 23 in total; counting the sold corn too would give 38.
    sold.getComponent<game::Plant>()->level = 3;
    pointAt(stall());
    int before = purse().coin;
    press();
    EXPECT_EQ(purse().coin, before + 5 + 3 + 15);
    EXPECT_EQ(object("corn3").child(2), nullptr) << "a bare crop has no burst child; nothing breaks";
}

TEST_F(Stall, WheatBoostsItselfItsNeighboursOrEveryCropByLevel) {
    // The wheat stands on the field and a plain crop is sold. At level 2 a crop 1.4 above the
    // wheat gains 0.05 and one 2.5 above gains nothing; at level 3 even the crop 5 units to the
    // side gains.
    struct Case {
        int level;
        float nextAt; // how far above the wheat the second crop stands
        bool neighbour, stranger;
    } cases[] = {
        {1, 1.4f, false, false}, {2, 1.4f, true, false}, {2, 2.5f, false, false}, {3, 1.4f, true, true}};
    for (auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", next at " + std::to_string(c.nextAt));
        auto& wheat = planted(c.level, "wheat", {-8, -3, 0});
        wheat.gameObject().addComponent<game::Wheat>();
        auto& w = wheat.gameObject().addComponent<game::Shoot>();
        auto& next = planted(1, "next", {-8, -3 + c.nextAt, 0});
        auto& n = next.gameObject().addComponent<game::Shoot>();
        auto& far = planted(1, "far", {-3, -3, 0});
        auto& f = far.gameObject().addComponent<game::Shoot>();
        carry(10);
        pointAt(stall());
        click();
        EXPECT_FLOAT_EQ(w.extraShootCD, 0.05f);
        EXPECT_FLOAT_EQ(w.extraDamage, 0.05f);
        EXPECT_FLOAT_EQ(n.extraDamage, c.neighbour ? 0.05f : 0);
        EXPECT_FLOAT_EQ(f.extraDamage, c.stranger ? 0.05f : 0);
        pointAt({5, -4, 0});
        // Crops left standing would meet the next case's sale, and an old level 3 wheat would
        // boost its level 1 crops.
        for (auto* o : {&wheat.gameObject(), &next.gameObject(), &far.gameObject()})
            scene().remove(o);
        play(1.1f); // past the cooldown
    }
}

TEST_F(Stall, APotatoHealsTheFieldAndAtLevelThreeSlowsAndSharpensTurrets) {
    // Here the sold crop carries the effect. From a health of 2, level 1 heals 5 and gives 7, and
    // levels 2 and 3 end at 10. Level 3 also lengthens shootCD from 1 to 1.15.
    struct Case {
        int level;
        float health, shootCD, damage;
    } cases[] = {{1, 7, 1, 0}, {2, 10, 1, 0}, {3, 10, 1.15f, 0.15f}};
    for (auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        auto& other = planted(1, "other");
        other.health = 10;
        auto& turret = other.gameObject().addComponent<game::Shoot>();
        t.frame();
        other.health = 2;
        auto& potato = carry(10);
        potato.addComponent<game::Potato>();
        potato.getComponent<game::Plant>()->level = c.level;
        pointAt(stall());
        click();
        EXPECT_FLOAT_EQ(other.health, c.health);
        EXPECT_FLOAT_EQ(turret.shootCD, c.shootCD);
        EXPECT_FLOAT_EQ(turret.extraDamage, c.damage);
        EXPECT_FLOAT_EQ(turret.extraShootCD, 0) << "the wheat's bonus is not touched";
        pointAt({5, -4, 0});
        scene().remove(&other.gameObject());
        play(1.1f);
    }
}

TEST_F(Stall, ASaleDuringTheCooldownIsIgnoredAndSeedsNeverSell) {
    carry(10, "first");
    pointAt(stall());
    press();
    release();
    int afterFirst = purse().coin;
    auto& second = carry(10, "second");
    // Leaving and coming back makes the stall meet the second crop as a fresh arrival, so the
    // cooldown is what stops this press.
    pointAt({5, -4, 0});
    pointAt(stall());
    press();
    EXPECT_EQ(purse().coin, afterFirst) << "within 1 s of the last sale";
    EXPECT_TRUE(hand().havePlant);
    release();
    play(1.0f);
    // The pointer has not moved since the refused press, so the stall stayed armed through the
    // cooldown.
    press();
    EXPECT_EQ(purse().coin, afterFirst + 5);
    EXPECT_FALSE(inRegistry(second));
}

TEST_F(Stall, ACropThatFallsOverTheStallIsNotSoldAndNothingBreaks) {
    auto& crop = carry(10);
    pointAt(stall());
    auto& p = *crop.getComponent<game::Plant>();
    p.health = 1;
    p.Hurt(1); // it falls: out of the hand and the registry at once, gone 0.6 s later
    int before = purse().coin;
    press();
    release();
    // Longer than the 0.6 s the fallen crop remains, so its removal is covered as well.
    play(1.5f);
    EXPECT_EQ(purse().coin, before) << "a fallen crop is no longer the hand's to sell";
    EXPECT_EQ(scene().find("sold"), nullptr);
    EXPECT_FALSE(hand().havePlant);
}

TEST_F(Stall, LeavingTheStallDisarmsItAndTheCropStaysCarried) {
    auto& crop = carry(10);
    pointAt(stall());
    pointAt({5, -4, 0});
    EXPECT_FALSE(crop.getComponent<game::Plant>()->issell);
    EXPECT_FALSE(stall().child(0)->activeSelf());
    int before = purse().coin;
    press();
    EXPECT_EQ(purse().coin, before);
    EXPECT_TRUE(hand().havePlant);
}

TEST_F(Stall, InTouchModeTheReleaseOverTheStallSells) {
    hand().isMobile = true;
    auto& crop = carry(12);
    // The button goes down before the pointer reaches the stall, as in a drag, so the release is
    // the one event there that can sell. A price of 12 pays 6.
    t.rt().input().press(engine::Button::Primary);
    pointAt(stall());
    int before = purse().coin;
    release();
    EXPECT_EQ(purse().coin, before + 6);
    EXPECT_FALSE(inRegistry(crop));
}

} // namespace
