// Crop and seed damage, healing and boosts: grace times, flashes, death and its clean-up, the
// gourd's save, the healing total and the cotton bonus.
#include "support/game_scene_fixture.h"

#include "engine/media/animator.h"
#include "engine/media/sprite.h"

#include "game/abilities/crop_kinds.h"
#include "game/combat/shoot.h"
#include "game/crops/flash.h"
#include "game/crops/plant_ground.h"
#include "game/crops/seed.h"
#include "game/flow/follow_mouse.h"

namespace {

using testing_support::GameScene;

// Crops and seeds for the damage tests. grown() and sown() run a frame before they return; bare()
// leaves that to the test, which matters wherever the registry is checked or searched.
class CropDamage : public GameScene {
protected:
    // A planted crop of the fixture, past its first frame (so it is registered).
    game::Plant& grown(const std::string& tmpl = "crops/wheat_1", engine::Vec3 at = {0, 0, 0}) {
        auto* p = spawn(tmpl, at)->getComponent<game::Plant>();
        p->isplant = true;
        t.frame();
        return *p;
    }
    // A crop with a chosen level in place of a template. The charges count only when it is made a
    // gourd.
    game::Plant& bare(int level, bool gourd, int charges = 0) {
        auto& o = addCrop(true);
        auto& p = *o.getComponent<game::Plant>();
        p.level = level;
        if (gourd) o.addComponent<game::Gourd>().gourdNum = charges;
        return p;
    }
    game::Seed& sown(float health) {
        auto& plot = object("plot_start");
        auto* o = spawn("seeds/wheat", game::PlantGround::standPosition(plot));
        auto& s = *o->getComponent<game::Seed>();
        s.isplant = true;
        // A long grow time keeps the seed a seed while the test plays; a test that wants growth to
        // be due sets the timer to 0 itself.
        s._growTimer = 100;
        s.health = health;
        // The plot has to name the seed, or the checks that a fallen seed frees its plot would
        // start from an empty one.
        plot.getComponent<game::PlantGround>()->plant = o;
        t.frame();
        return s;
    }
    static float flash(const engine::GameObject& o) {
        return o.getComponent<engine::Sprite>()->getFloat(game::kFlash);
    }
    // Compares by identity. An entry whose object is gone reads as null and so never matches.
    bool registered(const game::Plant& p) {
        for (auto& r : registry().crops)
            if (r.get() == &p.gameObject()) return true;
        return false;
    }
};

struct ACropFallsWhenTheHealthLeftIsAtMostTheHitCase {
    float health, damage;
    bool dies;
};
// The rule compares what is left after the hit with the hit itself. 10 hit for 5 leaves 5, which
// is not more than 5, so the crop falls; 10 hit for 4 leaves 6 and it stands. It can therefore
// fall with health above zero.
const ACropFallsWhenTheHealthLeftIsAtMostTheHitCase kACropFallsWhenTheHealthLeftIsAtMostTheHitCases[] = {
    {10, 5, true}, {10, 4, false}, {10, 10, true}, {10, 12, true}};
class ACropFallsWhenTheHealthLeftIsAtMostTheHit
    : public CropDamage,
      public ::testing::WithParamInterface<ACropFallsWhenTheHealthLeftIsAtMostTheHitCase> {};

TEST_P(ACropFallsWhenTheHealthLeftIsAtMostTheHit, Case) {
    const ACropFallsWhenTheHealthLeftIsAtMostTheHitCase& c = GetParam();
    auto& crop = grown();
    crop.health = c.health;
    // The component reference must not be used once the crop is gone, so its end is watched
    // through a Ref, which turns false on removal.
    engine::Ref<> ref(&crop.gameObject());
    // The cue may have played before, so the test counts from here.
    int lost = cueSource(game::cue::CropLost).playCount;
    crop.Hurt(c.damage);
    // Health is not clamped at zero: 10 hit for 12 reads -2.
    EXPECT_FLOAT_EQ(crop.health, c.health - c.damage) << "lowered inside the call";
    EXPECT_TRUE(cueSource(game::cue::CropHit).playing);
    EXPECT_EQ(registered(crop), !c.dies)
        << c.health << " hit for " << c.damage << ": leaves the registry at once";
    EXPECT_EQ(cueSource(game::cue::CropLost).playCount, lost + (c.dies ? 1 : 0));
    play(0.5f);
    EXPECT_TRUE(ref) << "still fading";
    // Together 0.65 s: the fallen crop is still there after 0.5 s and gone by now, while a
    // surviving one stays.
    play(0.15f);
    EXPECT_EQ(static_cast<bool>(ref), !c.dies) << c.health << " hit for " << c.damage;
}
INSTANTIATE_TEST_SUITE_P(CropDamage, ACropFallsWhenTheHealthLeftIsAtMostTheHit,
                         ::testing::ValuesIn(kACropFallsWhenTheHealthLeftIsAtMostTheHitCases));

struct HitsWithinHalfASecondAreIgnoredAndTheCropFlashesCase {
    float gap;
    float health; // of 10 after two hits of 1
};
// Starting from 10, the first hit leaves 9. Second hits after 0.3 and 0.45 s fall into the grace
// time and change nothing; the one after 0.6 s brings it to 8.
const HitsWithinHalfASecondAreIgnoredAndTheCropFlashesCase
    kHitsWithinHalfASecondAreIgnoredAndTheCropFlashesCases[] = {{0.3f, 9}, {0.45f, 9}, {0.6f, 8}};
class HitsWithinHalfASecondAreIgnoredAndTheCropFlashes
    : public CropDamage,
      public ::testing::WithParamInterface<HitsWithinHalfASecondAreIgnoredAndTheCropFlashesCase> {};

TEST_P(HitsWithinHalfASecondAreIgnoredAndTheCropFlashes, Case) {
    const HitsWithinHalfASecondAreIgnoredAndTheCropFlashesCase& c = GetParam();
    auto& crop = grown();
    crop.Hurt(1);
    EXPECT_TRUE(crop.isHurt);
    EXPECT_FLOAT_EQ(flash(crop.gameObject()), game::kHitFlash);
    play(0.2f);
    EXPECT_FLOAT_EQ(flash(crop.gameObject()), 0) << "the flash lasts 0.15 s";
    // The rest of the gap, 0.2 s having been played to see the flash end. A case with a gap below
    // 0.2 would ask for a negative time.
    play(c.gap - 0.2f);
    crop.Hurt(1);
    EXPECT_FLOAT_EQ(crop.health, c.health) << "second hit " << c.gap << " s later";
}
INSTANTIATE_TEST_SUITE_P(CropDamage, HitsWithinHalfASecondAreIgnoredAndTheCropFlashes,
                         ::testing::ValuesIn(kHitsWithinHalfASecondAreIgnoredAndTheCropFlashesCases));

TEST_F(CropDamage, AHurtCropShowsItsBarAndTheBarIsRenewedAfterTheGraceTime) {
    auto& crop = grown();
    // 10 less 3 leaves 7, more than the hit, so the crop stands and is merely hurt. The bar
    // appears with the next frame, not inside the call.
    crop.Hurt(3);
    t.frame();
    engine::Ref<> first(crop._healthBar.get());
    ASSERT_TRUE(first);
    play(0.55f);
    EXPECT_FALSE(first) << "the hurt sequence takes the bar away";
    EXPECT_NE(crop._healthBar.get(), nullptr) << "a still hurt crop gets a fresh one";
}

TEST_F(CropDamage, AFallenCropFreesItsPlotAndLeavesNothingBehind) {
    auto& plot = object("plot_start");
    auto& crop = grown("crops/wheat_1", game::PlantGround::standPosition(plot));
    plot.getComponent<game::PlantGround>()->plant = &crop.gameObject();
    crop.Hurt(3);
    t.frame();
    engine::Ref<> bar(crop._healthBar.get());
    ASSERT_TRUE(bar);
    // Lowered by hand so that the next hit of 2 leaves 0 and is fatal. The half second after it
    // lets the grace time of the first hit pass; otherwise the fatal hit would be ignored.
    crop.health = 2;
    play(0.5f);
    crop.Hurt(2);
    play(0.7f);
    EXPECT_FALSE(bar);
    EXPECT_EQ(plot.getComponent<game::PlantGround>()->plant.get(), nullptr);
    EXPECT_TRUE(registry().crops.empty());
}

TEST_F(CropDamage, ACarriedCropThatFallsEndsTheCarry) {
    auto& crop = grown();
    // The crop is taken off the ground first, as a carried one is, and handed to the hand directly
    // instead of by a click.
    crop.isplant = false;
    ASSERT_TRUE(hand().PickUp(crop.gameObject(), nullptr));
    crop.health = 1;
    crop.Hurt(1);
    // Checked before any frame runs: Hurt() itself ends the carry.
    EXPECT_FALSE(hand().havePlant) << "it leaves the hand as it falls";
    EXPECT_FALSE(crop.gameObject().getComponent<game::FollowMouse>()->isCarried);
    play(0.7f); // the carry check runs after every frame
    EXPECT_EQ(hand().plant.get(), nullptr);
}

// The hand never takes up what is fading away: it would carry it only until it is gone, and
// after that frame havePlant would name nothing (the carry check runs after every frame).
TEST_F(CropDamage, AFallenCropOrSeedCannotBePickedUpWhileItFades) {
    auto& plot = object("plot_start");
    // Both rounds use the same plot. The first must leave it free for the second, which the last
    // check of the loop confirms.
    for (bool seed : {false, true}) {
        SCOPED_TRACE(seed ? "seed" : "crop");
        engine::GameObject* fallen = nullptr;
        if (seed) {
            fallen = &sown(1).gameObject();
        } else {
            fallen = &grown("crops/wheat_1", game::PlantGround::standPosition(plot)).gameObject();
            plot.getComponent<game::PlantGround>()->Hold(fallen);
        }
        play(0.3f); // past the pick-up guard
        engine::Ref<> ref(fallen);
        // Each hit is fatal at once: the seed has 1 health and is left with 0, the crop goes far
        // below zero. The click that follows lands while they fade.
        if (seed)
            fallen->getComponent<game::Seed>()->Hurt(1);
        else
            fallen->getComponent<game::Plant>()->Hurt(100);
        pointAt(*fallen);
        click();
        EXPECT_FALSE(hand().havePlant);
        play(0.7f);
        EXPECT_FALSE(ref) << "gone";
        EXPECT_FALSE(hand().havePlant);
        EXPECT_EQ(plot.getComponent<game::PlantGround>()->plant.get(), nullptr);
    }
}

// One row describes the dying crop and the gourds standing beside it. The charges afterwards show
// which gourd paid, not just that one did.
struct AGourdSavesADyingCropCase {
    const char* name;
    bool selfGourd;
    int selfLevel, selfCharges;
    std::vector<std::pair<int, int>> gourds; // level and charges, in registry order
    bool saved;
    std::vector<int> chargesAfter; // of self (when a gourd), then of the others
};
// A dying gourd looks only at its own charge: the empty one falls although a level 3 gourd with
// two charges stands by. For other crops the search skips {2, 0} for want of a charge and {1, 1}
// for its level, takes the charge of {3, 1} and stops, so {2, 1} keeps its own.
const AGourdSavesADyingCropCase kAGourdSavesADyingCropCases[] = {
    {"a gourd with a charge saves itself", true, 1, 1, {}, true, {0}},
    {"a gourd without one falls", true, 3, 0, {{3, 2}}, false, {0, 2}},
    {"a level 1 gourd saves nobody else", false, 1, 0, {{1, 1}}, false, {1}},
    {"the first level 2 or 3 gourd with a charge",
     false,
     1,
     0,
     {{2, 0}, {1, 1}, {3, 1}, {2, 1}},
     true,
     {0, 1, 0, 1}},
    {"no gourd at all", false, 2, 0, {}, false, {}},
};
class AGourdSavesADyingCrop : public CropDamage,
                              public ::testing::WithParamInterface<AGourdSavesADyingCropCase> {};

TEST_P(AGourdSavesADyingCrop, Case) {
    const AGourdSavesADyingCropCase& c = GetParam();
    goOffline();
    std::vector<game::Gourd*> others;
    // The helpers are made in the order of the row and before the dying crop, because the first
    // suitable gourd in the registry is the one that pays.
    for (auto [level, charges] : c.gourds)
        others.push_back(bare(level, true, charges).gameObject().getComponent<game::Gourd>());
    auto& crop = bare(c.selfLevel, c.selfGourd, c.selfCharges);
    t.frame();
    // 3 hit for 4 leaves -1. A save adds the full health of 10 on top of that, which makes 9, and
    // not a fresh 10.
    crop.health = 3;
    crop.fullHealth = 10;
    crop.Hurt(4);
    EXPECT_EQ(registered(crop), c.saved) << c.name;
    EXPECT_FLOAT_EQ(crop.health, c.saved ? 9 : -1) << c.name << ": a save adds the full health";
    // Built in the order of chargesAfter: the crop's own count first, if it is a gourd, then the
    // helpers.
    std::vector<int> after;
    if (c.selfGourd) after.push_back(crop.gameObject().getComponent<game::Gourd>()->gourdNum);
    for (auto* g : others)
        after.push_back(g->gourdNum);
    EXPECT_EQ(after, c.chargesAfter) << c.name;
    EXPECT_FLOAT_EQ(steam().AddHealthNum, c.saved ? 10 : 0) << c.name << ": the save counts as healing";
    t.frame();
    if (c.saved) {
        EXPECT_FLOAT_EQ(crop.health, 9) << "9 of 10, capped only above the maximum";
    }
}
INSTANTIATE_TEST_SUITE_P(CropDamage, AGourdSavesADyingCrop, ::testing::ValuesIn(kAGourdSavesADyingCropCases));

TEST_F(CropDamage, AFallingCropHitAgainSpendsNoGourdCharge) {
    auto& crop = bare(1, false);
    t.frame();
    crop.health = 1;
    crop.Hurt(1);
    ASSERT_FALSE(registered(crop));
    // The gourd arrives only after the crop has fallen, so it had no chance to save it from the
    // first hit. Whatever it spends would be spent on the second.
    auto& gourd = *bare(3, true, 3).gameObject().getComponent<game::Gourd>();
    t.frame();
    // Within the grace time the second hit would be ignored anyway and the test would prove
    // nothing.
    play(0.52f); // past the grace time, before the crop is gone
    crop.Hurt(1);
    EXPECT_EQ(gourd.gourdNum, 3);
    EXPECT_FALSE(registered(crop));
}

// The same rule as for crops, in steps of 1: 3 goes to 2 and the seed stands, the hit at 0.9 s is
// ignored, and the one at 1.05 s leaves 1, no more than the hit, so it falls.
TEST_F(CropDamage, ASeedFallsOnTheHitThatLeavesItNoMoreThanTheHitAndWaitsASecondBetweenHits) {
    auto& seed = sown(3);
    auto& plot = object("plot_start");
    engine::Ref<> ref(&seed.gameObject());
    // Started by hand so that there is a loop for the fall to stop.
    cueSource(game::cue::Watering).Play();
    seed.Hurt(1);
    EXPECT_FLOAT_EQ(seed.health, 2) << "3 less 1 leaves 2: it stands";
    EXPECT_FLOAT_EQ(flash(seed.gameObject()), game::kHitFlash);
    EXPECT_FALSE(cueSource(game::cue::CropHit).playing) << "seeds make no hurt sound";
    play(0.9f);
    seed.Hurt(1);
    EXPECT_FLOAT_EQ(seed.health, 2) << "ignored within a second";
    EXPECT_FLOAT_EQ(flash(seed.gameObject()), 0);
    play(0.15f);
    seed.Hurt(1);
    EXPECT_FLOAT_EQ(seed.health, 1);
    EXPECT_TRUE(cueSource(game::cue::CropLost).playing);
    EXPECT_FALSE(cueSource(game::cue::Watering).playing) << "the watering loop stops";
    // Growth would be due during the fade, so a seed that still grew would leave a crop in the
    // registry.
    seed._growTimer = 0; // a falling seed does not grow any more
    play(0.65f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(plot.getComponent<game::PlantGround>()->plant.get(), nullptr) << "the plot is free";
    EXPECT_TRUE(registry().crops.empty()) << "no crop grew from it";
}

TEST_F(CropDamage, HealingRaisesHealthAtOnceShowsItsEffectAndCountsTowardsQiongjiang) {
    // Offline, an unlock request shows up as a log line, which the checks at the end count.
    goOffline();
    testing_support::LogCapture log;
    auto& crop = grown();
    auto* effect = crop.gameObject().child(3);
    // The first number heals, the second raises the maximum: 10 + 20 = 30 health and 10 + 5 = 15
    // at most. The next frame cuts the health back to 15.
    crop.AddHealth(20, 5);
    EXPECT_FLOAT_EQ(crop.health, 30) << "above the maximum until the next frame";
    EXPECT_FLOAT_EQ(crop.fullHealth, 15);
    EXPECT_TRUE(effect->activeSelf());
    EXPECT_EQ(effect->getComponent<engine::Animator>()->triggerCount("grow"), 1);
    EXPECT_TRUE(cueSource(game::cue::Heal).playing);
    t.frame();
    EXPECT_FLOAT_EQ(crop.health, 15);
    play(1.15f);
    EXPECT_FALSE(effect->activeSelf());

    // The healing total unlocks only when it lands on 150 exactly.
    crop.AddHealth(129, 0);
    EXPECT_TRUE(log.lines.empty()) << "149";
    crop.AddHealth(1, 0);
    EXPECT_EQ(log.lines.size(), 1u) << "150";
    crop.AddHealth(1, 0);
    EXPECT_EQ(log.lines.size(), 1u) << "151";
}

struct HealingATurretWhileCottonsStandRaisesItsDamageCase {
    const char* name;
    std::vector<int> cottons; // their levels
    bool healedIsCotton;
    float bonus;
    int boosts;
};
// Each cotton that counts adds 0.2 damage and one boost. Two of level 2 give 0.4; of level 3 and
// level 1 only the first counts. When the healed crop is a cotton, the level 1 cotton counts as
// well as the crop itself, so 0.4 again.
const HealingATurretWhileCottonsStandRaisesItsDamageCase
    kHealingATurretWhileCottonsStandRaisesItsDamageCases[] = {
        {"two level 2 cottons", {2, 2}, false, 0.4f, 2},
        {"a level 1 cotton helps only cottons", {1}, false, 0, 0},
        {"a healed cotton counts itself too", {1}, true, 0.4f, 2},
        {"level 3 and level 1", {3, 1}, false, 0.2f, 1},
};
class HealingATurretWhileCottonsStandRaisesItsDamage
    : public CropDamage,
      public ::testing::WithParamInterface<HealingATurretWhileCottonsStandRaisesItsDamageCase> {};

TEST_P(HealingATurretWhileCottonsStandRaisesItsDamage, Case) {
    const HealingATurretWhileCottonsStandRaisesItsDamageCase& c = GetParam();
    for (int level : c.cottons)
        bare(level, false).gameObject().addComponent<game::Cotton>();
    auto& crop = grown();
    if (c.healedIsCotton) crop.gameObject().addComponent<game::Cotton>();
    auto* boost = crop.gameObject().child(4)->getComponent<engine::Animator>();
    crop.AddHealth(20, 0);
    // The damage rises inside the call; only the effect waits. At 0.75 s it has not played, at
    // 0.85 s it has played once per boost.
    EXPECT_NEAR(crop.gameObject().getComponent<game::Shoot>()->extraDamage, c.bonus, 1e-6f) << c.name;
    play(0.75f);
    EXPECT_EQ(boost->triggerCount("grow"), 0) << c.name << ": the boost shows 0.8 s after the heal";
    play(0.1f);
    EXPECT_EQ(boost->triggerCount("grow"), c.boosts) << c.name;
}
INSTANTIATE_TEST_SUITE_P(CropDamage, HealingATurretWhileCottonsStandRaisesItsDamage,
                         ::testing::ValuesIn(kHealingATurretWhileCottonsStandRaisesItsDamageCases));

TEST_F(CropDamage, HealingACropWithoutATurretWhileCottonsStandGivesNothing) {
    bare(2, false).gameObject().addComponent<game::Cotton>();
    // The potato has no turret to strengthen, so a cotton that would count must not trigger the
    // boost effect either. One second is well past the delay of 0.8 s.
    auto& potato = grown("crops/potato_1");
    potato.AddHealth(20, 0);
    play(1);
    EXPECT_EQ(potato.gameObject().child(4)->getComponent<engine::Animator>()->triggerCount("grow"), 0);
}

TEST_F(CropDamage, ABoostShowsAfterItsDelayAndEachEndsItsOwnEffect) {
    auto& crop = grown();
    auto* effect = crop.gameObject().child(4);
    crop.AddAbility(0);
    EXPECT_FALSE(effect->activeSelf()) << "a wait of 0 resumes next frame";
    t.frame();
    EXPECT_TRUE(effect->activeSelf());
    EXPECT_TRUE(cueSource(game::cue::Boost).playing);
    play(0.5f);
    // The second boost starts on the same effect object while the first still shows, so the
    // animation is triggered twice. By 1.2 s the effect is off.
    crop.AddAbility(0);
    play(0.7f);
    EXPECT_FALSE(effect->activeSelf()) << "the first boost ended and took the effect down";
    EXPECT_EQ(effect->getComponent<engine::Animator>()->triggerCount("grow"), 2);
}

} // namespace
