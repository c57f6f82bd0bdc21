// Companion crops: neighbour lists, the pepper's winter cover, the gourd's charges, and the
// per-term bamboo, ginseng and rice effects the calendar runs.
#include "support/game_scene_fixture.h"

#include "engine/media/sprite.h"

#include "game/abilities/crop_kinds.h"
#include "game/combat/shoot.h"
#include "game/crops/plant_ground.h"

namespace {

using testing_support::GameScene;

// Builds crops at chosen places and levels for the tests below. Distances matter: crops one unit
// apart are neighbours, and those placed four or more away are strangers.
class Companions : public GameScene {
protected:
    game::Plant& crop(engine::Vec3 at, int level = 1, const std::string& name = "crop") {
        auto& o = addCrop(true, name);
        o.setPosition(at);
        auto& p = *o.getComponent<game::Plant>();
        p.level = level;
        return p;
    }
    // The place and level are set before the ability is added, so a kind that reads its level on
    // being added finds the right one.
    template <class Kind> Kind& kind(engine::Vec3 at, int level = 1, const std::string& name = "kind") {
        return crop(at, level, name).gameObject().template addComponent<Kind>();
    }
    // Counts the live copies of the link mark by the name an instantiated object gets, one for
    // each Sprite.
    std::size_t links() {
        std::size_t n = 0;
        for (auto* s : scene().findObjectsOfType<engine::Sprite>())
            n += s->gameObject().name == "link(Clone)";
        return n;
    }
    // Compares identity, not names, as several crops may share a name. An empty reference matches
    // nothing.
    static bool lists(const std::vector<engine::Ref<>>& near, const engine::GameObject& o) {
        for (auto& r : near)
            if (r.get() == &o) return true;
        return false;
    }
};

// The distance is measured straight: 1.5 is still in and 1.51 is out, while the diagonal crop is
// sqrt(1.21 + 1) = about 1.49 away and counts, although its two offsets add up to 2.1.
TEST_F(Companions, ANeighbourStandsWithinOneAndAHalfUnitsAndLeavesWhenLifted) {
    auto& bamboo = kind<game::Bamboo>({0, 0, 0});
    auto& near = crop({1.5f, 0, 0}, 1, "near");
    auto& far = crop({0, 1.51f, 0}, 1, "far");
    auto& diagonal = crop({-1.1f, -1.0f, 0}, 1, "diagonal");
    t.frames(2);
    EXPECT_TRUE(lists(bamboo.NearPlant, near.gameObject()));
    EXPECT_TRUE(lists(bamboo.NearPlant, diagonal.gameObject()));
    EXPECT_FALSE(lists(bamboo.NearPlant, far.gameObject()));
    EXPECT_FALSE(lists(bamboo.NearPlant, bamboo.gameObject()));
    EXPECT_EQ(bamboo.NearPlant.size(), 2u) << "each listed once";
    near.isplant = false;
    t.frame();
    EXPECT_FALSE(lists(bamboo.NearPlant, near.gameObject()));
    // Lifting the companion itself empties its list, even though the diagonal crop still stands in
    // range.
    bamboo.gameObject().getComponent<game::Plant>()->isplant = false;
    t.frame();
    EXPECT_TRUE(bamboo.NearPlant.empty()) << "a lifted companion has no neighbours";
}

// -0.2 is the value of an uncovered turret. Level 1 covers just the pepper's own turret, level 2
// brings the neighbour to 0 as well, and level 3 gives both 0.2. The crop without a turret checks
// that a pepper copes with a neighbour that has none.
TEST_F(Companions, PeppersCoverTheirTurretsForTheWinterByLevel) {
    struct Case {
        int level;
        float own, neighbour;
    } cases[] = {{1, 0, -0.2f}, {2, 0, 0}, {3, 0.2f, 0.2f}};
    for (auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        auto& pepper = kind<game::Pepper>({0, 0, 0}, c.level, "pepper");
        auto& own = pepper.gameObject().addComponent<game::Shoot>();
        auto& next = crop({1, 0, 0}, 1, "next");
        auto& turret = next.gameObject().addComponent<game::Shoot>();
        auto& bare = crop({-1, 0, 0}, 1, "bare"); // no turret: never given a value
        t.frames(2);
        EXPECT_FLOAT_EQ(own.extraWinterDebuff, c.own);
        EXPECT_FLOAT_EQ(turret.extraWinterDebuff, c.neighbour);
        next.isplant = false; // lifted: it leaves the cover
        t.frame();
        EXPECT_FLOAT_EQ(turret.extraWinterDebuff, -0.2f);
        // The cases share one scene and the same places, so the crops of this level must be gone
        // before the next pepper looks for neighbours.
        for (auto* o : {&pepper.gameObject(), &next.gameObject(), &bare.gameObject()})
            scene().remove(o);
        t.frame();
    }
}

TEST_F(Companions, APepperSparesAnotherPepperThatLeavesButARemovedPepperUncoversAll) {
    auto& a = kind<game::Pepper>({0, 0, 0}, 3, "a");
    auto& aTurret = a.gameObject().addComponent<game::Shoot>();
    auto& b = kind<game::Pepper>({1, 0, 0}, 1, "b");
    auto& bTurret = b.gameObject().addComponent<game::Shoot>();
    t.frames(2);
    EXPECT_FLOAT_EQ(bTurret.extraWinterDebuff, 0.2f) << "covered by the level-3 pepper";
    // An ordinary neighbour falls back to -0.2 when lifted, as in the test above. A pepper is
    // spared that and keeps the 0.2 it got.
    b.gameObject().getComponent<game::Plant>()->isplant = false;
    t.frame();
    EXPECT_FLOAT_EQ(bTurret.extraWinterDebuff, 0.2f) << "a pepper keeps its value when it leaves";
    // Planted again before the other pepper goes, so that it is once more a neighbour when the
    // cover is taken away.
    b.gameObject().getComponent<game::Plant>()->isplant = true;
    t.frame();
    scene().remove(&a.gameObject());
    t.frame();
    (void)aTurret;
    t.frame();
    EXPECT_FLOAT_EQ(bTurret.extraWinterDebuff, 0) << "uncovered to -0.2, then its own floor lifts it to 0";
}

TEST_F(Companions, APepperGlowsOnlyInWinterAndLinksShowWhileTheHandRestsOnTheCrop) {
    auto& pepper = kind<game::Pepper>({4, 1.8f, 0}, 2, "pepper");
    // The component is added bare by the helper, so the two effects it instantiates have to be
    // assigned by hand.
    pepper.cover = t.library().ref("fx/cover");
    pepper.link = t.library().ref("fx/link");
    crop({5, 1.8f, 0}, 1, "next");
    // The link marks appear when the pointer rests on the plot, so the plot has to know which crop
    // it holds.
    object("plot_start").getComponent<game::PlantGround>()->Hold(&pepper.gameObject());
    calendar().seasonNum = 3;
    t.frames(2);
    EXPECT_NE(scene().find("cover(Clone)"), nullptr) << "winter";
    EXPECT_EQ(links(), 0u);
    pointAt(object("plot_start"));
    t.frame();
    EXPECT_EQ(links(), 3u) << "three marks along the one link";
    pointAt({-8, -3, 0});
    calendar().seasonNum = 0;
    t.frames(2);
    EXPECT_EQ(scene().find("cover(Clone)"), nullptr) << "spring";
    EXPECT_EQ(links(), 0u);
}

// Levels 1 and 2 hold one charge and level 3 holds three. The count is checked right after the
// component is added, with no frame between, and again after a refill from 0.
TEST_F(Companions, GourdsHoldOneOrThreeChargesAndShowThemAsIcons) {
    struct Case {
        int level, charges;
    } cases[] = {{1, 1}, {2, 1}, {3, 3}};
    for (auto& c : cases) {
        auto& p = crop({0, 0, 0}, c.level, "gourd");
        auto& o = p.gameObject();
        scene().create("badge", &o);
        scene().create("hint", &o);
        auto& icons = scene().create("icons", &o);
        for (int k = 0; k < 3; ++k)
            scene().create("icon", &icons);
        auto& g = o.addComponent<game::Gourd>();
        EXPECT_EQ(g.gourdNum, c.charges) << "level " << c.level;
        g.gourdNum = 0;
        g.Repair();
        EXPECT_EQ(g.gourdNum, c.charges) << "the refill";
        // Two charges light the first two icons and leave the third dark. The number is set
        // directly, so the icons are checked apart from the level's own limit.
        g.gourdNum = 2;
        t.frame();
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(icons.child(static_cast<std::size_t>(k))->activeSelf(), k < 2);
        scene().remove(&o);
        t.frame();
    }
}

class TermEffects : public Companions {
protected:
    // One term's passes, run to their end.
    void passes(int n) {
        // Asks for n passes and plays 1.2 seconds for each plus 0.1 to spare, so passes(3) plays
        // 3.7 seconds.
        calendar().startNum = n;
        calendar().StartTerms();
        play(1.2f * static_cast<float>(n) + 0.1f);
    }
};

TEST_F(TermEffects, AnEmptyRegistryOnlyPlaysTheCue) {
    int coins = purse().coin;
    passes(2);
    EXPECT_EQ(cueSource(game::cue::TermPass).playCount, 2);
    EXPECT_EQ(purse().coin, coins);
    // The number of passes asked for is used up and returns to 1, so a test that wants more has to
    // set it again.
    EXPECT_EQ(calendar().startNum, 1);
}

TEST_F(TermEffects, RicePaysByLevelOncePerPass) {
    struct Case {
        int level, passes, coins;
    } cases[] = {{1, 1, 2}, {2, 1, 5}, {3, 1, 10}, {3, 3, 30}};
    for (auto& c : cases) {
        auto& rice = crop({0, 0, 0}, c.level, "rice");
        rice.gameObject().addComponent<game::Rice>();
        t.frame();
        // The purse carries over from case to case, so the gain is measured from here. Level 3
        // pays 10 a pass, which makes 30 for three.
        int before = purse().coin;
        passes(c.passes);
        EXPECT_EQ(purse().coin - before, c.coins) << "level " << c.level << ", " << c.passes << " passes";
        scene().remove(&rice.gameObject());
        t.frame();
    }
}

// Levels 1 and 2 reach neighbours alone, with 0.01 and 0.015. Level 3 gives 0.015 to the bamboo
// itself and to the crop five units away too. The hurt of 1 takes the neighbour from 10 to 9 at
// each level.
TEST_F(TermEffects, BambooScratchesAndSpeedsUpItsNeighboursAndAtLevelThreeEveryone) {
    struct Case {
        int level;
        float near, self, stranger;
    } cases[] = {{1, 0.01f, 0, 0}, {2, 0.015f, 0, 0}, {3, 0.015f, 0.015f, 0.015f}};
    for (auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        auto& bamboo = kind<game::Bamboo>({0, 0, 0}, c.level, "bamboo");
        auto& self = bamboo.gameObject().addComponent<game::Shoot>();
        auto& next = crop({1, 0, 0}, 1, "next");
        auto& n = next.gameObject().addComponent<game::Shoot>();
        auto& far = crop({5, 0, 0}, 1, "far");
        auto& f = far.gameObject().addComponent<game::Shoot>();
        t.frames(2);
        passes(1);
        EXPECT_FLOAT_EQ(n.extraShootCD, c.near);
        EXPECT_FLOAT_EQ(next.health, 9) << "hurt 1";
        EXPECT_FLOAT_EQ(self.extraShootCD, c.self);
        EXPECT_FLOAT_EQ(f.extraShootCD, c.stranger);
        for (auto* o : {&bamboo.gameObject(), &next.gameObject(), &far.gameObject()})
            scene().remove(o);
        t.frame();
    }
}

TEST_F(TermEffects, ACropTheBambooKillsLeavesTheWalkAndEveryOtherGetsItsTurnOnce) {
    // A level-3 bamboo walks every registered crop; its hurt takes the weak one out of the
    // registry in the middle of the walk, before the two after it.
    kind<game::Bamboo>({0, 0, 0}, 3, "bamboo");
    auto& weak = crop({1, 0, 0}, 1, "weak");
    weak.health = 1;
    // This reference turns false once the object is gone, so it can be tested after the crop
    // itself may no longer be touched.
    engine::Ref<> weakRef(&weak.gameObject());
    std::vector<game::Shoot*> turrets;
    for (float x : {4.0f, 6.0f})
        turrets.push_back(&crop({x, 0, 0}, 1, "after").gameObject().addComponent<game::Shoot>());
    t.frames(2);
    ASSERT_EQ(registry().crops.size(), 4u);
    calendar().startNum = 1;
    // The first pass runs inside this call: the registry and the turrets are checked straight
    // after it, before any frame.
    calendar().StartTerms();
    EXPECT_EQ(registry().crops.size(), 3u) << "the weak crop fell and left the registry";
    for (auto* turret : turrets) {
        EXPECT_FLOAT_EQ(turret->gameObject().getComponent<game::Plant>()->health, 9) << "hurt once";
        EXPECT_FLOAT_EQ(turret->extraShootCD, 0.015f) << "sped up once";
    }
    // The crop left the registry at once, but its object is only expected to be gone after this
    // time.
    play(1.3f);
    EXPECT_FALSE(weakRef);
}

// The bamboos stand two units apart and so are not neighbours, but both reach the crop between
// them. Its health drops once, from 10 to 9, while the speed adds up to 0.01 + 0.01 = 0.02.
TEST_F(TermEffects, TwoBamboosHurtOnceInTheGraceTimeButSpeedUpTwice) {
    kind<game::Bamboo>({0, 0, 0}, 1, "a");
    kind<game::Bamboo>({2, 0, 0}, 1, "b");
    auto& middle = crop({1, 0, 0}, 1, "middle");
    auto& turret = middle.gameObject().addComponent<game::Shoot>();
    t.frames(2);
    passes(1);
    EXPECT_FLOAT_EQ(middle.health, 9);
    EXPECT_FLOAT_EQ(turret.extraShootCD, 0.02f);
}

// Level 1 fills the ginseng from 3 to 10 and leaves the neighbour at 4. Level 2 fills both. Level
// 3 also raises both maximums to 11, and the health has to reach the new maximum, not the old 10.
TEST_F(TermEffects, GinsengHealsItselfAndFromLevelTwoItsNeighbours) {
    struct Case {
        int level;
        float selfFull, nearHealth, nearFull;
    } cases[] = {{1, 10, 4, 10}, {2, 10, 10, 10}, {3, 11, 11, 11}};
    for (auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        auto& ginseng = kind<game::Ginseng>({0, 0, 0}, c.level, "ginseng");
        auto& next = crop({1, 0, 0}, 1, "next");
        t.frames(2);
        auto& g = *ginseng.gameObject().getComponent<game::Plant>();
        g.health = 3;
        next.health = 4;
        passes(1);
        EXPECT_FLOAT_EQ(g.fullHealth, c.selfFull);
        EXPECT_FLOAT_EQ(g.health, c.selfFull);
        EXPECT_FLOAT_EQ(next.fullHealth, c.nearFull);
        EXPECT_FLOAT_EQ(next.health, c.nearHealth);
        for (auto* o : {&ginseng.gameObject(), &next.gameObject()})
            scene().remove(o);
        t.frame();
    }
}

// The same danger as with the level-3 bamboo, but at level 1, which reaches neighbours instead of
// the whole registry. The weak crop dies in the pass, and the strong one must still be hurt and
// sped up once.
TEST_F(TermEffects, ABambooWhoseScratchKillsANeighbourGoesOnWithTheOthers) {
    kind<game::Bamboo>({0, 0, 0}, 1, "bamboo");
    auto& weak = crop({1, 0, 0}, 1, "weak");
    auto& strong = crop({-1, 0, 0}, 1, "strong");
    auto& s = strong.gameObject().addComponent<game::Shoot>();
    t.frames(2);
    weak.health = 1;
    passes(1);
    EXPECT_FLOAT_EQ(s.extraShootCD, 0.01f);
    EXPECT_FLOAT_EQ(strong.health, 9);
}

} // namespace
